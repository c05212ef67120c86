#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/file_read.h"
#include "engine/platform/file_system.h"
#include "engine/platform/file_write.h"
#include "engine/platform/memory_file_system.h"
#include "engine/platform/preferences.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Status = engine::FileRead::Status;

using Folder = testing_support::TempFolder;

TEST(FilePrimitives, ReadSmallFileReadsOnlySmallRegularFilesAndNamesTheFile) {
    Folder folder;
    folder.Write("ten", "0123456789");
    folder.Write("empty", "");
    fs::create_directory(folder.Path("folder"));
    ::mkfifo(folder.Path("fifo").c_str(), 0644);
    fs::create_symlink(folder.Path("ten"), folder.Path("link"));
    fs::create_symlink("/dev/zero", folder.Path("zero"));
    struct Case {
        const char* name;
        std::size_t limit;
        Status status;
        const char* bytes;
    };
    for (const Case& c :
         {Case{"ten", 10, Status::Ok, "0123456789"}, Case{"ten", 9, Status::TooLarge, ""},
          Case{"empty", 10, Status::Ok, ""}, Case{"missing", 10, Status::Missing, ""},
          Case{"folder", 10, Status::NotRegular, ""}, Case{"fifo", 10, Status::NotRegular, ""},
          Case{"link", 10, Status::NotRegular, ""}, Case{"zero", 10, Status::NotRegular, ""}}) {
        SCOPED_TRACE(c.name);
        const engine::FileRead r = engine::ReadSmallFile(folder.Path(c.name), c.limit);
        EXPECT_EQ(r.status, c.status) << r.error;
        EXPECT_EQ(r.bytes, c.bytes);
        if (c.status != Status::Ok) {
            EXPECT_NE(r.error.find(folder.Path(c.name)), std::string::npos) << r.error;
        }
        if (c.status == Status::TooLarge) {
            EXPECT_NE(r.error.find("larger than 9 bytes"), std::string::npos) << r.error;
        }
    }
}

TEST(FilePrimitives, ReplaceFileNeverWritesThroughALinkAndLeavesNoTemporary) {
    Folder folder;
    const std::string other = folder.Write("other-file", "the user's own file");
    fs::create_symlink(other, folder.Path("prefs.json"));
    engine::ReplaceFile(folder.Path("prefs.json"), "new");
    EXPECT_EQ(folder.Read("other-file"), "the user's own file");
    EXPECT_FALSE(fs::is_symlink(folder.Path("prefs.json")));
    EXPECT_EQ(folder.Read("prefs.json"), "new");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"other-file", "prefs.json"}));

    // A folder in the way: nothing changes, nothing is left, the error names the file.
    fs::create_directory(folder.Path("taken"));
    try {
        engine::ReplaceFile(folder.Path("taken"), "x");
        ADD_FAILURE() << "replaced a folder";
    } catch (const engine::FileError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(folder.Path("taken") + ": cannot be replaced", 0), 0u)
            << e.what();
    }
    EXPECT_EQ(folder.Names().size(), 3u);
}

TEST(FilePrimitives, ReplaceTemporaryNamesAreRecognised) {
    for (const auto& [name, is] :
         std::vector<std::pair<std::string, bool>>{{"GameData.dovra.tmp-123-0", true},
                                                   {"preferences.json.tmp-9-17", true},
                                                   {"GameData.dovra", false},
                                                   {"GameData.dovra.unreadable", false},
                                                   {"preferences.json.tmp", false},
                                                   {".tmp-1-2", false},
                                                   {"a.tmp-1-", false},
                                                   {"a.tmp-x-2", false}})
        EXPECT_EQ(engine::IsReplaceTemporaryName(name), is) << name;
}

TEST(FilePrimitives, StaleTemporariesGoAndTheSetAsideSaveStays) {
    Folder folder;
    engine::LogCapture log;
    for (const char* name :
         {"GameData.dovra", "GameData.dovra.tmp-4242-0", "GameData.dovra.tmp-4242-1",
          "preferences.json.tmp", "GameData.dovra.unreadable", "analytics.jsonl"})
        folder.Write(name, "x");
    EXPECT_EQ(engine::RemoveStaleTemporaries(folder.Path("").substr(0, folder.Path("").size() - 1)),
              3);
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{"GameData.dovra", "GameData.dovra.unreadable",
                                        "analytics.jsonl"}));
    EXPECT_EQ(log.Count("Removed 3 stale temporary files from "), 1);
    EXPECT_EQ(engine::RemoveStaleTemporaries(folder.Path("").substr(0, folder.Path("").size() - 1)),
              0);
    EXPECT_EQ(log.lines().size(), 1u) << "nothing to say when there was nothing";
}

TEST(FilePrimitives, AppendLinesCutsATornLastLineOnceAndRefusesWhatIsNotAFile) {
    Folder folder;
    engine::LogCapture log;
    const std::string path = folder.Write("events.jsonl", "{\"a\":1}\n{\"b\":");
    engine::AppendLines(path, {"{\"c\":3}"});
    engine::AppendLines(path, {"{\"d\":4}", "{\"e\":5}"});
    EXPECT_EQ(folder.Read("events.jsonl"), "{\"a\":1}\n{\"c\":3}\n{\"d\":4}\n{\"e\":5}\n");
    EXPECT_EQ(log.Count("cut 1 torn last line (5 bytes)"), 1);

    // A file of one torn line only is emptied.
    const std::string torn = folder.Write("torn.jsonl", "{\"half");
    engine::AppendLines(torn, {"x"});
    EXPECT_EQ(folder.Read("torn.jsonl"), "x\n");

    const std::string other = folder.Write("other-file", "mine\n");
    fs::create_symlink(other, folder.Path("link.jsonl"));
    ::mkfifo(folder.Path("fifo.jsonl").c_str(), 0644);
    fs::create_directory(folder.Path("dir.jsonl"));
    for (const char* name : {"link.jsonl", "fifo.jsonl", "dir.jsonl"}) {
        SCOPED_TRACE(name);
        try {
            engine::AppendLines(folder.Path(name), {"x"});
            ADD_FAILURE() << "appended";
        } catch (const engine::FileError& e) {
            EXPECT_NE(std::string(e.what()).find(folder.Path(name)), std::string::npos);
        }
    }
    EXPECT_EQ(folder.Read("other-file"), "mine\n");
    EXPECT_THROW(engine::AppendLines(path, {"two\nlines"}), engine::FileError);
}

TEST(FilePrimitives, AFullDiskKeepsTheOldFileAndLeavesNoTornLine) {
    testing_support::SmallDisk disk;
    if (!disk.available()) GTEST_SKIP() << disk.reason();
    engine::LogCapture log;
    engine::ReplaceFile(disk.Path("settings.json"), "old");
    engine::AppendLines(disk.Path("events.jsonl"), {"first"});
    disk.Fill();

    EXPECT_THROW(engine::ReplaceFile(disk.Path("settings.json"), std::string(8192, 'n')),
                 engine::FileError);
    EXPECT_EQ(engine::ReadSmallFile(disk.Path("settings.json"), 100).bytes, "old");
    EXPECT_THROW(engine::AppendLines(disk.Path("events.jsonl"), {std::string(8192, 'e')}),
                 engine::FileError);
    EXPECT_EQ(engine::ReadSmallFile(disk.Path("events.jsonl"), 100).bytes, "first\n");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(disk.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"events.jsonl", "filler", "settings.json"}));
}

/// A memory file system whose syncs fail: a write that reached the file but
/// cannot be made durable must not stay behind half-counted.
class FailingSyncs final : public engine::FileSystem {
  public:
    engine::MemoryFileSystem memory;
    std::vector<std::uint8_t> ReadFile(const std::string& p, std::size_t l) override {
        return memory.ReadFile(p, l);
    }
    Handle CreateForWrite(const std::string& p) override { return memory.CreateForWrite(p); }
    void Write(Handle f, std::span<const std::uint8_t> b) override { memory.Write(f, b); }
    void Sync(Handle) override { throw engine::FileError("fsync failed: Input/output error"); }
    void Close(Handle f) override { memory.Close(f); }
    void Rename(const std::string& a, const std::string& b) override { memory.Rename(a, b); }
    void SyncFolder(const std::string& f) override { memory.SyncFolder(f); }
    void Remove(const std::string& p) noexcept override { memory.Remove(p); }
    Handle OpenForAppend(const std::string& p) override { return memory.OpenForAppend(p); }
    std::uint64_t SizeOf(Handle f) override { return memory.SizeOf(f); }
    std::size_t ReadAt(Handle f, std::uint64_t o, std::span<std::uint8_t> i) override {
        return memory.ReadAt(f, o, i);
    }
    void Truncate(Handle f, std::uint64_t s) override { memory.Truncate(f, s); }
};

TEST(FilePrimitives, AFailedAppendOrReplaceLeavesTheFileAsItWas) {
    FailingSyncs files;
    const std::string seed = "kept\n";
    engine::ReplaceFile(files.memory, "/d/log.jsonl",
                        {reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size()});
    EXPECT_THROW(engine::AppendLines(files, "/d/log.jsonl", {"lost"}), engine::FileError);
    EXPECT_THROW(engine::ReplaceFile(files, "/d/log.jsonl", {}), engine::FileError);
    const std::vector<std::uint8_t> bytes = files.memory.ReadFile("/d/log.jsonl", 100);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), seed);
    EXPECT_EQ(files.memory.List("/d"), std::vector<std::string>{"log.jsonl"});
}

// A missing file is answered with none by every file system, the default
// (a file system with only ReadFile) included; ReadFile still throws, in the
// words MissingFile gives; other failures still throw.
TEST(FilePrimitives, ReadFileIfPresentAnswersAMissingFileWithNone) {
    Folder folder;
    folder.Write("here", "bytes");
    fs::create_directory(folder.Path("folder"));
    engine::PosixFileSystem disk;
    FailingSyncs onlyReadFile;
    const std::string bytes = "bytes";
    engine::ReplaceFile(onlyReadFile.memory, "/m/here",
                        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    struct Case {
        const char* what;
        engine::FileSystem& files;
        std::string folder;
    };
    for (const Case& c :
         {Case{"disk", disk, folder.Path("")}, Case{"memory", onlyReadFile.memory, "/m/"},
          Case{"only ReadFile", onlyReadFile, "/m/"}}) {
        SCOPED_TRACE(c.what);
        const std::string missing = c.folder + "missing";
        EXPECT_EQ(c.files.ReadFileIfPresent(missing, 100), std::nullopt);
        const auto here = c.files.ReadFileIfPresent(c.folder + "here", 100);
        ASSERT_TRUE(here);
        EXPECT_EQ(std::string(here->begin(), here->end()), bytes);
        try {
            c.files.ReadFile(missing, 100);
            ADD_FAILURE() << "no FileMissing";
        } catch (const engine::FileMissing& e) {
            EXPECT_STREQ(e.what(), engine::MissingFile(missing).what());
            EXPECT_EQ(e.named(), engine::MissingFile(missing).named());
        }
    }
    EXPECT_THROW(disk.ReadFileIfPresent(folder.Path("folder"), 100), engine::FileNotRegular);
}

TEST(MemoryDataFolder, HoldsTheDataFilesInMemoryAndStartsFreshOnRequest) {
    const fs::path cwd = fs::current_path();
    engine::UseFreshMemoryDataFolder();
    EXPECT_EQ(engine::PersistentDataFolder(), engine::kMemoryDataFolder);
    EXPECT_FALSE(fs::exists(cwd / engine::kMemoryDataFolder)) << "no folder of that name is made";

    const std::string path = engine::PersistentDataFolder() + "/notes.txt";
    engine::ReplaceFile(path, "in memory");
    engine::AppendLines(engine::PersistentDataFolder() + "/lines.jsonl", {"one"});
    EXPECT_EQ(engine::ReadSmallFile(path, 100).bytes, "in memory");
    EXPECT_FALSE(fs::exists(cwd / engine::kMemoryDataFolder));
    engine::Preferences::SetInt("CurrentLevel", 7);
    EXPECT_EQ(engine::MemoryDataFiles().List(engine::kMemoryDataFolder),
              (std::vector<std::string>{"lines.jsonl", "notes.txt", "preferences.json"}));

    // The next simulated player finds nothing of the last one.
    engine::UseFreshMemoryDataFolder();
    EXPECT_EQ(engine::ReadSmallFile(path, 100).status, Status::Missing);
    EXPECT_FALSE(engine::Preferences::HasKey("CurrentLevel"));
    EXPECT_EQ(engine::MemoryDataFiles().FileCount(), 0u);

    // A path that only looks alike is on disk.
    EXPECT_FALSE(engine::IsInMemoryDataFolder(":memory:x/notes.txt"));
    EXPECT_TRUE(engine::IsInMemoryDataFolder(":memory:/notes.txt"));
    engine::SetPersistentDataFolder(fs::temp_directory_path().string());
}

}  // namespace
