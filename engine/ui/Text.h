#pragma once
// A line or block of text drawn in its box, in the colour of the graphic.
#include <string>

#include "engine/ui/Graphic.h"

namespace quartet::engine {

class GameObject;

/// Where text sits in its box.
enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
public:
    /// What is written.
    std::string text;
    /// Glyph size in canvas units.
    int fontSize = 14;
    /// Where the text sits in its box.
    TextAlignment alignment = TextAlignment::UpperLeft;
    /// Heavier glyphs.
    bool bold = false;
};

/// Writes what the object's Text says; nothing without an object or a Text on it.
void setText(GameObject* object, const std::string& text);

}  // namespace quartet::engine
