/*
 * Draws a canvas by walking its objects depth first: an object's images and texts, then its
 * children, then its slider knob and focus ring on top. Screen rects become pixel boxes with y
 * running down, textures come from the cache, and quads go to the painter. The clip and the scale
 * are handed down as arguments, while ring_ is set before the walk and clip_ remembers what the
 * painter was last given. Single pictures and words can also be drawn without a canvas, and then
 * no clip applies.
 */
#include "backends/sdl/CanvasDrawer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/render/PictureCache.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace quartet::sdl {

using engine::Color;
using engine::Vec2;

namespace {

constexpr float PRESSED_SHADE = 0.78f;   // a held button darkens ...
constexpr float PRESSED_SIZE = 0.95f;    // ... and sinks a little
constexpr float DISABLED_ALPHA = 0.45f;  // a button that cannot be pressed fades
constexpr float KNOB_SIZE = 1.5f;        // a slider's knob, in slider heights
// Segments in a full turn, 5 degrees each; a quarter fill takes 18.
constexpr int RADIAL_STEPS = 72;
constexpr float RING_WIDTH = 7;  // canvas units, outside the focused box
const Color RING_COLOR{1, 0.84f, 0.3f, 1};
// Longest side, in pixels, of painted art; the painter's texture limit or the picture's own may
// lower it further.
constexpr int LARGEST_PICTURE = 4096;

// The room around a text's glyphs for its shadow, and how far the shadow falls.
int shadowPad(int pixels) { return std::max(2, pixels / 10); }
// Drop and blur together must fit in the pad or the shadow is cut off: at 56 pixels the pad is 5,
// the drop 2 and the blur 1.
int shadowDrop(int pixels) { return std::max(1, pixels / 28); }

bool live(const engine::Component& c) { return c.isActiveAndEnabled() && !c.gameObject().isDestroyed(); }

// Screen rects measure y from the bottom and boxes from the top, so y is flipped and min and max
// change places: on a screen 1080 high, 100 to 300 becomes 780 to 980.
CanvasDrawer::Box boxOf(const engine::RectTransform& rect) {
    const engine::Bounds b = rect.screenRect();
    const float h = static_cast<float>(engine::Engine::current().screen().height());
    return {b.min().x, h - b.max().y, b.max().x, h - b.min().y};
}

// The RectTransform is part of the test because draw() dereferences it without a check of its own.
bool masks(const engine::GameObject& object) {
    const auto* mask = object.getComponent<engine::RectMask2D>();
    return mask && live(*mask) && object.getComponent<engine::RectTransform>();
}

// The part of the clip inside the box; the box itself when nothing clips yet.
CanvasDrawer::Box within(const std::optional<CanvasDrawer::Box>& clip, CanvasDrawer::Box box) {
    if (!clip) return box;
    // Boxes that do not meet give a reversed result, with x1 below x0 or y1 below y0; pixelsOf()
    // makes that a size of 0, and leavesPixels() then says nothing is left.
    return {std::max(clip->x0, box.x0), std::max(clip->y0, box.y0), std::min(clip->x1, box.x1), std::min(clip->y1, box.y1)};
}

// The board pixels whose centres lie in the box.
PixelRect pixelsOf(CanvasDrawer::Box b) {
    // The edges are rounded, not the size, so boxes that share an edge neither overlap nor leave a
    // gap: 10.4 to 20.6 gives x 10 and width 11, and a neighbour starting at 20.6 begins at 21.
    const int x0 = static_cast<int>(std::lround(b.x0)), y0 = static_cast<int>(std::lround(b.y0));
    return {x0, y0, std::max(0, static_cast<int>(std::lround(b.x1)) - x0), std::max(0, static_cast<int>(std::lround(b.y1)) - y0)};
}

// True when the clip leaves any pixel to draw on.
bool leavesPixels(const std::optional<CanvasDrawer::Box>& clip) {
    if (!clip) return true;
    const PixelRect p = pixelsOf(*clip);
    return p.w > 0 && p.h > 0;
}

CanvasDrawer::Box scaled(CanvasDrawer::Box b, float s) {
    const float cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2, hx = (b.x1 - b.x0) / 2 * s, hy = (b.y1 - b.y0) / 2 * s;
    return {cx - hx, cy - hy, cx + hx, cy + hy};
}

// The largest box of the sprite's shape inside the given one, centred.
CanvasDrawer::Box fitted(CanvasDrawer::Box b, Vec2 shape) {
    // A sprite without a size has no shape to keep, and dividing by it would fail. Otherwise the
    // tighter side decides: a 50 by 50 shape in a 200 by 100 box becomes 100 by 100, set in 50
    // from the left.
    if (shape.x <= 0 || shape.y <= 0) return b;
    const float w = b.x1 - b.x0, h = b.y1 - b.y0;
    const float scale = std::min(w / shape.x, h / shape.y);
    const float fw = shape.x * scale, fh = shape.y * scale;
    const float x = b.x0 + (w - fw) / 2, y = b.y0 + (h - fh) / 2;
    return {x, y, x + fw, y + fh};
}

// Corners run clockwise on screen from the top left. turned() relies on corners 0 and 2 being
// opposite each other to find the centre.
std::array<Vertex, 4> quad(CanvasDrawer::Box b, Color c, Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 1}) {
    return {Vertex{{b.x0, b.y0}, c, uv0}, Vertex{{b.x1, b.y0}, c, {uv1.x, uv0.y}}, Vertex{{b.x1, b.y1}, c, uv1},
            Vertex{{b.x0, b.y1}, c, {uv0.x, uv1.y}}};
}

// The quad turned about its box's centre, counter-clockwise on screen (board pixels run downwards).
std::array<Vertex, 4> turned(std::array<Vertex, 4> corners, float degrees) {
    if (degrees == 0) return corners;
    const float radians = degrees * std::numbers::pi_v<float> / 180;
    const float c = std::cos(radians), s = std::sin(radians);
    const Vec2 centre = (corners[0].position + corners[2].position) * 0.5f;
    for (Vertex& v : corners) {
        const Vec2 d = v.position - centre;
        // With y running down, the minus sign makes the turn counter-clockwise: at 90 degrees a
        // point one pixel right of the centre moves to one pixel above it.
        v.position = {centre.x + d.x * c + d.y * s, centre.y - d.x * s + d.y * c};
    }
    return corners;
}

// Only the horizontal part matters to the lines within a text; placement() handles the height of
// the whole block.
LineAlign lineAlign(engine::TextAlignment a) {
    switch (a) {
        case engine::TextAlignment::UpperLeft:
        case engine::TextAlignment::MiddleLeft:
        case engine::TextAlignment::LowerLeft: return LineAlign::Left;
        case engine::TextAlignment::UpperRight:
        case engine::TextAlignment::MiddleRight:
        case engine::TextAlignment::LowerRight: return LineAlign::Right;
        default: return LineAlign::Center;
    }
}

// Where in its box a text's block sits, as fractions across and down.
Vec2 placement(engine::TextAlignment a) {
    // Relies on the enum being numbered row by row, three to a row, from the upper left: value 5
    // gives (1, 0.5), the right edge at middle height.
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

// White glyphs over their soft black shadow, with room for the shadow around them.
std::optional<Bitmap> shadowed(const std::optional<Bitmap>& glyphs, int pixels) {
    if (!glyphs) return std::nullopt;
    const int pad = shadowPad(pixels), drop = shadowDrop(pixels);
    // The glyphs get their margin before the blur, so the shadow has room to spread past their
    // edges.
    Bitmap framed(glyphs->width() + 2 * pad, glyphs->height() + 2 * pad);
    framed.draw(*glyphs, pad, pad);
    Bitmap out(framed.width(), framed.height());
    out.draw(framed.silhouette({0, 0, 0, 0.45f}, std::max(1, pixels / 36)), 0, drop);
    out.draw(*glyphs, pad, pad);
    return out;
}

}  // namespace

void CanvasDrawer::draw(const engine::Canvas& canvas) {
    const float scale = canvas.scaleFactor > 0 ? canvas.scaleFactor : 1.0f;
    const engine::EventSystem* events = engine::EventSystem::current();
    ring_ = events ? events->keyboard().ring() : nullptr;
    Clip clip;
    // Masks above the canvas cut it too, but drawObject() only meets those from the canvas
    // downwards, so the ones further up are gathered here.
    for (const engine::Transform* t = canvas.transform().parent(); t; t = t->parent())
        if (masks(t->gameObject())) clip = within(clip, boxOf(*t->gameObject().getComponent<engine::RectTransform>()));
    if (leavesPixels(clip)) drawObject(canvas.gameObject(), scale, clip);
    // Whatever is painted next must not inherit the last element's clip.
    clipTo(std::nullopt);
}

void CanvasDrawer::drawObject(const engine::GameObject& object, float unitsToPixels, const Clip& clip) {
    if (!object.activeInHierarchy() || object.isDestroyed()) return;
    const engine::RectTransform* rect = object.getComponent<engine::RectTransform>();
    Clip inner = clip;
    if (rect) {
        const Box box = boxOf(*rect);
        const engine::Button* button = object.getComponent<engine::Button>();
        // Components are drawn in their stored order, so an image placed before a text lies under
        // it. They use the clip from above, not inner: an object's own mask cuts its children, not
        // itself.
        for (const auto& component : object.components()) {
            if (!live(*component)) continue;
            if (const auto* image = dynamic_cast<const engine::Image*>(component.get())) {
                clipTo(clip);
                drawImage(*image, box, button);
            } else if (const auto* text = dynamic_cast<const engine::Text*>(component.get())) {
                clipTo(clip);
                drawText(*text, box, unitsToPixels);
            }
        }
        if (masks(object)) inner = within(clip, box);
    }
    // A mask with nothing of its box left hides its whole subtree.
    if (leavesPixels(inner))
        for (const engine::Transform* child : object.transform().children()) {
            const engine::GameObject& o = child->gameObject();
            // A nested canvas is left out with its whole subtree; it is drawn by a draw() call of
            // its own.
            if (o.getComponent<engine::Canvas>()) continue;
            // The scale multiplies down the tree for font sizes and ring widths: 1.5 with a child
            // at 0.5 gives 0.75. A mirrored child has a negative scale, hence fabs.
            drawObject(o, unitsToPixels * std::fabs(child->localScale().y), inner);
        }
    // The knob comes after the children so that it covers them, and only when the slider has no
    // handle object. The clip is set again because the children may have changed it.
    const engine::Slider* slider = object.getComponent<engine::Slider>();
    if (rect && slider && live(*slider) && !slider->handleRect) {
        clipTo(clip);
        drawKnob(*slider, boxOf(*rect));
    }
    if (rect && rect == ring_) {
        clipTo(clip);
        drawRing(boxOf(*rect), unitsToPixels);
    }
}

// Changes the painter's clip only when the pixels it covers change, so elements side by side under
// one mask keep drawing without a clip change between them.
void CanvasDrawer::clipTo(const Clip& clip) {
    // Clip changes must go through here: one made directly on the painter would leave clip_ stale,
    // and a needed change could be skipped.
    const std::optional<PixelRect> pixels = clip ? std::optional<PixelRect>(pixelsOf(*clip)) : std::nullopt;
    const auto same = [](const PixelRect& a, const PixelRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; };
    if (pixels.has_value() == clip_.has_value() && (!pixels || same(*pixels, *clip_))) return;
    clip_ = pixels;
    painter_.setClip(pixels);
}

// Body is the layer that takes the tint and shine the one laid over it in white; 0 marks a layer
// that is not there.
CanvasDrawer::Art CanvasDrawer::art(const std::string& name, Box box) {
    const int limit = std::min({LARGEST_PICTURE, painter_.maxTextureSize(), SpriteArt::largestPaint(name)});
    // Shrunk as a whole, so a picture painted smaller than it is shown keeps its shape.
    const float width = box.x1 - box.x0, height = box.y1 - box.y0;
    // One factor serves both sides: with a limit of 4096, a box of 6000 by 3000 is painted at 4096
    // by 2048 and stretched when drawn. The 1.0f keeps a tiny box from dividing by zero.
    const float shrink = std::min(1.0f, static_cast<float>(limit) / std::max({width, height, 1.0f}));
    const int w = std::clamp(static_cast<int>(std::lround(width * shrink)), 1, limit);
    const int h = std::clamp(static_cast<int>(std::lround(height * shrink)), 1, limit);
    const TextureCache::Entry* body = cache_.art(name, w, h, text_);
    const TextureCache::Entry* light = cache_.shine(name, w, h);
    return {body ? body->texture : 0, light ? light->texture : 0};
}

void CanvasDrawer::drawImage(const engine::Image& image, Box box, const engine::Button* button) {
    Color color = image.color;
    // The button's state shows on images of the same object; those on its children keep their
    // look.
    if (button && live(*button)) {
        if (!button->interactable) {
            color.a *= DISABLED_ALPHA;
        } else if (button->isPressed()) {
            color = {color.r * PRESSED_SHADE, color.g * PRESSED_SHADE, color.b * PRESSED_SHADE, color.a};
            box = scaled(box, PRESSED_SIZE);
        }
    }
    if (color.a <= 0 || box.x1 <= box.x0 || box.y1 <= box.y0) return;
    // Fitted after the press has shrunk the box, so the picture sinks along with it.
    if (image.preserveAspect && image.sprite) box = fitted(box, image.sprite->size);
    Art picture;
    // A ready texture wins over a source to decode, and that over art painted by name. An image
    // without a sprite keeps body 0 and becomes a plain coloured box, which is why a sprite whose
    // texture cannot be had returns early instead.
    if (image.sprite && image.sprite->texture) {
        const TextureCache::Entry* decoded = cache_.picture(image.sprite->texture);
        if (!decoded) return;
        picture.body = decoded->texture;
    } else if (image.sprite && image.sprite->source) {
        // Decoded at the size it is drawn here; the picture cache keeps what it can.
        const int side = static_cast<int>(std::ceil(std::max(box.x1 - box.x0, box.y1 - box.y0)));
        const auto decoded = engine::Engine::current().pictures().at(image.sprite->source, side);
        const TextureCache::Entry* sent = decoded ? cache_.picture(decoded) : nullptr;
        if (!sent) return;
        picture.body = sent->texture;
    } else if (image.sprite) {
        picture = art(image.sprite->name, box);
        if (picture.body == 0) return;
    }
    const float fill = image.type == engine::Image::Type::Filled ? image.fillAmount() : 1.0f;
    if (fill <= 0) return;
    // Spinners and rays turn whole; a partly filled image is drawn upright.
    const float degrees = image.transform().rotation();
    if (fill >= 1 && degrees != 0) {
        painter_.drawQuad(picture.body, turned(quad(box, color), degrees));
        // The shine stays white whatever the tint, but takes its alpha so both layers fade
        // together.
        if (picture.shine != 0) painter_.drawQuad(picture.shine, turned(quad(box, {1, 1, 1, color.a}), degrees));
        return;
    }
    drawFilled(picture.body, box, color, image.fillMethod, fill);
    if (picture.shine != 0) drawFilled(picture.shine, box, {1, 1, 1, color.a}, image.fillMethod, fill);
}

void CanvasDrawer::drawFilled(int texture, Box box, Color color, engine::Image::FillMethod method, float fill) {
    if (fill >= 1) {
        painter_.drawQuad(texture, quad(box, color));
        return;
    }
    // Box and texture coordinates are cut by the same share, so the picture is uncovered rather
    // than squeezed: a bar 200 wide at 0.25 draws 50 pixels with u from 0 to 0.25. Vertical fills
    // rise from the bottom edge, so there the top and the first v move.
    switch (method) {
        case engine::Image::FillMethod::Horizontal:
            painter_.drawQuad(texture, quad({box.x0, box.y0, box.x0 + (box.x1 - box.x0) * fill, box.y1}, color, {0, 0}, {fill, 1}));
            break;
        case engine::Image::FillMethod::Vertical:
            painter_.drawQuad(texture, quad({box.x0, box.y1 - (box.y1 - box.y0) * fill, box.x1, box.y1}, color, {0, 1 - fill}, {1, 1}));
            break;
        case engine::Image::FillMethod::Radial360: drawRadial(texture, box, color, fill); break;
    }
}

// A fan from the centre, clockwise from twelve o'clock, reaching to the box's edge.
void CanvasDrawer::drawRadial(int texture, Box box, Color color, float fill) {
    const float cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2, hx = (box.x1 - box.x0) / 2, hy = (box.y1 - box.y0) / 2;
    const auto at = [&](float angle) {
        const float dx = std::sin(angle), dy = -std::cos(angle);
        // Distance to the first side met in this direction; 1e30 rules out a side it runs parallel
        // to. In a 100 by 60 box at 45 degrees the reach is 42.4, ending on the top edge 30 pixels
        // right of the centre.
        const float reach =
            std::min(std::fabs(dx) > 1e-6f ? hx / std::fabs(dx) : 1e30f, std::fabs(dy) > 1e-6f ? hy / std::fabs(dy) : 1e30f);
        const Vec2 p{cx + dx * reach, cy + dy * reach};
        return Vertex{p, color, {(p.x - box.x0) / (box.x1 - box.x0), (p.y - box.y0) / (box.y1 - box.y0)}};
    };
    vertices_.clear();
    indices_.clear();
    vertices_.push_back({{cx, cy}, color, {0.5f, 0.5f}});
    const float end = fill * 2 * std::numbers::pi_v<float>;
    // Rounded up, so a small fill still gets a triangle and no segment exceeds 5 degrees: 0.3
    // takes 22 steps.
    const int steps = std::max(1, static_cast<int>(std::ceil(fill * RADIAL_STEPS)));
    for (int i = 0; i <= steps; ++i) vertices_.push_back(at(end * static_cast<float>(i) / static_cast<float>(steps)));
    // Vertex 0 is the centre and the rim starts at 1, so triangle i spans rim vertices i and i +
    // 1; the rim has steps + 1 points for this.
    for (int i = 1; i <= steps; ++i) {
        indices_.push_back(0);
        indices_.push_back(i);
        indices_.push_back(i + 1);
    }
    painter_.drawTriangles(texture, vertices_, indices_);
}

void CanvasDrawer::drawText(const engine::Text& text, Box box, float unitsToPixels) {
    if (text.text.empty() || text.color.a <= 0) return;
    // Font sizes are in canvas units: 24 at a scale of 1.5 is rendered at 36 pixels. Rendering at
    // the final size avoids stretching the glyphs.
    const int pixels =
        std::min(static_cast<int>(std::lround(static_cast<float>(text.fontSize) * unitsToPixels)), TextRasterizer::MAX_PIXEL_SIZE);
    drawLines(text.text, pixels, text.bold, text.alignment, box, text.color);
}

void CanvasDrawer::drawLines(const std::string& words, int pixels, bool bold, engine::TextAlignment alignment, Box box, Color color) {
    if (pixels < 1) return;
    const int wrap = std::max(0, static_cast<int>(std::lround(box.x1 - box.x0)));
    const LineAlign align = lineAlign(alignment);
    // The key holds everything the rendered texture depends on; a new input to render() or
    // shadowed() must be added, or texts would share the wrong picture. Colour is left out because
    // the white glyphs are tinted when drawn.
    const std::string key = std::string("text:") + (bold ? 'b' : 'r') + std::to_string(pixels) + ':' + std::to_string(wrap) + ':' +
                            std::to_string(static_cast<int>(align)) + ':' + words;
    const auto* entry = cache_.get(key, Blend::Normal, [&] { return shadowed(text_.render(words, pixels, bold, wrap, align), pixels); });
    if (!entry) return;
    const float pad = static_cast<float>(shadowPad(pixels));
    // The shadow's margin is taken off so that alignment goes by the glyphs, then the quad is
    // moved back by it. Rounding keeps glyphs on whole pixels: 81 wide, centred in a box from 100
    // to 300, starts at 160, and with a pad of 4 the quad starts at 156.
    const float w = static_cast<float>(entry->width) - 2 * pad, h = static_cast<float>(entry->height) - 2 * pad;
    const Vec2 where = placement(alignment);
    const float x = std::round(box.x0 + (box.x1 - box.x0 - w) * where.x) - pad;
    const float y = std::round(box.y0 + (box.y1 - box.y0 - h) * where.y) - pad;
    painter_.drawQuad(entry->texture, quad({x, y, x + static_cast<float>(entry->width), y + static_cast<float>(entry->height)}, color));
}

void CanvasDrawer::drawPicture(const std::string& name, Box box, Color color) {
    if (color.a <= 0 || box.x1 <= box.x0 || box.y1 <= box.y0) return;
    clipTo(std::nullopt);
    const Art picture = art(name, box);
    if (picture.body == 0) return;
    painter_.drawQuad(picture.body, quad(box, color));
    if (picture.shine != 0) painter_.drawQuad(picture.shine, quad(box, {1, 1, 1, color.a}));
}

void CanvasDrawer::drawWords(const std::string& words, int pixels, bool bold, Box box, Color color) {
    if (words.empty() || color.a <= 0) return;
    clipTo(std::nullopt);
    // The size is already in pixels, so no canvas scale applies.
    drawLines(words, std::min(pixels, TextRasterizer::MAX_PIXEL_SIZE), bold, engine::TextAlignment::MiddleCenter, box, color);
}

// Four bars round the box, just outside it.
void CanvasDrawer::drawRing(Box box, float unitsToPixels) {
    // At least 2 pixels, so the ring still shows on a small canvas: a scale of 0.2 would give only
    // 1.
    const float w = std::max(2.0f, std::round(RING_WIDTH * unitsToPixels));
    const Box outer{box.x0 - w, box.y0 - w, box.x1 + w, box.y1 + w};
    // The top and bottom bars take the corners and the side bars fit between them, so no pixel is
    // covered twice.
    const Box bars[] = {{outer.x0, outer.y0, outer.x1, box.y0},
                        {outer.x0, box.y1, outer.x1, outer.y1},
                        {outer.x0, box.y0, box.x0, box.y1},
                        {box.x1, box.y0, outer.x1, box.y1}};
    for (const Box& bar : bars) painter_.drawQuad(0, quad(bar, RING_COLOR));
}

void CanvasDrawer::drawKnob(const engine::Slider& slider, Box box) {
    const float size = (box.y1 - box.y0) * KNOB_SIZE;
    if (size <= 0) return;
    const float alpha = slider.interactable ? 1.0f : DISABLED_ALPHA;
    const float x = box.x0 + (box.x1 - box.x0) * slider.normalizedValue(), cy = (box.y0 + box.y1) / 2;
    // Without a fill object the filled part is drawn here. The track is painted for the whole box
    // and cropped by u, so moving the slider needs no new texture.
    if (!slider.fillRect) {
        const Box filled{box.x0, box.y0, x, box.y1};
        if (const Art track = art("slider_track", box); track.body != 0 && x > box.x0)
            painter_.drawQuad(track.body, quad(filled, {1, 1, 1, 0.35f * alpha}, {0, 0}, {(x - box.x0) / (box.x1 - box.x0), 1}));
    }
    // Centred on the value, so it hangs over the ends: on a slider 20 high the knob is 30 wide and
    // at value 0 reaches 15 pixels left of the box.
    const Box knob{x - size / 2, cy - size / 2, x + size / 2, cy + size / 2};
    if (const Art picture = art(SpriteArt::SLIDER_KNOB, knob); picture.body != 0)
        painter_.drawQuad(picture.body, quad(knob, {1, 1, 1, alpha}));
}

}  // namespace quartet::sdl
