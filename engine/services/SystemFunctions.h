#pragma once
// The phone's system functions the game uses: the share sheet and opening an address. The
// desktop shares through the clipboard; the local front only remembers what was asked.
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
    /// The texts offered so far, in order.
    const std::vector<std::string>& shared() const { return shared_; }
    /// The addresses asked for so far, in order.
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> shared_;
    std::vector<std::string> opened_;
};

}  // namespace quartet::engine
