/*
 * Checks the order in which a queue of list indices hands them out: listing order, except that an
 * index asked for moves to the front and a taken one drops out.
 */
#include "game/menu/IconQueue.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using quartet::IconQueue;

namespace {

// Empties the queue: next() gives no value once nothing waits, which ends the loop.
std::vector<int> drain(IconQueue& queue) {
    std::vector<int> order;
    while (const std::optional<int> index = queue.next()) order.push_back(*index);
    return order;
}

TEST(IconQueue, HandsOutEveryIndexOnceInListingOrderWithTheLastAskedFirst) {
    struct Case {
        const char* name;
        std::vector<int> asked;  // before anything is handed out
        std::vector<int> taken;  // out of their turn, before anything is handed out
        std::vector<int> order;
    };
    // Each ask goes to the front, so asking 3 then 1 gives 1, 3; asking 3, 3, 1, 3 ends with 3 in
    // front of 1.
    const Case cases[] = {
        {"listing order", {}, {}, {0, 1, 2, 3, 4}},
        {"asked ahead, the last asked first", {3, 1}, {}, {1, 3, 0, 2, 4}},
        {"asked twice counts once", {3, 3, 1, 3}, {}, {3, 1, 0, 2, 4}},
        {"outside the list is ignored", {-1, 5, 2}, {}, {2, 0, 1, 3, 4}},
        {"taken ones are never handed out", {4}, {4, 0}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IconQueue queue;
        queue.reset(5);
        for (int index : c.asked) queue.askFirst(index);
        for (int index : c.taken) queue.take(index);
        EXPECT_EQ(queue.waiting(), 5 - c.taken.size());
        EXPECT_EQ(drain(queue), c.order);
        EXPECT_EQ(queue.waiting(), 0u);
    }
}

TEST(IconQueue, AnIndexAskedForAfterItWasHandedOutIsNotHandedOutAgain) {
    IconQueue queue;
    queue.reset(4);
    EXPECT_EQ(queue.next(), 0);
    queue.askFirst(0);
    queue.askFirst(3);
    // The ask for 0 has no effect, as it is already out; only 3 moves ahead.
    EXPECT_EQ(drain(queue), (std::vector<int>{3, 1, 2}));
    queue.reset(2);
    EXPECT_EQ(drain(queue), (std::vector<int>{0, 1})) << "a reset starts a new list";
}

}  // namespace
