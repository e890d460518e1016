/*
 * Runs coroutines on a component and checks in which frame each wait resumes and what ends a
 * routine early. Stepper supplies the routines, which note their progress in steps, and the
 * fixture creates one on an object in an empty scene. startRoutine runs a body up to its first
 * wait, and driver.run then advances frames of a sixtieth of a second that resume it. The last two
 * tests await a Task completed from outside, once by way of another thread and once after the
 * component is gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "backends/headless/HeadlessDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/Task.h"

using namespace quartet::engine;
using quartet::headless::HeadlessDriver;
using Steps = std::vector<std::string>;

namespace {

class Stepper : public Component {
public:
    Steps steps;

    Routine waitsScaled(double seconds) {
        steps.push_back("begin");
        co_await wait(seconds);
        steps.push_back("after wait");
    }
    Routine countsFrames() {
        // Has no end of its own, so it runs until it is stopped or its object is hidden.
        for (int i = 1;; ++i) {
            steps.push_back("frame " + std::to_string(i));
            co_await nextFrame();
        }
    }
    // Writes to a list shared with update instead of steps, so that the order of the two can be
    // compared.
    Routine waitsEndOfFrame(std::vector<std::string>* journal) {
        co_await endOfFrame();
        journal->push_back("end of frame");
    }
    Routine waitsRealtime(double seconds) {
        co_await waitRealtime(seconds);
        steps.push_back("real time passed");
    }
    Routine awaits(Task<int> task) {
        const int value = co_await std::move(task);
        steps.push_back("got " + std::to_string(value));
    }
    // A task that awaits another task, so completing the inner one has to pass through two
    // coroutines before awaits sees the value.
    Task<int> doubles(Task<int> input) { co_return 2 * co_await std::move(input); }
    // Stops itself a frame after it began, by its own handle or by stopping all of its component's.
    Routine stopsItself(bool byHandle) {
        co_await nextFrame();
        steps.push_back("stopping");
        // self is assigned only after startRoutine returns; the wait above makes sure that has
        // happened. Stopping does not cut the body off on the spot, it ends at its next wait, so
        // "went on" must never appear.
        if (byHandle) stopRoutine(self);
        else stopAllRoutines();
        co_await nextFrame();
        steps.push_back("went on");
    }
    void update() override {
        if (order) order->push_back("update");
        // Takes the function out before calling it, so it runs in one update only and may set a
        // new one for the next.
        if (duringUpdate) std::exchange(duringUpdate, {})(*this);
    }
    std::vector<std::string>* order = nullptr;
    std::function<void(Stepper&)> duringUpdate;  // run once, in the next frame's update
    RoutineHandle self;
};

struct RoutineTest : ::testing::Test {
    Engine engine;
    HeadlessDriver driver{engine};
    Stepper* stepper = nullptr;

    void SetUp() override {
        engine.scenes().registerScene("Main", [](Scene&) {});
        driver.loadScene("Main");
        stepper = &engine.createObject("stepper").addComponent<Stepper>();
    }
};

}  // namespace

TEST_F(RoutineTest, StartRunsTheBodyAtOnceUpToTheFirstWait) {
    stepper->startRoutine(stepper->waitsScaled(0.2));
    EXPECT_EQ(stepper->steps, (Steps{"begin"}));
}

TEST_F(RoutineTest, TwelveSixtiethsMakePointTwoSeconds) {
    stepper->startRoutine(stepper->waitsScaled(0.2));
    // 0.2 s is twelve frames of 1/60 s. After eleven the routine still waits, and the twelfth must
    // be enough in spite of rounding in the sum.
    driver.run(11);
    EXPECT_EQ(stepper->steps.size(), 1u);
    driver.run(1);
    EXPECT_EQ(stepper->steps, (Steps{"begin", "after wait"}));
}

TEST_F(RoutineTest, ScaledWaitsFreezeWhileTimeScaleIsZeroAndRealtimeWaitsRun) {
    stepper->startRoutine(stepper->waitsScaled(0.1));
    stepper->startRoutine(stepper->waitsRealtime(0.1));
    engine.time().setTimeScale(0);
    // A whole second of real time passes while scaled time stands still, so just the real-time
    // wait of 0.1 s ends.
    driver.run(60);
    EXPECT_EQ(stepper->steps, (Steps{"begin", "real time passed"}));
    engine.time().setTimeScale(1);
    // Six frames of 1/60 s make up the 0.1 s, none of which was used up during the freeze.
    driver.run(6);
    EXPECT_EQ(stepper->steps.back(), "after wait");
}

TEST_F(RoutineTest, RoutineEndsWhenItsObjectIsHiddenAndDoesNotComeBack) {
    stepper->startRoutine(stepper->countsFrames());
    // "frame 1" was noted by startRoutine itself, so two frames bring the count to 3. Hiding the
    // object ends the routine for good, and the three frames after it add nothing.
    driver.run(2);
    stepper->gameObject().setActive(false);
    stepper->gameObject().setActive(true);
    driver.run(3);
    EXPECT_EQ(stepper->steps, (Steps{"frame 1", "frame 2", "frame 3"}));
}

TEST_F(RoutineTest, StopByHandleAndStopAll) {
    RoutineHandle counting = stepper->startRoutine(stepper->countsFrames());
    stepper->startRoutine(stepper->waitsScaled(0.05));
    EXPECT_TRUE(counting.running());
    // Stops one routine and leaves the other waiting; stopAllRoutines then ends that one, so
    // "after wait" never comes.
    stepper->stopRoutine(counting);
    EXPECT_FALSE(counting.running());
    stepper->stopAllRoutines();
    driver.run(10);
    EXPECT_EQ(stepper->steps, (Steps{"frame 1", "begin"}));
}

TEST_F(RoutineTest, AWaitBegunInAnUpdateNeverResumesInThatFrame) {
    struct Case {
        const char* name;
        std::function<Routine(Stepper&)> routine;
        // Steps noted before the first wait: waitsRealtime notes nothing until it resumes, the
        // other two note one step.
        std::size_t stepsBeforeTheWait;
    };
    const Case cases[] = {
        {"no scaled time", [](Stepper& s) { return s.waitsScaled(0); }, 1},
        {"no real time", [](Stepper& s) { return s.waitsRealtime(0); }, 0},
        {"the next frame", [](Stepper& s) { return s.countsFrames(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the routine of the case before, as countsFrames would otherwise go on adding steps.
        stepper->stopAllRoutines();
        stepper->steps.clear();
        // Starting from inside update matters: waits are resumed later in that same frame, and one
        // of zero length would count as over at once if it were not held back.
        stepper->duringUpdate = [&](Stepper& s) { s.startRoutine(c.routine(s)); };
        driver.run(1);
        EXPECT_EQ(stepper->steps.size(), c.stepsBeforeTheWait) << "only the part before the wait ran in the frame it began";
        driver.run(1);
        EXPECT_EQ(stepper->steps.size(), c.stepsBeforeTheWait + 1) << "the rest runs in the next frame";
    }
}

TEST_F(RoutineTest, ARoutineThatStopsItselfStops) {
    for (const bool byHandle : {true, false}) {
        SCOPED_TRACE(byHandle ? "by its handle" : "by stopping all");
        stepper->steps.clear();
        stepper->self = stepper->startRoutine(stepper->stopsItself(byHandle));
        // More frames than the routine needs, to give a stop that failed time to show up as "went
        // on".
        driver.run(5);
        EXPECT_EQ(stepper->steps, (Steps{"stopping"}));
        EXPECT_FALSE(stepper->self.running());
    }
}

TEST_F(RoutineTest, EndOfFrameComesAfterUpdateAndWaitsCome) {
    Steps order;
    stepper->order = &order;
    // This frame has no routine and adds the first "update"; the next adds the second, and "end of
    // frame" must follow it.
    driver.run(1);
    stepper->startRoutine(stepper->waitsEndOfFrame(&order));
    driver.run(1);
    EXPECT_EQ(order, (Steps{"update", "update", "end of frame"}));
}

TEST_F(RoutineTest, OperationContinuationsRunOnTheMainThreadInTheFrame) {
    TaskSource<int> source;
    stepper->startRoutine(stepper->awaits(stepper->doubles(source.task())));
    std::thread worker([&] { engine.scheduler().post([&] { source.complete(21, engine.scheduler()); }); });
    // Joining first means the work has surely been posted, so empty steps show that it waits for
    // the main thread and not that the worker was slow.
    worker.join();
    EXPECT_TRUE(stepper->steps.empty()) << "posted work waits for the main thread";
    // One frame runs the posted work, completes the source with 21, lets doubles return 42 and
    // resumes awaits with it.
    driver.run(1);
    EXPECT_EQ(stepper->steps, (Steps{"got 42"}));
}

TEST_F(RoutineTest, OperationNeverResumesIntoADestroyedComponent) {
    TaskSource<int> source;
    Task<int> doubled = stepper->doubles(source.task());
    engine.destroy(stepper->gameObject());
    driver.run(1);
    // The value arrives after the component is gone. doubles is a member coroutine, and resuming
    // it would run on a destroyed object, so doubled stays unfinished for good.
    source.complete(1, engine.scheduler());
    driver.run(1);
    EXPECT_FALSE(doubled.done());
}
