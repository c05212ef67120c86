#include <gtest/gtest.h>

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
