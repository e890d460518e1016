#pragma once
// The desktop's system functions: a share puts the text on the clipboard; links open in the
// system's browser.
#include "engine/services/SystemFunctions.h"

namespace quartet::sdl {

class DesktopSystemFunctions : public engine::SystemFunctions {
public:
    engine::ShareOutcome shareText(const std::string& title, const std::string& subject, const std::string& text) override;
    bool openUrl(const std::string& address) override;
};

}  // namespace quartet::sdl
