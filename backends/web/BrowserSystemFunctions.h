#pragma once
// The phone's system functions through the browser: sharing opens the share sheet where the
// browser has one (phones), else copies the text to the clipboard; an address opens in a new tab.
// Both follow the touch that asked for them, which the browser requires of them, as the file
// picker does.
#include "engine/services/SystemFunctions.h"

namespace quartet::web {

class BrowserSystemFunctions : public engine::SystemFunctions {
public:
    engine::ShareOutcome shareText(const std::string& title, const std::string& subject, const std::string& text) override;
    bool openUrl(const std::string& address) override;
    bool pickFile(const std::string& types) override;
};

}  // namespace quartet::web
