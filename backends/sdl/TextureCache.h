#pragma once
// Textures kept by what they show (a sprite name at a size, a text at a size, a decoded picture),
// so a picture is painted and sent to the drawing surface once and drawn from then on. A texture
// not drawn for a while is freed, which bounds the memory that changing texts (a score) take, and
// past a budget of bytes those drawn longest ago are freed at the end of the frame, never one drawn
// in it (a list scrolled fast shows new names and icons every frame). A decoded picture is kept by
// a weak reference: its texture goes at the end of the frame in which the picture itself was freed,
// and a later picture at the same address is never taken for it. A sprite name the art does not
// know is said once to the log, by its name.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "backends/sdl/Bitmap.h"
#include "backends/sdl/Painter.h"
#include "backends/sdl/SpriteArt.h"
#include "backends/sdl/TextRasterizer.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace quartet::sdl {

class TextureCache {
public:
    /// Frames a texture may go undrawn before it is freed.
    static constexpr long KEEP_UNUSED_FRAMES = 180;
    /// The bytes of textures kept beyond those drawn in the frame, unless told otherwise: a few
    /// pages of a song list's names and icons.
    static constexpr std::size_t DEFAULT_BUDGET = std::size_t{32} << 20;

    /// A kept texture and the size of the bitmap it was made from.
    struct Entry {
        int texture = 0;
        int width = 0;
        int height = 0;
        long lastUsed = 0;  // the frame it was last drawn in
    };

    /// Keeps the textures of one painter within budget bytes; unknown sprite names are written to the log.
    TextureCache(Painter& painter, engine::Log& log, std::size_t budget = DEFAULT_BUDGET) : painter_(painter), log_(log), budget_(budget) {}
    /// Frees every texture kept.
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture kept under key, made from make() the first time; nullptr when make gives nothing.
    const Entry* get(const std::string& key, Blend blend, const std::function<std::optional<Bitmap>()>& make, bool scaled = false);
    /// The named sprite's picture at a size in pixels; a plain box when the art does not know the name.
    const Entry* art(const std::string& name, int width, int height, TextRasterizer& text);
    /// The light laid over the named sprite's picture at a size; nullptr when it has none.
    const Entry* shine(const std::string& name, int width, int height);
    /// The decoded picture's texture, sent to the surface the first time; nullptr when the surface refuses it.
    const Entry* picture(const std::shared_ptr<const engine::Texture>& texture);
    /// Ends a frame: frees the textures not drawn for KEEP_UNUSED_FRAMES frames, those of freed
    /// pictures, and past the budget those drawn longest ago.
    void endFrame();
    /// Frees every texture (the drawing surface lost them).
    void clear();
    /// Textures kept now.
    std::size_t size() const { return entries_.size() + pictures_.size(); }
    /// Textures made since the cache began.
    long made() const { return made_; }
    /// The bytes of the textures kept now.
    std::size_t heldBytes() const { return held_; }

private:
    void reportUnknown(const std::string& name);
    void release(const Entry& entry);
    void keepWithinBudget();

    Painter& painter_;
    engine::Log& log_;
    // Names already reported as unknown, so each is said once and not at every size or frame.
    std::unordered_set<std::string> unknown_;
    std::unordered_map<std::string, Entry> entries_;
    // Keys whose make() gave nothing, so they are not painted again every frame.
    std::unordered_map<std::string, long> empty_;
    // By the picture's ownership, which a weak reference keeps distinct until it is dropped here;
    // a refused picture is kept with texture 0, so it is not sent again every frame.
    std::map<std::weak_ptr<const engine::Texture>, Entry, std::owner_less<>> pictures_;
    long frame_ = 0;
    long made_ = 0;
    std::size_t budget_;
    std::size_t held_ = 0;
};

}  // namespace quartet::sdl
