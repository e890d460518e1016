#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

using namespace quartet::engine;

namespace {
class Listener : public Component {
public:
    std::vector<std::string>* calls = nullptr;
    std::string name;
    void first() { calls->push_back(name + ".first"); }
    void second() { calls->push_back(name + ".second"); }
    void withValue(int v) { calls->push_back(name + "=" + std::to_string(v)); }
};
}  // namespace

TEST(Event, InvokesInOrderRemovesTheLastEqualEntryAndSkipsDestroyedOwners) {
    Engine engine;
    engine.scenes().registerScene("Main", [](Scene&) {});
    engine.scenes().loadScene("Main");
    engine.settle();
    std::vector<std::string> calls;
    auto& a = engine.createObject("a").addComponent<Listener>();
    auto& b = engine.createObject("b").addComponent<Listener>();
    a.calls = b.calls = &calls;
    a.name = "a";
    b.name = "b";

    Event<> event;
    event.invoke();  // an empty list does nothing
    event.add(&a, &Listener::first);
    event.add(&b, &Listener::first);
    event.add(&a, &Listener::second);
    event.add(&a, &Listener::first);
    event.remove(&a, &Listener::first);
    event.remove(&b, &Listener::second);  // no equal entry: nothing happens
    event.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.first", "b.first", "a.second"}));

    calls.clear();
    engine.destroy(b.gameObject());
    engine.runFrame(1.0 / 60);
    event.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.first", "a.second"}));

    calls.clear();
    Event<int> withArgument;
    withArgument.add(&a, &Listener::withValue);
    withArgument.invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a=3"}));
}

TEST(Event, ACallbackBoundToAnOwnerLivesAsLongAsItAndIsNeverRemovedByEquality) {
    Engine engine;
    engine.scenes().registerScene("Main", [](Scene&) {});
    engine.scenes().loadScene("Main");
    engine.settle();
    std::vector<std::string> calls;
    auto& a = engine.createObject("a").addComponent<Listener>();
    a.calls = &calls;
    a.name = "a";
    Event<> event;
    event.add(&a, std::function<void()>([&] { calls.push_back("lambda"); }));
    event.add(&a, &Listener::first);
    event.remove(&a, &Listener::first);
    event.remove(&a, &Listener::first);  // the callback is not an equal entry of any operation
    event.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"lambda"}));
    engine.destroy(a.gameObject());
    engine.runFrame(1.0 / 60);
    calls.clear();
    event.invoke();
    EXPECT_TRUE(calls.empty()) << "its owner is gone";
}

TEST(Event, RemoveFindsTheLastEqualEntryWhereverItStands) {
    Engine engine;
    engine.scenes().registerScene("Main", [](Scene&) {});
    engine.scenes().loadScene("Main");
    engine.settle();
    std::vector<std::string> calls;
    auto& a = engine.createObject("a").addComponent<Listener>();
    auto& b = engine.createObject("b").addComponent<Listener>();
    a.calls = b.calls = &calls;
    a.name = "a";
    b.name = "b";
    Event<> event;
    event.add(&a, &Listener::first);
    event.add(&b, &Listener::first);
    event.add(&a, &Listener::first);
    event.add(&b, &Listener::second);
    event.remove(&a, &Listener::first);  // the third entry: neither the first equal one nor the last
    event.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.first", "b.first", "b.second"}));
}
