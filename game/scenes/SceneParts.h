#pragma once
// Small builders shared by the scene builders: sprite objects, effects and interface elements.
// Each makes one object under a parent and returns it, so a builder reads as a list of parts.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Color.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace quartet::scenes {

/// An object under a parent, or a root of the scene being built.
engine::GameObject& object(const std::string& name, engine::Transform* parent = nullptr);

/// A button that calls an owner's operation on each click.
template <class T>
void bind(engine::Button& button, T* owner, void (T::*operation)()) {
    button.onClick.add(owner, operation);
}

/// A sprite of a size in world units; pivot (0, 0) puts its bottom-left corner at the origin.
std::shared_ptr<const engine::Sprite> sprite(std::string name, engine::Vec2 size, engine::Vec2 pivot = {0.5f, 0.5f});

/// An object with a sprite renderer.
engine::GameObject& spriteObject(const std::string& name, engine::Transform* parent, std::shared_ptr<const engine::Sprite> picture,
                                 engine::Color color, int sortingOrder, engine::Vec3 localPosition = {});

/// Options of an effect that plays only when asked.
struct EffectLook {
    engine::Color color = engine::Color::WHITE;
    float size = 0.3f;
    float speed = 2;
    float lifetime = 0.5f;
    int burst = 12;
    float rate = 0;
    bool looping = false;
};

/// An object with a particle system that waits to be played.
engine::ParticleSystem& effect(const std::string& name, engine::Transform* parent, const EffectLook& look, engine::Vec3 localPosition = {});

/// Where an interface element sits in its parent: anchors, pivot, offset and size.
struct Place {
    engine::Vec2 anchorMin{0.5f, 0.5f};
    engine::Vec2 anchorMax{0.5f, 0.5f};
    engine::Vec2 position{};
    engine::Vec2 size{100, 100};
    engine::Vec2 pivot{0.5f, 0.5f};
};

/// Anchored at one point of the parent (0..1 in each axis).
Place at(engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
/// Filling the parent, inset by a margin.
Place filling(float margin = 0);

/// Switches an object off while it is built (a panel shown later) and hands it back.
engine::GameObject& hidden(engine::GameObject& object);
/// The whole-picture sprite of a picture drawn by code; one per name in each engine, shared by every user.
std::shared_ptr<const engine::Sprite> art(const char* name);

/// An interface element with only a rect transform (a panel or a group).
engine::GameObject& element(const std::string& name, engine::Transform& parent, const Place& place);
/// An image element.
engine::Image& image(const std::string& name, engine::Transform& parent, const Place& place,
                     std::shared_ptr<const engine::Sprite> picture, engine::Color color);
/// A text element.
engine::Text& text(const std::string& name, engine::Transform& parent, const Place& place, const std::string& content,
                   int fontSize, engine::Color color, engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter);
/// A button with a background image and a label.
engine::Button& button(const std::string& name, engine::Transform& parent, const Place& place, const std::string& label,
                       engine::Color background, engine::Color labelColor, int fontSize);

/// Calls a function on each click of the button, for as long as the button lives.
void onClick(engine::Button& button, std::function<void()> handler);
/// A button that shows (or hides) an object when clicked.
void showOnClick(engine::Button& button, engine::GameObject& target, bool shown);
/// Makes a panel one the keyboard works in while it is on top, its focus starting on a button of its own (none: its first).
engine::FocusScope& keyboardPanel(engine::GameObject& panel, engine::Button* defaultButton = nullptr);

}  // namespace quartet::scenes
