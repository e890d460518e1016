#pragma once
// What the game asks of the application around it: frame rate, quit, screen time-out, the
// platform and the package identifier. The backend reads these and acts on them.
#include <string>

namespace quartet::engine {

/// Where the program runs; the game treats Android-only features by this.
enum class Platform { Desktop, Android, Headless };

class Application {
public:
    /// Frames per second the backend aims for; 0 means the backend's own default.
    int targetFrameRate() const { return targetFrameRate_; }
    /// Sets the frame rate to aim for; below 0 counts as 0.
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps < 0 ? 0 : fps; }

    /// Asks the backend to end the program after this frame.
    void quit() { quitRequested_ = true; }
    /// True once the game asked to quit.
    bool quitRequested() const { return quitRequested_; }

    /// Whether the screen may dim and lock while the game runs.
    bool screenMaySleep() const { return screenMaySleep_; }
    /// Lets the screen dim and lock, or keeps it awake.
    void setScreenMaySleep(bool maySleep) { screenMaySleep_ = maySleep; }

    /// The platform the program runs on.
    Platform platform() const { return platform_; }
    /// Sets the platform; the program does at start-up.
    void setPlatform(Platform platform) { platform_ = platform; }
    /// The package identifier the store knows the game by (a setting).
    const std::string& identifier() const { return identifier_; }
    /// Sets the package identifier; the program does from its configuration.
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }

private:
    int targetFrameRate_ = 0;
    bool quitRequested_ = false;
    bool screenMaySleep_ = true;
    Platform platform_ = Platform::Headless;
    std::string identifier_;
};

}  // namespace quartet::engine
