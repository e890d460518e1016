#pragma once
// The menu's message panel: says in plain words why the songs could not be brought in, with a
// Retry button that asks the data manager for the catalogue again and a Close button that leaves
// the menu as it is. That the game plays from what it kept is a notice (Loading), not this panel.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace quartet {

class MessagePanel : public engine::Component {
public:
    static inline MessagePanel* instance = nullptr;  // the menu's one panel

    engine::ObjectRef panel;                         // scene: the panel, hidden until a message comes
    engine::ComponentRef<engine::Text> messageText;  // scene: where the message goes

    void awake() override;

    /// Shows the panel with the message.
    void Show(const std::string& message);
    /// Hides the panel and downloads the catalogue again.
    void Retry();
    /// Hides the panel.
    void Close();
};

}  // namespace quartet
