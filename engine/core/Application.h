#pragma once
// What the game asks of the application around it: frame rate, quit, screen time-out, the
// platform and what it has, the back key handed on, and the package identifier. The backend reads
// these and acts on them.
#include <string>
#include <utility>

namespace quartet::engine {

/// Where the program runs; the game asks it what the platform has: a back key, a keyboard to play
/// with, vibration, a way to quit.
enum class Platform { Desktop, Android, Browser, Headless };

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
    /// Sets the platform, and what it has as such platforms have it: the desktop a keyboard, a
    /// phone vibration, a browser neither until its page tells; the program does at start-up.
    void setPlatform(Platform platform);

    /// Whether a keyboard plays the game (lane keys and shortcuts): the desktop's, or one a browser's page has.
    bool hasKeyboard() const { return keyboard_; }
    /// Says whether a keyboard plays the game; a browser's page does when it finds one.
    void setHasKeyboard(bool keyboard) { keyboard_ = keyboard; }
    /// Whether the device can vibrate at the game's asking.
    bool canVibrate() const { return vibration_; }
    /// Says whether the device can vibrate; a browser's page does.
    void setCanVibrate(bool vibrates) { vibration_ = vibrates; }

    /// Hands a back key the game has no use for to the platform: a browser goes back in its
    /// history, to the page before the game. Elsewhere nothing takes it.
    void passBack() { backPassed_ = true; }
    /// True once after passBack(), for the backend to act on.
    bool takePassedBack() { return std::exchange(backPassed_, false); }
    /// The package identifier the store knows the game by (a setting).
    const std::string& identifier() const { return identifier_; }
    /// Sets the package identifier; the program does from its configuration.
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }

private:
    int targetFrameRate_ = 0;
    bool quitRequested_ = false;
    bool screenMaySleep_ = true;
    Platform platform_ = Platform::Headless;
    bool keyboard_ = false;
    bool vibration_ = false;
    bool backPassed_ = false;
    std::string identifier_;
};

}  // namespace quartet::engine
