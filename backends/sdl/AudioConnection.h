#pragma once
// Keeps the mixer connected to a sound device for the desktop loop: it opens one at the start,
// notices at the next frame when it is lost, and while there is none tries again every few seconds
// of wall time. The mixer hears at once when no device pulls it, so the frame clock falls back to
// the wall clock and the run goes on in silence; when a device opens again the song is heard and
// the clock locks to it. A failure is logged once, as is the sound coming back; while there is no
// device the window says so in the engine's notices.
#include <functional>
#include <memory>

#include "backends/sdl/AudioOutput.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Notices.h"
#include "engine/core/Result.h"

namespace quartet::sdl {

class AudioConnection {
public:
    /// Wall seconds between attempts to open a device while there is none.
    static constexpr double RETRY_SECONDS = 3;

    /// Opens a device that pulls the mixer (the SDL device in the program, others in tests).
    using Opener = std::function<engine::Result<std::unique_ptr<AudioOutput>>()>;

    /// What the window says while no device plays.
    static constexpr const char* NO_SOUND_NOTICE = "No sound device: playing in silence";

    /// A connection that opens devices with the opener and reports to the log and the notices.
    AudioConnection(engine::AudioMixer& mixer, engine::Log& log, engine::Notices& notices, Opener open,
                    double retrySeconds = RETRY_SECONDS);

    /// Opens the first device; a failure is logged as a warning and the game plays without sound.
    void connect();
    /// Once a frame, with the wall seconds it lasted: lets a lost device go and tries again when due.
    void update(double wallSeconds);
    /// True while a device is open.
    bool connected() const { return device_ != nullptr; }

private:
    engine::Result<void> openDevice();

    engine::AudioMixer& mixer_;
    engine::Log& log_;
    engine::Notices& notices_;
    Opener open_;
    double retrySeconds_;
    std::unique_ptr<AudioOutput> device_;
    double sinceAttempt_ = 0;  // wall seconds since the last attempt to open a device
};

}  // namespace quartet::sdl
