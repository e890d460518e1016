#pragma once
// One wait under the loading overlay: raises the overlay's count when made and lowers it when it
// ends, however the routine that holds it ends (finished, failed or stopped with its component),
// so no failure leaves the overlay up. Moved, the wait goes with it; a wait without an overlay
// holds nothing.
#include "engine/core/Component.h"
#include "game/menu/Loading.h"

namespace quartet {

class OverlayHold {
public:
    /// Raises the overlay, when there is one.
    OverlayHold();
    /// Lowers it, unless the wait was moved on.
    ~OverlayHold();
    OverlayHold(OverlayHold&& other) noexcept;
    OverlayHold& operator=(OverlayHold&&) = delete;
    OverlayHold(const OverlayHold&) = delete;

    /// Lowers the overlay now; the end of the hold then lowers nothing.
    void release();

private:
    engine::ComponentRef<Loading> loading_;
};

}  // namespace quartet
