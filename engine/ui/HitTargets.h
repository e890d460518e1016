#pragma once
// What a pointer can hit on each canvas, topmost first: the objects with a graphic in the canvas's
// tree (nested canvases left to themselves) in the order a walk of the tree would reach them, each
// with the masks above it. The lists are made again only when the engine's hierarchy changed;
// everything that can change without that (active and enabled flags, raycastTarget, the boxes) is
// read at each query, so a query answers exactly what walking the tree would.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace quartet::engine {

class Canvas;
class GameObject;
class Graphic;
class RectMask2D;
class RectTransform;

class HitTargets {
public:
    /// The topmost object of the canvas's tree hit at a screen point, or nullptr.
    GameObject* hitAt(const Canvas& canvas, Vec2 point);

private:
    struct Mask {
        const RectMask2D* mask;
        const RectTransform* box;  // nullptr: the mask's object has no box and hides nothing
    };
    struct Target {
        GameObject* object;
        const Graphic* graphic;
        std::size_t masksBegin;
        std::size_t masksEnd;
    };
    struct Targets {
        std::vector<Target> targets;
        std::vector<Mask> masks;
    };

    const Targets& targetsOf(const Canvas& canvas);
    static void collect(GameObject& object, Targets& into);
    static bool maskedOut(const Targets& targets, const Target& target, Vec2 point);

    std::unordered_map<const Canvas*, Targets> canvases_;
    std::uint64_t hierarchyVersion_ = 0;
    bool made_ = false;
};

}  // namespace quartet::engine
