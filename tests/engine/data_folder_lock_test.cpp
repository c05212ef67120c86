#include "engine/platform/data_folder_lock.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/fixture_world.h"

namespace {

using State = engine::DataFolderLock::State;

// Locks are per open file, so a second holder in this process stands in for
// a second game.
TEST(DataFolderLockTest, OneHolderAtATimeAndFreeAgainOnceReleased) {
    testing_support::FixtureWorld w;
    const std::string folder = w.dataFolder().string();
    {
        engine::DataFolderLock first(folder);
        ASSERT_EQ(first.state(), State::Held) << first.reason();
        engine::DataFolderLock second(folder);
        EXPECT_EQ(second.state(), State::HeldElsewhere);
        EXPECT_NE(second.reason().find(folder), std::string::npos) << second.reason();
    }
    engine::DataFolderLock later(folder);
    EXPECT_EQ(later.state(), State::Held);
}

TEST(DataFolderLockTest, AFolderThatCannotHoldALockLetsTheGameGoOn) {
    testing_support::FixtureWorld w;
    // A directory where the lock file would be: it cannot be opened for writing.
    std::filesystem::create_directory(w.dataFolder() / ".lock");
    engine::DataFolderLock lock(w.dataFolder().string());
    EXPECT_EQ(lock.state(), State::Unavailable);
    EXPECT_NE(lock.reason().find("playing without a lock"), std::string::npos) << lock.reason();
}

}  // namespace
