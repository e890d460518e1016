#include "backends/sdl/TextureCache.h"

namespace quartet::sdl {

TextureCache::~TextureCache() { clear(); }

const TextureCache::Entry* TextureCache::get(const std::string& key, Blend blend, const std::function<std::optional<Bitmap>()>& make,
                                              bool scaled) {
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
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
    return &entries_.insert_or_assign(key, Entry{texture, bitmap->width(), bitmap->height(), frame_}).first->second;
}

const TextureCache::Entry* TextureCache::art(const std::string& name, int width, int height, TextRasterizer& text) {
    return get(name + '@' + std::to_string(width) + 'x' + std::to_string(height), SpriteArt::blendOf(name),
               [&] { return std::optional<Bitmap>(SpriteArt::paint(name, width, height, text)); }, SpriteArt::drawnScaled(name));
}

const TextureCache::Entry* TextureCache::shine(const std::string& name, int width, int height) {
    if (!SpriteArt::hasShine(name)) return nullptr;
    return get(name + "#shine@" + std::to_string(width) + 'x' + std::to_string(height), Blend::Normal,
               [&] { return std::optional<Bitmap>(SpriteArt::paintShine(name, width, height)); });
}

void TextureCache::endFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > KEEP_UNUSED_FRAMES) {
            painter_.destroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(empty_, [&](const auto& e) { return frame_ - e.second > KEEP_UNUSED_FRAMES; });
    ++frame_;
}

void TextureCache::clear() {
    for (auto& [key, entry] : entries_) painter_.destroyTexture(entry.texture);
    entries_.clear();
    empty_.clear();
}

}  // namespace quartet::sdl
