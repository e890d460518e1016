/*
 * Sorts incoming triangles into batches, each with one draw state and one box bounding its
 * vertices. Adding measures the new vertices, finds or opens a batch and appends to it; flushing
 * submits the batches in use and resets their count.
 */
#include "backends/sdl/DrawBatcher.h"

#include <algorithm>

namespace quartet::sdl {

namespace {
bool overlap(const DrawBatcher::Batch& b, float x0, float y0, float x1, float y1) {
    // Strict comparisons: boxes that only share an edge do not overlap.
    return x0 < b.x1 && b.x0 < x1 && y0 < b.y1 && b.y0 < y1;
}
}  // namespace

void DrawBatcher::add(DrawState state, std::span<const Vertex> vertices, std::span<const int> indices) {
    if (vertices.empty() || indices.empty()) return;
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (const Vertex& v : vertices) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    Batch& batch = batchFor(state, x0, y0, x1, y1);
    const int first = static_cast<int>(batch.vertices.size());
    batch.vertices.insert(batch.vertices.end(), vertices.begin(), vertices.end());
    // Indices are rebased: joining a batch that holds 4 vertices, index 0 becomes 4.
    for (const int i : indices) batch.indices.push_back(first + i);
    batch.x0 = std::min(batch.x0, x0);
    batch.y0 = std::min(batch.y0, y0);
    batch.x1 = std::max(batch.x1, x1);
    batch.y1 = std::max(batch.y1, y1);
}

DrawBatcher::Batch& DrawBatcher::batchFor(DrawState state, float x0, float y0, float x1, float y1) {
    for (int i = used_ - 1; i >= 0; --i) {
        Batch& b = batches_[static_cast<std::size_t>(i)];
        // Tested before the overlap, since triangles appended to a batch still draw after its own.
        if (b.state == state) return b;
        if (overlap(b, x0, y0, x1, y1)) break;
    }
    if (static_cast<std::size_t>(used_) == batches_.size()) batches_.emplace_back();
    Batch& fresh = batches_[static_cast<std::size_t>(used_++)];
    fresh.state = state;
    // Clearing a reused batch keeps its vectors' capacity.
    fresh.vertices.clear();
    fresh.indices.clear();
    fresh.x0 = x0;
    fresh.y0 = y0;
    fresh.x1 = x1;
    fresh.y1 = y1;
    return fresh;
}

void DrawBatcher::flush() {
    for (int i = 0; i < used_; ++i) submit_(batches_[static_cast<std::size_t>(i)]);
    used_ = 0;
}

}  // namespace quartet::sdl
