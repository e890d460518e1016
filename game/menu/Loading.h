#pragma once
// The menu's loading overlay, shown while any wait is under way (a count of waits), and a toast
// that shows a text for one second.
#include <string>

#include "engine/core/Component.h"

namespace quartet {

class Loading : public engine::Component {
public:
    static inline Loading* instance = nullptr;  // the last one created

    engine::ObjectRef loadingPanel;  // the overlay
    engine::ObjectRef popup;         // the toast; child 0 carries its text
    int loadCount = 0;

    void awake() override;

    /// Raises (+1) or lowers (-1) the count of waits; the overlay shows while it is above 0.
    void Load(int load);
    /// Shows a text in the toast for one second.
    void Pop(int load, const std::string& text);

private:
    engine::Routine hideToast();
};

}  // namespace quartet
