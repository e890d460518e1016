/*
 * Finds the object of one canvas under a screen point. hitAt takes the canvas's list from
 * targetsOf, which has collect fill it on the first query after the hierarchy version moves, and
 * returns the first target that passes the checks made on the spot. The lists hold raw pointers,
 * so they depend on that version changing whenever an object, graphic or mask comes or goes.
 */
#include "engine/ui/HitTargets.h"

#include <ranges>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace quartet::engine {

namespace {

bool live(const Component& c) { return c.isActiveAndEnabled() && !c.gameObject().isDestroyed(); }

// An object moved this frame under one being destroyed is not marked itself, but goes with it.
bool underDestroyed(const GameObject& object) {
    for (const Transform* up = object.transform().parent(); up; up = up->parent())
        if (up->gameObject().isDestroyed()) return true;
    return false;
}

}  // namespace

GameObject* HitTargets::hitAt(const Canvas& canvas, Vec2 point) {
    const Targets& t = targetsOf(canvas);
    for (const Target& target : t.targets) {
        if (!target.graphic->raycastTarget || !target.object->activeInHierarchy() || !live(*target.graphic)) continue;
        const RectTransform* box = target.graphic->rectTransform();
        // The box test comes before the walks over masks and ancestors, so those run only for a
        // target that holds the point.
        if (box && box->screenRect().contains(point) && !maskedOut(t, target, point) && !underDestroyed(*target.object))
            return target.object;
    }
    return nullptr;
}

const HitTargets::Targets& HitTargets::targetsOf(const Canvas& canvas) {
    const std::uint64_t version = Engine::current().hierarchyVersion();
    // made_ forces the first fill even if the engine's version equals the initial 0.
    if (!made_ || version != hierarchyVersion_) {
        canvases_.clear();
        hierarchyVersion_ = version;
        made_ = true;
    }
    auto [it, fresh] = canvases_.try_emplace(&canvas);
    if (fresh) collect(canvas.gameObject(), it->second);
    return it->second;
}

// Children are drawn after their parent and later siblings after earlier ones, so they come first.
void HitTargets::collect(GameObject& object, Targets& into) {
    for (Transform* child : object.transform().children() | std::views::reverse)
        if (!child->gameObject().getComponent<Canvas>()) collect(child->gameObject(), into);
    const Graphic* graphic = object.getComponent<Graphic>();
    if (!graphic) return;
    // A target's masks are a half-open range of the shared vector: with 3 masks stored and 2 found
    // above, it gets 3..5. Indices survive the vector's growth, where pointers into it would not.
    Target target{&object, graphic, into.masks.size(), into.masks.size()};
    // Starting at the parent keeps a mask from clipping a graphic on its own object.
    for (Transform* up = object.transform().parent(); up; up = up->parent())
        if (const RectMask2D* mask = up->gameObject().getComponent<RectMask2D>())
            into.masks.push_back({mask, up->gameObject().getComponent<RectTransform>()});
    target.masksEnd = into.masks.size();
    into.targets.push_back(target);
}

// True when an enabled mask above the target leaves the point outside its box.
bool HitTargets::maskedOut(const Targets& targets, const Target& target, Vec2 point) {
    for (std::size_t i = target.masksBegin; i < target.masksEnd; ++i) {
        const Mask& m = targets.masks[i];
        if (live(*m.mask) && m.box && !m.box->screenRect().contains(point)) return true;
    }
    return false;
}

}  // namespace quartet::engine
