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

constexpr int PARTICLE_TEXTURE_SIZE = 64;
constexpr float GRADIENT_EASE_RATE = 4.5f;  // per second: about as quick as the themes' own fades
constexpr int LARGEST_PICTURE = 4096;
constexpr float PARTICLE_SPREAD = 2.0f;  // a dot's picture is twice its size: a core and its glow

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color tintOf(const engine::SpriteRenderer& r) {
    return r.material ? times(r.color, r.material->getColor(WorldDrawer::MAIN_COLOR)) : r.color;
}

// The upper colour of a gradient when nothing gives one: its tint, lighter.
Color lighter(Color c) {
    const auto up = [](float v) { return std::min(1.0f, v * 2.4f + 0.04f); };
    return {up(c.r), up(c.g), up(c.b), c.a};
}

bool live(const engine::Component& c) { return c.isActiveAndEnabled() && !c.gameObject().isDestroyed(); }

// A world point on the board, y down from its top.
Vec2 onBoard(const engine::Camera& camera, Vec3 world) {
    const Vec3 s = camera.worldToScreenPoint(world);
    return {s.x, static_cast<float>(engine::Engine::current().screen().height()) - s.y};
}

float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool offBoard(const std::array<Vec2, 4>& c) {
    const engine::Screen& screen = engine::Engine::current().screen();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return x1 < 0 || y1 < 0 || x0 > static_cast<float>(screen.width()) || y0 > static_cast<float>(screen.height());
}

}  // namespace

void WorldDrawer::draw(const engine::Camera& camera) {
    const engine::Scene* scene = camera.gameObject().scene();
    renderers_.clear();
    for (const engine::SpriteRenderer* r : engine::SpriteRenderer::all())
        if (r->sprite && live(*r) && r->gameObject().scene() == scene) renderers_.push_back(r);
    std::stable_sort(renderers_.begin(), renderers_.end(), [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
    for (const engine::SpriteRenderer* r : renderers_) drawSprite(camera, *r);
    for (const engine::ParticleSystem* p : engine::ParticleSystem::all())
        if (p->particleCount() > 0 && p->gameObject().activeInHierarchy() && !p->gameObject().isDestroyed() &&
            p->gameObject().scene() == scene)
            drawParticles(camera, *p);
}

void WorldDrawer::drawSprite(const engine::Camera& camera, const engine::SpriteRenderer& renderer) {
    const engine::Sprite& sprite = *renderer.sprite;
    const engine::Transform& t = renderer.transform();
    const auto corner = [&](float fx, float fy) {
        return onBoard(camera, t.transformPoint({(fx - sprite.pivot.x) * sprite.size.x, (fy - sprite.pivot.y) * sprite.size.y, 0}));
    };
    // Clockwise from the top left, as the picture is seen.
    const std::array<Vec2, 4> c{corner(0, 1), corner(1, 1), corner(1, 0), corner(0, 0)};
    const Color tint = tintOf(renderer);
    if (tint.a <= 0 || offBoard(c)) return;
    if (sprite.name == GRADIENT) {
        drawGradient(c, tint);
        return;
    }
    if (sprite.name == PLAIN) {
        painter_.drawQuad(0, {Vertex{c[0], tint, {}}, Vertex{c[1], tint, {}}, Vertex{c[2], tint, {}}, Vertex{c[3], tint, {}}});
        return;
    }
    const int limit = std::min(LARGEST_PICTURE, painter_.maxTextureSize());
    const int w = std::clamp(static_cast<int>(std::lround(distance(c[0], c[1]))), 1, limit);
    const int h = std::clamp(static_cast<int>(std::lround(distance(c[0], c[3]))), 1, limit);
    const auto quad = [&](int texture, Color color) {
        painter_.drawQuad(texture, {Vertex{c[0], color, {0, 0}}, Vertex{c[1], color, {1, 0}}, Vertex{c[2], color, {1, 1}},
                                    Vertex{c[3], color, {0, 1}}});
    };
    if (const auto* body = cache_.art(sprite.name, w, h, text_)) quad(body->texture, tint);
    if (const auto* light = cache_.shine(sprite.name, w, h)) quad(light->texture, {1, 1, 1, tint.a});
}

void WorldDrawer::drawGradient(const std::array<Vec2, 4>& c, Color bottom) {
    const std::optional<Color> given = top_ ? top_() : std::nullopt;
    const Color target = given ? *given : lighter(bottom);
    if (!shownTop_) {
        shownTop_ = target;
    } else {
        const float dt = engine::Engine::current().time().deltaTime();
        *shownTop_ = Color::lerp(*shownTop_, target, 1 - std::exp(-GRADIENT_EASE_RATE * dt));
    }
    const Color top{shownTop_->r, shownTop_->g, shownTop_->b, bottom.a};
    painter_.drawQuad(0, {Vertex{c[0], top, {}}, Vertex{c[1], top, {}}, Vertex{c[2], bottom, {}}, Vertex{c[3], bottom, {}}});
}

void WorldDrawer::drawParticles(const engine::Camera& camera, const engine::ParticleSystem& system) {
    const auto* entry = cache_.art(SpriteArt::PARTICLE, PARTICLE_TEXTURE_SIZE, PARTICLE_TEXTURE_SIZE, text_);
    if (!entry) return;
    const float pixelsPerUnit = static_cast<float>(engine::Engine::current().screen().height()) / (2 * camera.orthographicSize);
    const Color materialTint = system.material ? system.material->getColor(MAIN_COLOR) : Color::WHITE;
    vertices_.clear();
    indices_.clear();
    for (const engine::Particle& p : system.particles()) {
        const float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        Color color = times(p.color, materialTint);
        color.a *= std::pow(1 - life, 1.3f);
        if (color.a <= 0) continue;
        const float half = 0.5f * PARTICLE_SPREAD * p.size * pixelsPerUnit * (1 - 0.45f * life);
        const Vec2 at = onBoard(camera, p.position);
        const int first = static_cast<int>(vertices_.size());
        vertices_.push_back({{at.x - half, at.y - half}, color, {0, 0}});
        vertices_.push_back({{at.x + half, at.y - half}, color, {1, 0}});
        vertices_.push_back({{at.x + half, at.y + half}, color, {1, 1}});
        vertices_.push_back({{at.x - half, at.y + half}, color, {0, 1}});
        for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + i);
    }
    painter_.drawTriangles(entry->texture, vertices_, indices_);
}

}  // namespace quartet::sdl
