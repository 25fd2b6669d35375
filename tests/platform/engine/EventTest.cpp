/*
 * Pins down what an event does when its handler list changes in the middle of a call, and how
 * handlers added by id, by owner and name, or by object and method are told apart. The first test
 * builds a fresh three-handler event for each table row, lets the first handler make one change,
 * and compares the log of that call with the log of the next. The second test gives its handlers
 * different weights, so one total shows which of them ran.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Event.h"

namespace {

using engine::Event;

/// Three handlers a, b, c added in that order; `during` runs inside a's first call.
struct Calls {
    // Held by pointer so that a row can destroy the event from inside its own call; Run then finds
    // it null and returns an empty log.
    std::unique_ptr<Event<int>> event = std::make_unique<Event<int>>();
    std::string log;
    int a = 0;
    // Limits the change to a's first call. Without it the replacing row would swap B again during
    // the second call, and B2 would be missing from the log.
    bool acted = false;
    void (*during)(Calls&) = nullptr;

    void Handler(char name, int value) { log += name + std::to_string(value); }
    void C(int value) { Handler('c', value); }
    std::string Run(int value) {
        log.clear();
        if (event) event->Invoke(value);
        return log;
    }
};

struct Case {
    const char* name;
    void (*during)(Calls&);
    const char* first;   ///< who runs in the call that makes the change
    const char* second;  ///< who runs in the next call
};

TEST(EventTest, HandlersAddedOrRemovedDuringACallFollowOneRule) {
    const Case cases[] = {
        {"nothing changes", [](Calls&) {}, "a1b1c1", "a2b2c2"},
        {"a removes b, not yet called: b is not called", [](Calls& k) { k.event->Remove(&k.log, "b"); }, "a1c1", "a2c2"},
        {"a removes itself: the rest still run", [](Calls& k) { k.event->Remove(k.a); }, "a1b1c1", "b2c2"},
        {"a removes c, an object's method", [](Calls& k) { k.event->Remove(&k, &Calls::C); }, "a1b1", "a2b2"},
        {"a adds d: first called next time, last",
         [](Calls& k) { k.event->Add([&k](int v) { k.Handler('d', v); }); }, "a1b1c1", "a2b2c2d2"},
        {"a removes everyone", [](Calls& k) { k.event->Clear(); }, "a1", ""},
        {"a removes all of one owner's handlers", [](Calls& k) { k.event->RemoveAll(&k); }, "a1b1", "a2b2"},
        {"a replaces b's named handler by another: neither runs now",
         [](Calls& k) { k.event->Add(&k.log, "b", [&k](int v) { k.Handler('B', v); }); }, "a1c1", "a2c2B2"},
        {"a destroys the event: no one after a", [](Calls& k) { k.event.reset(); }, "a1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calls k;
        k.during = c.during;
        k.a = k.event->Add([&k](int v) {
            k.Handler('a', v);
            if (!k.acted) {
                k.acted = true;
                k.during(k);
            }
        });
        k.event->Add(&k.log, "b", [&k](int v) { k.Handler('b', v); });
        // c is owned by &k while b is owned by &k.log, which is why RemoveAll(&k) takes c alone
        // and leaves a1b1.
        k.event->Add(&k, &Calls::C);
        EXPECT_EQ(k.Run(1), c.first);
        EXPECT_EQ(k.Run(2), c.second);
    }
}

TEST(EventTest, EachWayOfAddingHasItsOwnRemovalAndAMethodIsNeverAddedTwice) {
    struct Listener {
        int heard = 0;
        void Hear() { ++heard; }
    } listener, other;
    Event<> event;
    const int id = event.Add([&] { listener.heard += 100; });
    event.Add(&listener, &Listener::Hear);
    event.Add(&listener, &Listener::Hear);
    event.Add(&other, &Listener::Hear);
    event.Add(&listener, "named", [&] { listener.heard += 10; });
    // The same owner and name replaces the earlier handler, so the total gains 1000 and never 10.
    event.Add(&listener, "named", [&] { listener.heard += 1000; });
    EXPECT_EQ(event.Count(), 4);
    EXPECT_TRUE(event.Contains(&listener, &Listener::Hear));
    event.Invoke();
    EXPECT_EQ(listener.heard, 100 + 1 + 1000);
    EXPECT_EQ(other.heard, 1);

    event.Remove(id);
    // The object is part of the key: this leaves listener's own Hear in place, which adds the 1 in
    // the next total.
    event.Remove(&other, &Listener::Hear);
    event.Invoke();
    EXPECT_EQ(listener.heard, 1101 + 1 + 1000);
    EXPECT_EQ(other.heard, 1);
    event.Remove(&listener, "named");
    event.Remove(&listener, &Listener::Hear);
    EXPECT_TRUE(event.Empty());
}

}  // namespace
