#pragma once
// Starts the analytics service: checks its dependencies once before the first frame and reports
// the login event when the service is available. The first one created lives across scene loads.
#include "engine/core/Component.h"

namespace quartet {

class FirebaseManager : public engine::Component {
public:
    static inline FirebaseManager* instance = nullptr;  // the one starter

    void awake() override;
    void start() override;
};

}  // namespace quartet
