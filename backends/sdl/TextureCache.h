#pragma once
// Textures kept by what they show (a sprite name at a size, a text at a size), so a picture is
// painted and sent to the drawing surface once and drawn from then on. A texture not drawn for a
// while is freed, which bounds the memory that changing texts (a score) take.
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "backends/sdl/Bitmap.h"
#include "backends/sdl/Painter.h"
#include "backends/sdl/SpriteArt.h"
#include "backends/sdl/TextRasterizer.h"

namespace quartet::sdl {

class TextureCache {
public:
    /// Frames a texture may go undrawn before it is freed.
    static constexpr long KEEP_UNUSED_FRAMES = 180;

    /// A kept texture and the size of the bitmap it was made from.
    struct Entry {
        int texture = 0;
        int width = 0;
        int height = 0;
        long lastUsed = 0;  // the frame it was last drawn in
    };

    /// Keeps the textures of one painter.
    explicit TextureCache(Painter& painter) : painter_(painter) {}
    /// Frees every texture kept.
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture kept under key, made from make() the first time; nullptr when make gives nothing.
    const Entry* get(const std::string& key, Blend blend, const std::function<std::optional<Bitmap>()>& make, bool scaled = false);
    /// The named sprite's picture at a size in pixels.
    const Entry* art(const std::string& name, int width, int height, TextRasterizer& text);
    /// The light laid over the named sprite's picture at a size; nullptr when it has none.
    const Entry* shine(const std::string& name, int width, int height);
    /// Ends a frame: frees the textures not drawn for KEEP_UNUSED_FRAMES frames.
    void endFrame();
    /// Frees every texture (the drawing surface lost them).
    void clear();
    /// Textures kept now.
    std::size_t size() const { return entries_.size(); }
    /// Textures made since the cache began.
    long made() const { return made_; }

private:
    Painter& painter_;
    std::unordered_map<std::string, Entry> entries_;
    // Keys whose make() gave nothing, so they are not painted again every frame.
    std::unordered_map<std::string, long> empty_;
    long frame_ = 0;
    long made_ = 0;
};

}  // namespace quartet::sdl
