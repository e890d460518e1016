#pragma once
// The menu's loading overlay, shown while any wait is under way (a count of waits), and a toast
// that shows a text for one second, or a notice for as long as a sentence takes to read. The
// toast takes no presses, so the list under it stays usable.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace quartet {

class Loading : public engine::Component {
public:
    static inline Loading* instance = nullptr;  // the last one created

    engine::ObjectRef loadingPanel;  // the overlay
    engine::ObjectRef popup;         // the toast; child 0 carries its text
    engine::ComponentRef<engine::Text> loadingText;  // scene: the overlay's words
    int loadCount = 0;

    void awake() override;

    /// Raises (+1) or lowers (-1) the count of waits; the overlay shows while it is above 0.
    void Load(int load);
    /// Says on the overlay what it waits for, until the overlay goes.
    void Tell(const std::string& text);
    /// Shows a text in the toast for one second.
    void Pop(int load, const std::string& text);
    /// Shows a sentence in the toast for NOTICE_SECONDS, in place of an earlier notice.
    void Notify(const std::string& text);

    static constexpr double NOTICE_SECONDS = 5;

private:
    void showToast(const std::string& text);
    engine::Routine hideToast(double seconds);

    engine::RoutineHandle notice_;  // the routine that hides the notice shown last

    std::string idleText_;  // the scene's words, said again once the overlay goes
};

}  // namespace quartet
