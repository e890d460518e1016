/*
 * Ties one count on the loading overlay to the lifetime of an object.
 */
#include "game/menu/OverlayHold.h"

#include <utility>

namespace quartet {

OverlayHold::OverlayHold() {
    if (!Loading::instance) return;
    loading_ = engine::ComponentRef<Loading>(*Loading::instance);
    loading_->Load(1);
}

OverlayHold::~OverlayHold() { release(); }

OverlayHold::OverlayHold(OverlayHold&& other) noexcept : loading_(std::exchange(other.loading_, {})) {}

void OverlayHold::release() {
    // The reference is emptied before the count drops, so a second release, or the destructor
    // after one, finds null and lowers nothing.
    if (Loading* loading = std::exchange(loading_, {}).get()) loading->Load(-1);
}

}  // namespace quartet
