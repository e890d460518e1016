/*
 * Draws one scene's sprites and then its particles through the painter, in board pixels with y
 * down. gather comes first: it stores the scene, the board's size, the world-to-pixel mapping and
 * the sorted renderers, which groundCoversBoard and draw then read. The renderers are kept as
 * plain pointers, so they must outlive the drawing that follows. A sprite becomes a picture, a
 * gradient, a flat quad or painted art from the cache, while the dots gather in shared vertex and
 * index lists.
 */
#include "backends/sdl/WorldDrawer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"

namespace quartet::sdl {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr int PARTICLE_TEXTURE_SIZE = 32;
constexpr float GRADIENT_EASE_RATE = 4.5f;  // per second: about as quick as the themes' own fades
constexpr int LARGEST_PICTURE = 4096;
constexpr float PARTICLE_SPREAD = 1.3f;  // a dot's picture is larger than the dot: a core and its glow

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color tintOf(const engine::SpriteRenderer& r) {
    return r.material ? times(r.color, r.material->getColor(WorldDrawer::MAIN_COLOR)) : r.color;
}

// The upper colour of a gradient when nothing gives one: its tint, lighter.
Color lighter(Color c) {
    // The added 0.04 lifts even black a little, and the cap holds bright channels at 1: 0.2
    // becomes 0.52, and 0.4 or more becomes 1.
    const auto up = [](float v) { return std::min(1.0f, v * 2.4f + 0.04f); };
    return {up(c.r), up(c.g), up(c.b), c.a};
}

bool live(const engine::Component& c) { return c.isActiveAndEnabled() && !c.gameObject().isDestroyed(); }

float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Tests the upright box around the corners, so a turned sprite near the board may be kept though
// it misses it, but a visible one is not dropped.
bool offBoard(const std::array<Vec2, 4>& c, Vec2 board) {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return x1 < 0 || y1 < 0 || x0 > board.x || y0 > board.y;
}

}  // namespace

void WorldDrawer::gather(const engine::Camera& camera) {
    scene_ = camera.gameObject().scene();
    const engine::Screen& screen = engine_.screen();
    board_ = {static_cast<float>(screen.width()), static_cast<float>(screen.height())};
    // The camera's own mapping, worked out once for every point of the frame.
    const Vec2 origin = camera.worldToScreenPoint({0, 0, 0}).xy(), unit = camera.worldToScreenPoint({1, 1, 0}).xy();
    // Screen points count y upward and the view counts it downward, hence the minus. On a board
    // 1600 high with the world origin at 800 and 100 pixels per unit, scaleY is -100 and offsetY
    // 800, so world y 3 lands at 500 from the top.
    view_.scaleX = unit.x - origin.x;
    view_.offsetX = origin.x;
    view_.scaleY = -(unit.y - origin.y);
    view_.offsetY = board_.y - origin.y;
    view_.pixelsPerUnit = std::fabs(view_.scaleX);  // particles stay round under the view's upright stretch
    renderers_.clear();
    for (const engine::SpriteRenderer* r : engine_.spriteRenderers().all())
        if (r->sprite && live(*r) && r->gameObject().scene() == scene_) renderers_.push_back(r);
    // Stable, so sprites of equal sortingOrder keep the engine's list order and do not swap places
    // between frames.
    std::stable_sort(renderers_.begin(), renderers_.end(), [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
}

bool WorldDrawer::groundCoversBoard() const {
    if (renderers_.empty()) return false;
    const engine::SpriteRenderer& first = *renderers_.front();
    // Only a plain fill at full alpha counts, since a picture or painted art may have clear parts
    // that let the background through.
    if (first.sprite->texture || SpriteArt::fillOf(first.sprite->name) == Fill::Painted || tintOf(first).a < 1) return false;
    const auto c = corners(first);
    // Upright, and reaching past every edge of the board.
    return c[0].x == c[3].x && c[1].x == c[2].x && c[0].y == c[1].y && c[2].y == c[3].y && std::min(c[0].x, c[1].x) <= 0 &&
           std::max(c[0].x, c[1].x) >= board_.x && std::min(c[0].y, c[3].y) <= 0 && std::max(c[0].y, c[3].y) >= board_.y;
}

void WorldDrawer::draw() {
    for (const engine::SpriteRenderer* r : renderers_) drawSprite(*r);
    // Every dot of every effect in one batch: they share their picture, and each batch costs.
    vertices_.clear();
    indices_.clear();
    for (const engine::ParticleSystem* p : engine_.particleSystems().all())
        if (p->particleCount() > 0 && p->gameObject().activeInHierarchy() && !p->gameObject().isDestroyed() &&
            p->gameObject().scene() == scene_)
            addParticles(*p);
    if (indices_.empty()) return;
    if (const auto* dot = cache_.art(SpriteArt::PARTICLE, PARTICLE_TEXTURE_SIZE, PARTICLE_TEXTURE_SIZE, text_))
        painter_.drawTriangles(dot->texture, vertices_, indices_);
}

// Clockwise from the top left, as the picture is seen.
std::array<Vec2, 4> WorldDrawer::corners(const engine::SpriteRenderer& renderer) const {
    const engine::Sprite& sprite = *renderer.sprite;
    const engine::Transform& t = renderer.transform();
    // Fractions run from the sprite's bottom left, measured from its pivot: with size 2 by 4 and a
    // pivot of 0.5, 0.5, the top left is (-1, 2) before the transform.
    const auto corner = [&](float fx, float fy) {
        return view_.map(t.transformPoint({(fx - sprite.pivot.x) * sprite.size.x, (fy - sprite.pivot.y) * sprite.size.y, 0}));
    };
    return {corner(0, 1), corner(1, 1), corner(1, 0), corner(0, 0)};
}

void WorldDrawer::drawSprite(const engine::SpriteRenderer& renderer) {
    const engine::Sprite& sprite = *renderer.sprite;
    const std::array<Vec2, 4> c = corners(renderer);
    const Color tint = tintOf(renderer);
    if (tint.a <= 0 || offBoard(c, board_)) return;
    if (sprite.texture) {
        if (const auto* decoded = cache_.picture(sprite.texture))
            painter_.drawQuad(decoded->texture, {Vertex{c[0], tint, {0, 0}}, Vertex{c[1], tint, {1, 0}}, Vertex{c[2], tint, {1, 1}},
                                                 Vertex{c[3], tint, {0, 1}}});
        // Returns even when the cache gave no picture, so a sprite with a texture never falls
        // through to the fill chosen by its name.
        return;
    }
    const Fill fill = SpriteArt::fillOf(sprite.name);
    if (fill == Fill::Gradient) {
        drawGradient(c, tint);
        return;
    }
    if (fill == Fill::Flat) {
        painter_.drawQuad(0, {Vertex{c[0], tint, {}}, Vertex{c[1], tint, {}}, Vertex{c[2], tint, {}}, Vertex{c[3], tint, {}}}, tint.a >= 1);
        return;
    }
    const int limit = std::min(LARGEST_PICTURE, painter_.maxTextureSize());
    // Edge lengths give the size, so a turned sprite asks for the same picture as an upright one.
    // Beyond the limit the quad stretches a smaller picture.
    const int w = std::clamp(static_cast<int>(std::lround(distance(c[0], c[1]))), 1, limit);
    const int h = std::clamp(static_cast<int>(std::lround(distance(c[0], c[3]))), 1, limit);
    if (const auto* body = cache_.art(sprite.name, w, h, text_))
        painter_.drawQuad(body->texture,
                          {Vertex{c[0], tint, {0, 0}}, Vertex{c[1], tint, {1, 0}}, Vertex{c[2], tint, {1, 1}}, Vertex{c[3], tint, {0, 1}}});
    // The light is drawn only as far down as it reaches.
    if (const auto* light = cache_.shine(sprite.name, w, h)) {
        const float depth = SpriteArt::shineDepth(sprite.name);
        // The same depth shortens the quad and its texture range, so the light is not squeezed: at
        // 0.25 a 200 pixel tile gets a 50 pixel quad showing the top quarter of the picture.
        const Vec2 left = c[0] + (c[3] - c[0]) * depth, right = c[1] + (c[2] - c[1]) * depth;
        // Takes only the tint's alpha, so the light fades with its sprite but stays white.
        const Color white{1, 1, 1, tint.a};
        painter_.drawQuad(light->texture, {Vertex{c[0], white, {0, 0}}, Vertex{c[1], white, {1, 0}}, Vertex{right, white, {1, depth}},
                                           Vertex{left, white, {0, depth}}});
    }
}

void WorldDrawer::drawGradient(const std::array<Vec2, 4>& c, Color bottom) {
    const std::optional<Color> given = top_ ? top_() : std::nullopt;
    const Color target = given ? *given : lighter(bottom);
    // The first gradient takes its target at once; later calls ease towards it from the colour
    // kept here.
    if (!shownTop_) {
        shownTop_ = target;
    } else {
        // The exponential makes the easing independent of frame rate: a frame of 1/60 s covers
        // about 7% of the remaining way, and two half steps equal one whole.
        const float dt = engine_.time().deltaTime();
        *shownTop_ = Color::lerp(*shownTop_, target, 1 - std::exp(-GRADIENT_EASE_RATE * dt));
    }
    const Color top{shownTop_->r, shownTop_->g, shownTop_->b, bottom.a};
    painter_.drawQuad(0, {Vertex{c[0], top, {}}, Vertex{c[1], top, {}}, Vertex{c[2], bottom, {}}, Vertex{c[3], bottom, {}}}, bottom.a >= 1);
}

void WorldDrawer::addParticles(const engine::ParticleSystem& system) {
    const Color materialTint = system.material ? system.material->getColor(MAIN_COLOR) : Color::WHITE;
    for (const engine::Particle& p : system.particles()) {
        // A lifetime of zero or less counts as fully aged, which makes the alpha zero and skips
        // the dot.
        const float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        Color color = times(p.color, materialTint);
        // Fades as the remaining life to the power 1.5: halfway through, about 0.35 of the alpha
        // is left.
        color.a *= (1 - life) * std::sqrt(1 - life);
        if (color.a <= 0) continue;
        // Half the quad's side, shrinking to 55% with age: size 0.1 at 100 pixels per unit gives
        // 6.5 at birth and about 3.6 at the end.
        const float half = 0.5f * PARTICLE_SPREAD * p.size * view_.pixelsPerUnit * (1 - 0.45f * life);
        const Vec2 at = view_.map(p.position);
        if (at.x + half < 0 || at.y + half < 0 || at.x - half > board_.x || at.y - half > board_.y) continue;
        // Must be read before the corners are added, as the indices count from it: the second dot
        // starts at 4 and gets 4, 5, 6 and 4, 6, 7.
        const int first = static_cast<int>(vertices_.size());
        vertices_.push_back({{at.x - half, at.y - half}, color, {0, 0}});
        vertices_.push_back({{at.x + half, at.y - half}, color, {1, 0}});
        vertices_.push_back({{at.x + half, at.y + half}, color, {1, 1}});
        vertices_.push_back({{at.x - half, at.y + half}, color, {0, 1}});
        for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + i);
    }
}

}  // namespace quartet::sdl
