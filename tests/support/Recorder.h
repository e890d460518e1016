#pragma once
// A component that writes every lifecycle call it gets into a shared journal, as "name:call".
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace quartet::testing {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
public:
    Recorder(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }

    void note(const std::string& call) { journal_.push_back(name_ + ":" + call); }

private:
    Journal& journal_;
    std::string name_;
};

/// The journal's entries for one name, without the name.
inline std::vector<std::string> callsOf(const Journal& journal, const std::string& name) {
    std::vector<std::string> calls;
    for (const auto& entry : journal)
        if (entry.rfind(name + ":", 0) == 0) calls.push_back(entry.substr(name.size() + 1));
    return calls;
}

}  // namespace quartet::testing
