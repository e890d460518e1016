#pragma once
// The phone's system functions the game uses: the share sheet, opening an address and a file
// picker. The desktop shares through the clipboard and takes files dropped on its window instead
// of picking them; the local front only remembers what was asked.
#include <string>
#include <vector>

namespace quartet::engine {

/// What became of a share.
enum class ShareOutcome { SheetOpened, CopiedToClipboard, Unavailable };

class SystemFunctions {
public:
    /// Fronts are owned and released through this interface.
    virtual ~SystemFunctions() = default;
    /// Offers a text to other applications, under a title for the chooser.
    virtual ShareOutcome shareText(const std::string& title, const std::string& subject, const std::string& text) = 0;
    /// Opens an address with the system's handler for links; false when none took it.
    virtual bool openUrl(const std::string& address) = 0;
    /// Opens the system's file picker for files of the types given (an input's accept list,
    /// ".ogg,audio/ogg"); a chosen file arrives as a dropped file. False where there is no picker.
    virtual bool pickFile(const std::string& /*types*/) { return false; }
};

/// Shares and opens nothing; keeps what was asked, for tests and headless runs.
class RecordingSystemFunctions : public SystemFunctions {
public:
    ShareOutcome shareText(const std::string&, const std::string&, const std::string& text) override {
        shared_.push_back(text);
        return ShareOutcome::Unavailable;
    }
    bool openUrl(const std::string& address) override {
        opened_.push_back(address);
        return false;
    }
    bool pickFile(const std::string& types) override {
        picked_.push_back(types);
        return false;
    }
    /// The texts offered so far, in order.
    const std::vector<std::string>& shared() const { return shared_; }
    /// The addresses asked for so far, in order.
    const std::vector<std::string>& opened() const { return opened_; }
    /// The file types a picker was asked for so far, in order.
    const std::vector<std::string>& picked() const { return picked_; }

private:
    std::vector<std::string> shared_;
    std::vector<std::string> opened_;
    std::vector<std::string> picked_;
};

}  // namespace quartet::engine
