/*
 * Subscribes member functions and callbacks to events, invokes them and compares the order of
 * calls with an expected list. The listeners append their names to one shared list, so order,
 * omissions and repeats are all visible in it. Destroying an owner is followed by one engine frame
 * before the event is invoked again, and the entries of that owner must then stay silent without
 * having been removed by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

using namespace quartet::engine;

namespace {
class Listener : public Component {
public:
    // Not owned, and null until the fixture's listener() sets it, so listeners must be made
    // through that function before their methods are called.
    std::vector<std::string>* calls = nullptr;
    std::string name;
    void first() { calls->push_back(name + ".first"); }
    void second() { calls->push_back(name + ".second"); }
    void withValue(int v) { calls->push_back(name + "=" + std::to_string(v)); }
};

// An engine with a scene, and listeners that write their calls to one list.
struct EventTest : ::testing::Test {
    std::vector<std::string> calls;  // outlives the engine and its listeners
    Engine engine;

    EventTest() {
        engine.scenes().registerScene("Main", [](Scene&) {});
        engine.scenes().loadScene("Main");
        engine.settle();
    }

    Listener& listener(const std::string& name) {
        auto& l = engine.createObject(name).addComponent<Listener>();
        l.calls = &calls;
        l.name = name;
        return l;
    }
};
}  // namespace

TEST_F(EventTest, InvokesInOrderRemovesTheLastEqualEntryAndSkipsDestroyedOwners) {
    auto& a = listener("a");
    auto& b = listener("b");

    Event<> event;
    event.invoke();  // an empty list does nothing
    event.add(&a, &Listener::first);
    event.add(&b, &Listener::first);
    event.add(&a, &Listener::second);
    event.add(&a, &Listener::first);
    // The list is a.first, b.first, a.second, a.first; the fourth entry goes, so a.first is still
    // called first.
    event.remove(&a, &Listener::first);
    event.remove(&b, &Listener::second);  // no equal entry: nothing happens
    event.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.first", "b.first", "a.second"}));

    calls.clear();
    engine.destroy(b.gameObject());
    // The frame lets the destruction take place; the event still holds b's entry when it is
    // invoked next.
    engine.runFrame(1.0 / 60);
    event.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.first", "a.second"}));

    calls.clear();
    Event<int> withArgument;
    withArgument.add(&a, &Listener::withValue);
    withArgument.invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a=3"}));
}

TEST_F(EventTest, ACallbackBoundToAnOwnerLivesAsLongAsItAndIsNeverRemovedByEquality) {
    auto& a = listener("a");
    Event<> event;
    // The owner serves only to limit the callback's life, since the lambda itself does not use it.
    event.add(&a, std::function<void()>([&] { calls.push_back("lambda"); }));
    event.add(&a, &Listener::first);
    event.remove(&a, &Listener::first);
    // The first removal took the member entry, so this one finds nothing equal and must leave the
    // lambda in place.
    event.remove(&a, &Listener::first);  // the callback is not an equal entry of any operation
    event.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"lambda"}));
    engine.destroy(a.gameObject());
    engine.runFrame(1.0 / 60);
    calls.clear();
    event.invoke();
    EXPECT_TRUE(calls.empty()) << "its owner is gone";
}

TEST_F(EventTest, RemoveFindsTheLastEqualEntryWhereverItStands) {
    auto& a = listener("a");
    auto& b = listener("b");
    Event<> event;
    event.add(&a, &Listener::first);
    event.add(&b, &Listener::first);
    event.add(&a, &Listener::first);
    event.add(&b, &Listener::second);
    event.remove(&a, &Listener::first);  // the third entry: neither the first equal one nor the last
    event.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.first", "b.first", "b.second"}));
}
