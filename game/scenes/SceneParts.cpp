/*
 * Makes the objects of a scene in the current engine: a helper creates one under a parent, adds
 * its component and fills in the fields from the arguments. The interface helpers build on one
 * another: element sets the rectangle, image and text put a component on it, and button adds a
 * Button to an image with a text inside. An engine must be current first, as objects and shared
 * sprites are both made through Engine::current().
 */
#include "game/scenes/SceneParts.h"

#include <map>

#include "game/scenes/Pictures.h"

namespace quartet::scenes {

using engine::Engine;
using engine::GameObject;

GameObject& object(const std::string& name, engine::Transform* parent) { return Engine::current().createObject(name, parent); }

std::shared_ptr<const engine::Sprite> sprite(std::string name, engine::Vec2 size, engine::Vec2 pivot) {
    return std::make_shared<const engine::Sprite>(engine::Sprite{std::move(name), size, pivot});
}

GameObject& spriteObject(const std::string& name, engine::Transform* parent, std::shared_ptr<const engine::Sprite> picture,
                         engine::Color color, int sortingOrder, engine::Vec3 localPosition) {
    GameObject& o = Engine::current().createObject(name, parent);
    o.transform().setLocalPosition(localPosition);
    auto& renderer = o.addComponent<engine::SpriteRenderer>();
    renderer.sprite = std::move(picture);
    renderer.color = color;
    renderer.sortingOrder = sortingOrder;
    return o;
}

engine::ParticleSystem& effect(const std::string& name, engine::Transform* parent, const EffectLook& look, engine::Vec3 localPosition) {
    GameObject& o = Engine::current().createObject(name, parent);
    o.transform().setLocalPosition(localPosition);
    auto& particles = o.addComponent<engine::ParticleSystem>();
    particles.playOnAwake = false;
    particles.looping = look.looping;
    particles.startColor = look.color;
    particles.startSize = look.size;
    particles.startSpeed = look.speed;
    particles.startLifetime = look.lifetime;
    particles.burstCount = look.burst;
    particles.emissionRate = look.rate;
    // A one-shot effect lasts as long as its particles live, 0.5 with the default look; a looping
    // one runs in cycles of 1 whatever the lifetime.
    particles.duration = look.looping ? 1.0f : look.lifetime;
    return particles;
}

// Both anchors are the same point, so the element doesn't stretch with its parent and size is its
// full width and height.
Place at(engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) { return Place{anchor, anchor, position, size}; }

engine::GameObject& hidden(engine::GameObject& object) {
    object.setActive(false);
    return object;
}

// Sprites never change, so every row of a list shares one per picture (within an engine).
std::shared_ptr<const engine::Sprite> art(const char* name) {
    using ArtSprites = std::map<std::string, std::shared_ptr<const engine::Sprite>, std::less<>>;
    // The transparent std::less<> lets find compare the char pointer with the keys directly, so a
    // std::string for the key is built only on a miss.
    auto& made = Engine::current().kept<ArtSprites>();
    auto found = made.find(name);
    if (found == made.end()) found = made.emplace(name, sprite(name, {1, 1})).first;
    return found->second;
}

// With the anchors at opposite corners the size is added to the parent's: a margin of 20 gives -40
// in each axis, which takes 20 off each side.
Place filling(float margin) { return Place{{0, 0}, {1, 1}, {}, {-2 * margin, -2 * margin}}; }

GameObject& element(const std::string& name, engine::Transform& parent, const Place& place) {
    GameObject& o = Engine::current().createObject(name, &parent);
    auto& rect = o.addComponent<engine::RectTransform>();
    rect.anchorMin = place.anchorMin;
    rect.anchorMax = place.anchorMax;
    rect.anchoredPosition = place.position;
    rect.sizeDelta = place.size;
    rect.pivot = place.pivot;
    return o;
}

engine::Image& image(const std::string& name, engine::Transform& parent, const Place& place, std::shared_ptr<const engine::Sprite> picture,
                     engine::Color color) {
    auto& img = element(name, parent, place).addComponent<engine::Image>();
    img.sprite = std::move(picture);
    img.color = color;
    return img;
}

engine::Text& text(const std::string& name, engine::Transform& parent, const Place& place, const std::string& content, int fontSize,
                   engine::Color color, engine::TextAlignment alignment) {
    auto& t = element(name, parent, place).addComponent<engine::Text>();
    t.text = content;
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = alignment;
    // Text lets the pointer through, so a press on a button's label reaches the image behind it.
    t.raycastTarget = false;
    return t;
}

engine::Button& button(const std::string& name, engine::Transform& parent, const Place& place, const std::string& label,
                       engine::Color background, engine::Color labelColor, int fontSize) {
    engine::Image& back = image(name, parent, place, sprite(Pictures::BUTTON, {1, 1}), background);
    if (!label.empty()) text(name + " label", back.transform(), filling(), label, fontSize, labelColor);
    return back.gameObject().addComponent<engine::Button>();
}

// The button is registered as the owner of its own handler, so whatever else the handler captures
// has to be guarded by the handler itself.
void onClick(engine::Button& button, std::function<void()> handler) { button.onClick.add(&button, std::move(handler)); }

void showOnClick(engine::Button& button, GameObject& target, bool shown) {
    // Holds a reference that can be tested, so a click after the target is gone does nothing.
    onClick(button, [ref = engine::ObjectRef(target), shown] {
        if (ref) ref->setActive(shown);
    });
}

engine::FocusScope& keyboardPanel(GameObject& panel, engine::Button* defaultButton) {
    auto& scope = panel.addComponent<engine::FocusScope>();
    scope.defaultButton = defaultButton;
    return scope;
}

}  // namespace quartet::scenes
