// One frame of the engine loop with many active objects, each with one updating component.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

namespace {

using namespace quartet::engine;

class Spinner : public Component {
public:
    void update() override { transform().setLocalRotation(transform().localRotation() + time().deltaTime()); }
};

void BM_EngineFrame(benchmark::State& state) {
    Engine engine;
    engine.scenes().registerScene("Bench", [&](Scene&) {
        for (int i = 0; i < state.range(0); ++i) engine.createObject("object").addComponent<Spinner>();
    });
    engine.scenes().loadScene("Bench");
    engine.settle();
    engine.runFrame(1.0 / 60);
    for (auto _ : state) engine.runFrame(1.0 / 60);
    state.counters["objects"] = static_cast<double>(state.range(0));
}

}  // namespace

BENCHMARK(BM_EngineFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);
