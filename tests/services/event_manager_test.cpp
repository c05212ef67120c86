#include "game/services/event_manager.h"

#include <gtest/gtest.h>

#include "game/services/recording_progression_events.h"
#include "tests/support/fixture_world.h"

namespace {

using Type = EventManager::ProgressionTypes;

TEST(EventManagerTest, ForwardsEachEventToEveryServiceInOrder) {
    RecordingProgressionEvents first, second;
    testing_support::FixtureWorld w;
    auto* manager = w.world.CreateObject("events").AddComponent<EventManager>();
    manager->Services = {&first, &second};

    manager->SendProgressionEvent(Type::START, 12);
    manager->SendProgressionEvent(Type::FAIL, -1);

    const std::vector<RecordingProgressionEvents::Record> expected = {{Type::START, 12},
                                                                      {Type::FAIL, -1}};
    EXPECT_EQ(first.records, expected);
    EXPECT_EQ(second.records, expected);
    EXPECT_EQ(first.Count(Type::FAIL), 1);
}

TEST(EventManagerTest, WithoutServicesNothingHappens) {
    testing_support::FixtureWorld w;
    auto* manager = w.world.CreateObject("events").AddComponent<EventManager>();
    manager->SendProgressionEvent(Type::COMPLETE, 3);
    EXPECT_TRUE(w.log.lines().empty());
}

TEST(EventManagerTest, InstanceIsTheLastCreatedAndReadsAsNoneOnceDestroyed) {
    testing_support::FixtureWorld w;
    w.world.CreateObject("a").AddComponent<EventManager>();
    auto& b = w.world.CreateObject("b");
    auto* second = b.AddComponent<EventManager>();
    EXPECT_EQ(EventManager::Instance.Get(), second);
    w.world.Destroy(b);
    w.Frame();
    EXPECT_FALSE(EventManager::Instance);
}

TEST(EventManagerTest, ProgressionNameCarriesTheLevelNumberWithItsSign) {
    EXPECT_EQ(ProgressionName(7), "Level 7");
    EXPECT_EQ(ProgressionName(-1), "Level -1");
    EXPECT_EQ(static_cast<int>(Type::UNDIFINED), 0);
    EXPECT_EQ(static_cast<int>(Type::FAIL), 3);
}

}  // namespace
