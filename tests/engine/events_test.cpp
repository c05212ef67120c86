#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/event.h"

using testing::ElementsAre;

namespace {

struct Listener {
    std::vector<std::string>* journal;
    std::string name;
    void OnValue(int v) { journal->push_back(name + std::to_string(v)); }
};

TEST(Event, WiredListenersRunFirstThenCodeListenersInOrder) {
    std::vector<std::string> j;
    Listener a{&j, "a"}, b{&j, "b"}, wired{&j, "w"};
    engine::Event<int> e;
    e.Add(&a, &Listener::OnValue);
    e.Add(&b, &Listener::OnValue);
    e.AddWired(&wired, &Listener::OnValue);
    e.Raise(1);
    EXPECT_THAT(j, ElementsAre("w1", "a1", "b1"));
}

TEST(Event, PairAddedTwiceRunsTwiceAndRemoveTakesTheLastOccurrence) {
    std::vector<std::string> j;
    Listener a{&j, "a"}, b{&j, "b"};
    engine::Event<int> e;
    e.Add(&a, &Listener::OnValue);
    e.Add(&b, &Listener::OnValue);
    e.Add(&a, &Listener::OnValue);
    e.Raise(1);
    e.Remove(&a, &Listener::OnValue);
    e.Raise(2);
    e.Remove(&b, &Listener::OnValue);
    e.Remove(&b, &Listener::OnValue);  // not there any more: nothing happens
    e.Raise(3);
    EXPECT_THAT(j, ElementsAre("a1", "b1", "a1", "a2", "b2", "a3"));
}

TEST(Event, RaiseUsesTheListAsItStoodWhenItBegan) {
    std::vector<std::string> j;
    engine::Event<int> e;
    std::uint64_t second = 0;
    e.Add([&](int v) {
        j.push_back("first" + std::to_string(v));
        e.Remove(second);                                                // still runs this time
        e.Add([&](int x) { j.push_back("late" + std::to_string(x)); });  // runs next time
    });
    second = e.Add([&](int v) { j.push_back("second" + std::to_string(v)); });
    e.Raise(1);
    EXPECT_THAT(j, ElementsAre("first1", "second1"));
    j.clear();
    e.Raise(2);
    EXPECT_THAT(j, ElementsAre("first2", "late2"));
}

TEST(Event, ListenersMayRaiseReentrantly) {
    std::vector<std::string> j;
    engine::Event<int> e;
    e.Add([&](int v) {
        j.push_back("in" + std::to_string(v));
        if (v == 1) e.Raise(2);
    });
    e.Add([&](int v) { j.push_back("after" + std::to_string(v)); });
    e.Raise(1);
    EXPECT_THAT(j, ElementsAre("in1", "in2", "after2", "after1"));
}

}  // namespace
