#pragma once
// Fits a canvas to the screen: the scale factor blends the width ratio and the height ratio to
// the reference resolution on a logarithmic scale, scale = 2^lerp(log2(w/refW), log2(h/refH), match),
// so match 0 follows the width, 1 the height, and 0.5 their geometric mean. It recomputes only
// when the screen size or its own fields change.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace quartet::engine {

class CanvasScaler : public Component {
public:
    /// The screen size the interface was laid out for, in pixels.
    Vec2 referenceResolution{800, 600};
    /// 0 matches the width, 1 the height; clamped to 0..1.
    float matchWidthOrHeight = 0;

    void awake() override;
    void update() override;

private:
    void apply();

    struct Inputs {
        int width = 0, height = 0;
        Vec2 reference;
        float match = 0;
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    Inputs applied_;
};

}  // namespace quartet::engine
