/*
 * In an address-sanitizer build, a static initializer opens each listed library on the first call
 * only and keeps no handle to close; otherwise keepLoaded has no effect.
 */
#include "backends/sdl/DriverPin.h"

#include <dlfcn.h>

#include <initializer_list>

namespace quartet::sdl {

void DriverPin::keepLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    static const bool pinned = [] {
        for (const char* library : {"libEGL.so.1", "libEGL_mesa.so.0", "libGL.so.1", "libGLX_mesa.so.0",
                                    "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(library, RTLD_NOW | RTLD_NODELETE);
        return true;
    }();
    (void)pinned;
#endif
}

}  // namespace quartet::sdl
