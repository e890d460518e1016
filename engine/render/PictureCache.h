#pragma once
// Pictures decoded from their sources at the size they are drawn, kept while they fit in the
// budget: past it, the ones drawn longest ago go, never one drawn in the frame under way (a frame
// that draws more than the budget holds it over until a later frame needs room). The size asked
// for is rounded up to a step, so a picture drawn a little larger or smaller (an animation) is not
// decoded again, and a picture is never decoded larger than it is. A source that cannot be read or
// decoded is said once in the log and not tried again. The cache holds its sources weakly: a
// picture whose source is gone goes too.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "engine/core/Log.h"
#include "engine/render/PictureSource.h"
#include "engine/render/Texture.h"

namespace quartet::engine {

class PictureCache {
public:
    /// Sizes are decoded in steps of this many pixels.
    static constexpr int SIZE_STEP = 32;
    /// The decoded bytes kept unless told otherwise: a hundred or more song icons at the list's size.
    static constexpr std::size_t DEFAULT_BUDGET = std::size_t{16} << 20;

    /// The frame under way; with none, each picture asked for counts as a frame of its own.
    using FrameClock = std::function<std::int64_t()>;

    /// A cache that writes its failures to the log and keeps up to budget bytes of pixels.
    explicit PictureCache(Log& log, std::size_t budget = DEFAULT_BUDGET, FrameClock frame = {})
        : log_(log), budget_(budget), frame_(std::move(frame)) {}

    /// The source's picture fitting within side × side pixels (rounded up to the step); nullptr when it cannot be had.
    std::shared_ptr<const Texture> at(const std::shared_ptr<const PictureSource>& source, int side);
    /// The bytes of pixels kept now.
    std::size_t heldBytes() const { return held_; }
    /// The pictures kept now.
    std::size_t size() const { return entries_.size(); }
    /// The decodes done so far.
    long decodes() const { return decodes_; }

private:
    struct Key {
        std::weak_ptr<const PictureSource> source;
        int side = 0;
    };
    struct KeyOrder {
        bool operator()(const Key& a, const Key& b) const {
            if (std::owner_less<>{}(a.source, b.source)) return true;
            if (std::owner_less<>{}(b.source, a.source)) return false;
            return a.side < b.side;
        }
    };
    struct Entry {
        std::shared_ptr<const Texture> picture;
        long lastUse = 0;
        std::int64_t frame = 0;  // the frame it was last drawn in
    };

    std::int64_t currentFrame() const { return frame_ ? frame_() : uses_; }
    void makeRoom();

    Log& log_;
    std::size_t budget_;
    FrameClock frame_;
    std::map<Key, Entry, KeyOrder> entries_;
    std::set<std::weak_ptr<const PictureSource>, std::owner_less<>> failed_;
    std::size_t held_ = 0;
    long uses_ = 0;
    long decodes_ = 0;
};

}  // namespace quartet::engine
