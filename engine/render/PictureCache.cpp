/*
 * Hands out decoded pictures keyed by source and rounded side, decoding on a miss and remembering
 * the sources that failed. Each lookup stamps its entry with a use count and a frame, which
 * makeRoom() reads after a new decode to choose what goes. held_ must change together with
 * entries_, or the budget check goes wrong.
 */
#include "engine/render/PictureCache.h"

#include <algorithm>

namespace quartet::engine {

namespace {

std::size_t bytesOf(const Texture& t) { return t.rgba().size(); }

}  // namespace

std::shared_ptr<const Texture> PictureCache::at(const std::shared_ptr<const PictureSource>& source, int side) {
    if (!source || side < 1 || failed_.count(source)) return nullptr;
    const PictureSize full = source->size();
    // Sides 33 to 64 all become 64. The cap at the longer full side lets larger requests share one
    // entry: a 50 × 40 picture asked for at 60 or at 500 has the key 50.
    const int stepped = (side + SIZE_STEP - 1) / SIZE_STEP * SIZE_STEP;
    const Key key{source, std::min(stepped, std::max(full.width, full.height))};
    ++uses_;
    if (const auto found = entries_.find(key); found != entries_.end()) {
        found->second.lastUse = uses_;
        found->second.frame = currentFrame();
        return found->second.picture;
    }
    Result<std::shared_ptr<const Texture>> decoded = source->decode(key.side);
    ++decodes_;
    if (!decoded) {
        failed_.insert(source);
        log_.warning(decoded.error().message);
        return nullptr;
    }
    held_ += bytesOf(**decoded);
    entries_.emplace(key, Entry{*decoded, uses_, currentFrame()});
    makeRoom();
    return *decoded;
}

// Pictures of sources gone first, then the longest undrawn, until the rest fit; those drawn in
// this frame, the one just decoded among them, always stay.
void PictureCache::makeRoom() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->first.source.expired()) {
            ++it;
            continue;
        }
        held_ -= bytesOf(*it->second.picture);
        it = entries_.erase(it);
    }
    // owner_less still orders an expired weak pointer as before, so dead sources keep their place
    // until erased here.
    std::erase_if(failed_, [](const auto& source) { return source.expired(); });
    const std::int64_t now = currentFrame();
    while (held_ > budget_) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.frame != now && (oldest == entries_.end() || it->second.lastUse < oldest->second.lastUse)) oldest = it;
        if (oldest == entries_.end()) return;
        held_ -= bytesOf(*oldest->second.picture);
        entries_.erase(oldest);
    }
}

}  // namespace quartet::engine
