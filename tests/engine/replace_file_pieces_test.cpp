#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/file_read.h"
#include "engine/platform/file_write.h"
#include "tests/support/small_disk.h"

// A gathered write is one replace: the pieces joined, or the old content.

namespace {

namespace fs = std::filesystem;

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(ReplaceFilePieces, ThePiecesJoinedReplaceTheFile) {
    std::string folder = (fs::temp_directory_path() / "quizpieces-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::string path = folder + "/Level-1.json";
    engine::ReplaceFile(path, "old");

    const std::string middle(100000, 'm');
    const std::string_view pieces[] = {"{\"", "", middle, "\"}\n"};
    engine::ReplaceFile(path, pieces);
    EXPECT_EQ(engine::ReadSmallFile(path, 200000).bytes, "{\"" + middle + "\"}\n");
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"Level-1.json"}) << "no temporary left";
    fs::remove_all(folder);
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
    EXPECT_EQ(NamesIn(disk.path()).size(), 2u) << "the file and the filler, no temporary";
}

}  // namespace
