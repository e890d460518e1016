#pragma once
// The drawable area in pixels, as the backend reports it; cameras and canvases fit themselves to it.

namespace quartet::engine {

class Screen {
public:
    /// Width in pixels.
    int width() const { return width_; }
    /// Height in pixels.
    int height() const { return height_; }
    /// Width over height.
    float aspect() const { return height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.0f; }
    /// The backend reports a new size; sizes below 1 count as 1.
    void setSize(int width, int height) {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
    }

private:
    int width_ = 540;
    int height_ = 960;
};

}  // namespace quartet::engine
