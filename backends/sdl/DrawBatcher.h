#pragma once
// Gathers triangles into as few draw calls as the drawing order allows: triangles of one texture
// and blend join the last batch of that texture and blend, moved back over the batches queued
// after it as long as they overlap none of them (so no pixel sees its layers in another order),
// and start a batch of their own otherwise. The batches go out in order at flush.
#include <functional>
#include <span>
#include <vector>

#include "backends/sdl/Vertex.h"

namespace quartet::sdl {

/// How a batch is drawn: its texture (0 for plain colour) and whether it is laid over what is there.
struct DrawState {
    int texture = 0;
    bool blended = true;
    bool operator==(const DrawState&) const = default;
};

class DrawBatcher {
public:
    struct Batch {
        DrawState state;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // what its triangles cover, at most
    };
    using Submit = std::function<void(const Batch&)>;

    /// Batches go out through submit, in their drawing order.
    explicit DrawBatcher(Submit submit) : submit_(std::move(submit)) {}

    /// Queues triangles, three indices each into the vertices.
    void add(DrawState state, std::span<const Vertex> vertices, std::span<const int> indices);
    /// Draws every queued batch and empties the queue.
    void flush();
    /// Batches queued now.
    int queued() const { return used_; }

private:
    Batch& batchFor(DrawState state, float x0, float y0, float x1, float y1);

    Submit submit_;
    std::vector<Batch> batches_;  // kept with their storage from frame to frame
    int used_ = 0;
};

}  // namespace quartet::sdl
