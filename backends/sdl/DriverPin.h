#pragma once
// Under the address sanitizer, keeps the system's OpenGL driver loaded for the whole run. The
// driver keeps some allocations for the life of the process; once SDL unloads it, the leak
// checker finds them with no library to name and cannot tell them from ours. Kept loaded, they
// carry the driver's name, which tests/lsan.supp suppresses. Elsewhere it does nothing.
namespace quartet::sdl {

class DriverPin {
public:
    /// Loads the driver's libraries once, never to be unloaded; missing ones are skipped.
    static void keepLoaded();
};

}  // namespace quartet::sdl
