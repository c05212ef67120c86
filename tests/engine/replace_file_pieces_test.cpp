#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/file_read.h"
#include "engine/platform/file_write.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_folder.h"

// A gathered write is one replace: the pieces joined, or the old content.

namespace {

namespace fs = std::filesystem;

std::size_t EntriesIn(const std::string& folder) {
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
    return entries;
}

TEST(ReplaceFilePieces, ThePiecesJoinedReplaceTheFile) {
    const testing_support::TempFolder folder;
    const std::string path = folder.Path("Level-1.json");
    engine::ReplaceFile(path, "old");

    const std::string middle(100000, 'm');
    const std::string_view pieces[] = {"{\"", "", middle, "\"}\n"};
    engine::ReplaceFile(path, pieces);
    EXPECT_EQ(engine::ReadSmallFile(path, 200000).bytes, "{\"" + middle + "\"}\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Level-1.json"}) << "no temporary left";
}

TEST(ReplaceFilePieces, AFullDiskInTheMiddleKeepsTheOldContent) {
    testing_support::SmallDisk disk;
    if (!disk.available()) GTEST_SKIP() << disk.reason();
    const std::string path = disk.Path("Level-1.json");
    engine::ReplaceFile(path, "old");
    disk.Fill();

    const std::string large(64 * 1024, 'l');
    const std::string_view pieces[] = {"{", large, "}"};
    try {
        engine::ReplaceFile(path, pieces);
        ADD_FAILURE() << "wrote past a full disk";
    } catch (const engine::FileError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(path + ": cannot be written", 0), 0u) << e.what();
    }
    EXPECT_EQ(engine::ReadSmallFile(path, 4096).bytes, "old");
    EXPECT_EQ(EntriesIn(disk.path()), 2u) << "the file and the filler, no temporary";
}

}  // namespace

namespace {

// A stream is ReplaceFile in pieces: the old content until Commit, no link
// followed, no temporary left either way, and a full disk's own error.
TEST(ReplaceFileStream, CommitReplacesAndAnythingElseKeepsTheOldContent) {
    const testing_support::TempFolder folder;
    const std::string path = folder.Path("players.csv");
    const std::string victim = folder.Write("victim", "mine");
    fs::create_symlink(victim, path);
    {
        engine::ReplaceFileStream stream(path);
        stream.Write("dropped");
    }
    EXPECT_TRUE(fs::is_symlink(path)) << "nothing committed, nothing replaced";
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"players.csv", "victim"}));

    engine::ReplaceFileStream stream(path);
    const std::string row(1000, 'r');
    for (int i = 0; i < 200; ++i) stream.Write(row);
    EXPECT_TRUE(fs::is_symlink(path)) << "the old entry stays until the commit";
    stream.Commit();
    EXPECT_EQ(engine::ReadSmallFile(path, 300000).bytes.size(), 200000u);
    EXPECT_EQ(folder.Read("victim"), "mine") << "the link was replaced, its target untouched";
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"players.csv", "victim"}));
}

TEST(ReplaceFileStream, AFullDiskStopsTheWriteAtOnceWithItsError) {
    testing_support::SmallDisk disk;
    if (!disk.available()) GTEST_SKIP() << disk.reason();
    const std::string path = disk.Path("players.csv");
    engine::ReplaceFile(path, "old");
    disk.Fill();
    engine::ReplaceFileStream stream(path);
    const std::string row(1000, 'r');
    try {
        for (int i = 0; i < 1000; ++i) stream.Write(row);
        ADD_FAILURE() << "wrote a megabyte past a full disk";
    } catch (const engine::FileError& e) {
        EXPECT_NE(std::string(e.what()).find(std::strerror(ENOSPC)), std::string::npos) << e.what();
    }
    EXPECT_EQ(engine::ReadSmallFile(path, 4096).bytes, "old");
    EXPECT_EQ(EntriesIn(disk.path()), 2u) << "the file and the filler, no temporary";
}

}  // namespace
