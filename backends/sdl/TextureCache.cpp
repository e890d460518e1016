/*
 * Keeps textures under string keys or by picture, making one on the first request and stamping it
 * with the current frame on each later one. Requests that yield nothing are remembered too, so
 * they are not retried while they keep being asked for. The end of a frame first drops what has
 * gone unused too long, then trims to the byte budget, and only then advances the frame counter.
 * The painter must outlive the cache, whose destructor still calls it.
 */
#include "backends/sdl/TextureCache.h"

#include <algorithm>
#include <variant>
#include <vector>

namespace quartet::sdl {

namespace {

// Counts four bytes per pixel, widened before multiplying. A 256 × 256 texture takes 262144 bytes,
// so 128 of them fill the default budget.
std::size_t bytesOf(const TextureCache::Entry& e) { return static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height) * 4; }

}  // namespace

TextureCache::~TextureCache() { clear(); }

// The blend and scaled settings count only when the texture is made; they are not part of the key.
// The pointer returned stays valid as other entries are added, but not past the endFrame() or
// clear() that drops its entry.
const TextureCache::Entry* TextureCache::get(const std::string& key, Blend blend, const std::function<std::optional<Bitmap>()>& make,
                                             bool scaled) {
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    // Asking again renews the mark, so make() is retried only after the key has gone unasked long
    // enough for endFrame() to drop it.
    if (auto it = empty_.find(key); it != empty_.end()) {
        it->second = frame_;
        return nullptr;
    }
    const std::optional<Bitmap> bitmap = make();
    const int texture = bitmap ? painter_.createTexture(*bitmap, blend, scaled) : 0;
    if (texture == 0) {
        empty_[key] = frame_;
        return nullptr;
    }
    ++made_;
    const Entry made{texture, bitmap->width(), bitmap->height(), frame_};
    held_ += bytesOf(made);
    return &entries_.insert_or_assign(key, made).first->second;
}

const TextureCache::Entry* TextureCache::art(const std::string& name, int width, int height, TextRasterizer& text) {
    const auto make = [&] {
        if (!SpriteArt::knows(name)) reportUnknown(name);
        return std::optional<Bitmap>(SpriteArt::paint(name, width, height, text));
    };
    // The size is in the key, so each size is painted separately, as in "star@64x64".
    const std::string key = name + '@' + std::to_string(width) + 'x' + std::to_string(height);
    return get(key, SpriteArt::blendOf(name), make, SpriteArt::drawnScaled(name));
}

void TextureCache::reportUnknown(const std::string& name) {
    if (unknown_.insert(name).second) log_.warning("no picture is named \"" + name + "\"; it is drawn as a plain box");
}

const TextureCache::Entry* TextureCache::shine(const std::string& name, int width, int height) {
    if (!SpriteArt::hasShine(name)) return nullptr;
    return get(name + "#shine@" + std::to_string(width) + 'x' + std::to_string(height), Blend::Normal,
               [&] { return std::optional<Bitmap>(SpriteArt::paintShine(name, width, height)); });
}

const TextureCache::Entry* TextureCache::picture(const std::shared_ptr<const engine::Texture>& texture) {
    if (!texture) return nullptr;
    // Looked up by ownership, not address, so no strong reference is taken and the cache does not
    // keep the picture alive.
    auto it = pictures_.find(texture);
    if (it == pictures_.end()) {
        const int made = painter_.createTexture(*texture);
        if (made != 0) ++made_;
        it = pictures_.emplace(texture, Entry{made, texture->width(), texture->height(), frame_}).first;
        if (made != 0) held_ += bytesOf(it->second);
    }
    it->second.lastUsed = frame_;
    return it->second.texture != 0 ? &it->second : nullptr;
}

void TextureCache::release(const Entry& entry) {
    if (entry.texture == 0) return;
    painter_.destroyTexture(entry.texture);
    held_ -= std::min(held_, bytesOf(entry));
}

void TextureCache::endFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An entry last used in frame 10 is still kept at the end of frame 190 and goes at the end
        // of frame 191.
        if (frame_ - it->second.lastUsed > KEEP_UNUSED_FRAMES) {
            release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(empty_, [&](const auto& e) { return frame_ - e.second > KEEP_UNUSED_FRAMES; });
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->first.expired() || frame_ - it->second.lastUsed > KEEP_UNUSED_FRAMES) {
            release(it->second);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
    keepWithinBudget();
    ++frame_;
}

// The textures drawn longest ago go one by one until the rest fit.
void TextureCache::keepWithinBudget() {
    // Relies on running before the frame counter advances: whatever was used in this frame then
    // has lastUsed equal to frame_.
    if (held_ <= budget_) return;
    using Art = decltype(entries_)::iterator;
    using Picture = decltype(pictures_)::iterator;
    struct Kept {
        long lastUsed;
        std::variant<Art, Picture> at;
    };
    std::vector<Kept> kept;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) kept.push_back({it->second.lastUsed, it});
    for (auto it = pictures_.begin(); it != pictures_.end(); ++it) kept.push_back({it->second.lastUsed, it});
    std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.lastUsed < b.lastUsed; });
    for (const Kept& k : kept) {
        // The list runs from oldest to newest, so the first entry used in this frame ends the
        // search, even if the budget is still exceeded.
        if (held_ <= budget_ || k.lastUsed >= frame_) break;
        if (const Art* art = std::get_if<Art>(&k.at)) {
            release((*art)->second);
            // Erasing from either map leaves iterators to its other elements valid, so the rest of
            // the list can still be used.
            entries_.erase(*art);
        } else {
            const Picture& picture = std::get<Picture>(k.at);
            release(picture->second);
            pictures_.erase(picture);
        }
    }
}

// Entries need no check for texture 0, as get() never stores one, while refused pictures do. Names
// already reported stay reported.
void TextureCache::clear() {
    for (auto& [key, entry] : entries_) painter_.destroyTexture(entry.texture);
    entries_.clear();
    empty_.clear();
    for (auto& [picture, entry] : pictures_)
        if (entry.texture != 0) painter_.destroyTexture(entry.texture);
    pictures_.clear();
    held_ = 0;
}

}  // namespace quartet::sdl
