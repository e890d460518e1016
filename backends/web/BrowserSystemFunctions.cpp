/*
 * Hands the engine's requests to the page's script and turns its number answers into results.
 * Sharing tries the share sheet, then the clipboard, and is Unavailable when the browser has
 * neither.
 */
#include "backends/web/BrowserSystemFunctions.h"

#include <emscripten.h>

#include "backends/web/FilePicker.h"

namespace quartet::web {

namespace {

// Answers of the page's share, as numbers.
constexpr int SHEET_OPENED = 1;
// These must match the numbers pageShare returns, which are written out there.
constexpr int COPIED = 2;

EM_JS(int, pageShare, (const char* titleText, const char* bodyText), {
    const title = UTF8ToString(titleText);
    const text = UTF8ToString(bodyText);
    if (navigator.share) {
        // The promise settles after the return, so the answer says only that the sheet was asked
        // for; a share the player cancels rejects, and the empty catch swallows that.
        navigator.share({title : title, text : text}).catch(function(){});
        return 1;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(text).catch(function(){});
        return 2;
    }
    return 0;
});

// Opened without "noopener", which would make window.open answer nothing; the new tab is cut loose after.
EM_JS(int, pageOpen, (const char* addressText), {
    const opened = window.open(UTF8ToString(addressText), "_blank");
    if (!opened) return 0;
    opened.opener = null;
    return 1;
});

}  // namespace

engine::ShareOutcome BrowserSystemFunctions::shareText(const std::string& title, const std::string&, const std::string& text) {
    const int outcome = pageShare(title.c_str(), text.c_str());
    if (outcome == SHEET_OPENED) return engine::ShareOutcome::SheetOpened;
    if (outcome == COPIED) return engine::ShareOutcome::CopiedToClipboard;
    return engine::ShareOutcome::Unavailable;
}

bool BrowserSystemFunctions::openUrl(const std::string& address) { return pageOpen(address.c_str()) != 0; }

bool BrowserSystemFunctions::pickFile(const std::string& types) { return FilePicker::open(types); }

}  // namespace quartet::web
