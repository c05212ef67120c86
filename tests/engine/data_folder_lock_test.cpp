#include "engine/platform/data_folder_lock.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

#include "tests/support/fixture_world.h"
#include "tests/support/small_disk.h"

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

// Anything at the lock's name that cannot be locked keeps the game out: it
// might be how another game holds the folder.
TEST(DataFolderLockTest, WhatIsNotALockableRegularFileFailsClosed) {
    const std::pair<const char*, void (*)(const std::filesystem::path&)> cases[] = {
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
        {"a FIFO", [](const std::filesystem::path& p) { ::mkfifo(p.c_str(), 0644); }},
        {"a link",
         [](const std::filesystem::path& p) {
             std::filesystem::create_symlink(p.parent_path() / "elsewhere", p);
         }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        testing_support::FixtureWorld w;
        make(w.dataFolder() / ".lock");
        engine::DataFolderLock lock(w.dataFolder().string());
        EXPECT_EQ(lock.state(), State::Refused);
        EXPECT_NE(lock.reason().find(w.dataFolder().string()), std::string::npos) << lock.reason();
        EXPECT_FALSE(std::filesystem::exists(w.dataFolder() / "elsewhere"));
    }
}

TEST(DataFolderLockTest, AFolderWhereNoLockCanBeMadeLetsTheGameGoOn) {
    testing_support::SmallDisk disk;
    if (!disk.available()) GTEST_SKIP() << disk.reason();
    if (!disk.MakeReadOnly()) GTEST_SKIP() << "this machine does not remount a tmpfs read-only";
    engine::DataFolderLock lock(disk.path());
    EXPECT_EQ(lock.state(), State::Unavailable);
    EXPECT_NE(lock.reason().find("playing without a lock"), std::string::npos) << lock.reason();
}

}  // namespace
