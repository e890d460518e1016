#pragma once
// The menu's loading overlay, shown while any wait is under way (a count of waits), and a toast
// that shows a text for one second.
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

private:
    engine::Routine hideToast();

    std::string idleText_;  // the scene's words, said again once the overlay goes
};

}  // namespace quartet
