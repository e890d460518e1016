#pragma once
// A sound device as the desktop loop keeps it: open and pulling the mixer until it is lost. The
// SDL device is one; tests give others.
namespace quartet::sdl {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    /// True once the device has gone (unplugged, its sound server stopped): it pulls no more.
    virtual bool lost() const = 0;
};

}  // namespace quartet::sdl
