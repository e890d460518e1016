/*
 * Feeds overlapping and separate squares to a DrawBatcher and checks which batches come out, and
 * in what order. The helper drawn() adds the squares in painting order, and the batcher's callback
 * records each batch as the corners of its squares. The tests compare that record with lists
 * written by hand, so the order of batches and of squares within them counts.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "backends/sdl/DrawBatcher.h"

using namespace quartet;
using sdl::DrawBatcher;
using sdl::DrawState;

namespace {

// SHINE differs from TILE in the first member alone and TILE_MIDDLE in the second alone, so a
// difference in either must keep shapes in separate batches.
constexpr DrawState TILE{1, true}, SHINE{2, true}, TILE_MIDDLE{1, false};

struct Square {
    DrawState state;
    float x, y;
};

// Squares of side 10 at their corners, each two triangles; what went out, as the squares' x, y per batch.
std::vector<std::vector<std::pair<float, float>>> drawn(const std::vector<Square>& squares) {
    std::vector<std::vector<std::pair<float, float>>> batches;
    std::vector<DrawState> states;
    DrawBatcher batcher([&](const DrawBatcher::Batch& b) {
        states.push_back(b.state);
        batches.emplace_back();
        // Six indices make one square, and the first of them leads to its x, y corner wherever its
        // vertices lie in the batch.
        for (std::size_t i = 0; i < b.indices.size(); i += 6) {
            const auto& corner = b.vertices[static_cast<std::size_t>(b.indices[i])].position;
            batches.back().emplace_back(corner.x, corner.y);
        }
    });
    static constexpr std::array<int, 6> TWO_TRIANGLES{0, 1, 2, 0, 2, 3};
    for (const Square& s : squares) {
        const auto at = [](float x, float y) { return sdl::Vertex{{x, y}, engine::Color::WHITE, {}}; };
        const std::array<sdl::Vertex, 4> corners{at(s.x, s.y), at(s.x + 10, s.y), at(s.x + 10, s.y + 10), at(s.x, s.y + 10)};
        batcher.add(s.state, corners, TWO_TRIANGLES);
    }
    // Shapes still queued go out here; without it the record would lack them.
    batcher.flush();
    EXPECT_EQ(batcher.queued(), 0);
    return batches;
}

}  // namespace

TEST(DrawBatcher, ShapesApartJoinTheBatchOfTheirTextureAndBlend) {
    // Two tiles in lanes of their own, each with its middle and its shine.
    const auto batches = drawn({{TILE, 0, 0}, {TILE_MIDDLE, 0, 0}, {SHINE, 0, 0}, {TILE, 20, 0}, {TILE_MIDDLE, 20, 0}, {SHINE, 20, 0}});
    using Batch = std::vector<std::pair<float, float>>;
    EXPECT_EQ(batches, (std::vector<Batch>{{{0, 0}, {20, 0}}, {{0, 0}, {20, 0}}, {{0, 0}, {20, 0}}}));
}

TEST(DrawBatcher, AShapeNeverMovesBehindOneItOverlaps) {
    using Batch = std::vector<std::pair<float, float>>;
    // In the second case the last tile spans 9 to 19 and meets the middle at 4 to 14, so it cannot
    // go back to the first batch.
    const struct {
        const char* what;
        std::vector<Square> squares;
        std::vector<Batch> batches;
    } cases[] = {
        {"over the shine it follows", {{TILE, 0, 0}, {SHINE, 5, 5}, {TILE, 8, 8}}, {{{0, 0}}, {{5, 5}}, {{8, 8}}}},
        {"over a shape further back", {{TILE, 0, 0}, {SHINE, 30, 0}, {TILE_MIDDLE, 4, 4}, {TILE, 9, 9}}, {{{0, 0}}, {{30, 0}}, {{4, 4}}, {{9, 9}}}},
        {"touching is not overlapping", {{TILE, 0, 0}, {SHINE, 10, 0}, {TILE, 20, 0}}, {{{0, 0}, {20, 0}}, {{10, 0}}}},
        {"one state in a row", {{SHINE, 0, 0}, {SHINE, 5, 5}, {SHINE, 50, 5}}, {{{0, 0}, {5, 5}, {50, 5}}}},
    };
    for (const auto& c : cases) EXPECT_EQ(drawn(c.squares), c.batches) << c.what;
}
