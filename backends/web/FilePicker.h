#pragma once
// The browser's file picker: a file input the page opens, whose chosen file is copied into a
// folder of the page's memory and handed to the engine's input as a dropped file, as a file
// dropped on the desktop's window is. The browser opens a picker only soon after a press; the game
// asks in the frame that handles the press, well within that.
#include <string>

namespace quartet::web {

class FilePicker {
public:
    /// Where chosen files are copied, in the page's memory (it lasts as long as the page).
    static constexpr const char* FOLDER = "/quartet/picked";

    /// Opens the picker for files of the types given (an accept list such as ".ogg,audio/ogg");
    /// false when the page has no document to open it in.
    static bool open(const std::string& types);
};

}  // namespace quartet::web
