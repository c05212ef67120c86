#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/platform/data_folder.h"
#include "engine/platform/memory_file_system.h"
#include "game/persistence/data_manager.h"
#include "game/persistence/data_manager_facade.h"
#include "game/persistence/data_manager_facade_adapter.h"
#include "power_cut_file_system.h"
#include "save_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace Dovra::SaveLoadManager;
using save_test::Bytes;
using save_test::PowerCutFileSystem;

const std::string kFolder = "/data";
const std::string kPath = "/data/GameData.dovra";

GameData OldGraph() {
    GameData g = save_test::DistinctGameData();
    g.Settings.RemoteLevelOrder = std::string(300, 'o');  // the old file is the longer one
    g.Player.Money = 1;
    return g;
}

GameData NewGraph() {
    GameData g = save_test::DistinctGameData();
    g.Player.Money = 2;
    g.LevelNumber = 5;
    return g;
}

enum class Outcome { Missing, Old, New, Broken };

Outcome Load(PowerCutFileSystem& fs) {
    if (!fs.Exists(kPath)) return Outcome::Missing;
    try {
        std::shared_ptr<GameData> g = ReadGameDataFile(fs, kPath);
        if (g && *g == OldGraph()) return Outcome::Old;
        if (g && *g == NewGraph()) return Outcome::New;
    } catch (const std::exception&) {
    }
    return Outcome::Broken;
}

void StartWith(PowerCutFileSystem& fs, bool hasOldFile) {
    if (hasOldFile) fs.Seed(kPath, WriteGameDataStream(OldGraph()));
}

int StepsOfASave() {
    PowerCutFileSystem fs;
    WriteGameDataFile(fs, kPath, NewGraph());
    return fs.steps();
}

TEST(AtomicSaveTest, AFailingStepLeavesTheOldFileAndNoTemporary) {
    const int steps = StepsOfASave();
    ASSERT_EQ(steps, 6);  // create, write, sync, close, rename, folder sync
    for (bool hasOldFile : {true, false}) {
        for (int step = 1; step <= steps; ++step) {
            SCOPED_TRACE("step " + std::to_string(step) +
                         (hasOldFile ? ", old file" : ", no file"));
            PowerCutFileSystem fs;
            StartWith(fs, hasOldFile);
            fs.FailAt(step);
            try {
                WriteGameDataFile(fs, kPath, NewGraph());
                ADD_FAILURE() << "no error";
            } catch (const SaveFileError& e) {
                EXPECT_NE(std::string(e.what()).find(kPath), std::string::npos) << e.what();
            }
            // Only the last step (the folder sync) fails after the new file is in place.
            Outcome before = hasOldFile ? Outcome::Old : Outcome::Missing;
            EXPECT_EQ(Load(fs), step == steps ? Outcome::New : before);
            EXPECT_EQ(fs.Names().size(), hasOldFile || step == steps ? 1u : 0u);
        }
    }
}

TEST(AtomicSaveTest, APowerCutAtAnyStepLeavesTheOldOrTheNewFileWhole) {
    const int steps = StepsOfASave();
    using Data = PowerCutFileSystem::Data;
    using Entries = PowerCutFileSystem::Entries;
    for (bool hasOldFile : {true, false}) {
        for (int step = 1; step <= steps + 1; ++step) {  // steps + 1: after the save returned
            for (Data data : {Data::Lost, Data::Kept, Data::Torn, Data::Emptied}) {
                for (Entries entries : {Entries::Lost, Entries::Kept}) {
                    SCOPED_TRACE("cut before step " + std::to_string(step) + ", data " +
                                 std::to_string(static_cast<int>(data)) + ", entries " +
                                 std::to_string(static_cast<int>(entries)) +
                                 (hasOldFile ? ", old file" : ", no file"));
                    PowerCutFileSystem fs;
                    StartWith(fs, hasOldFile);
                    fs.CutPowerAt(step);
                    try {
                        WriteGameDataFile(fs, kPath, NewGraph());
                    } catch (const std::exception&) {
                    }
                    fs.Reboot(data, entries);
                    Outcome outcome = Load(fs);
                    if (step > steps) {
                        EXPECT_EQ(outcome, Outcome::New);
                    } else if (hasOldFile) {
                        EXPECT_TRUE(outcome == Outcome::Old || outcome == Outcome::New);
                    } else {
                        EXPECT_TRUE(outcome == Outcome::Missing || outcome == Outcome::New);
                    }
                }
            }
        }
    }
}

// The model is not toothless: the plain in-place write loses the save.
TEST(AtomicSaveTest, ThePowerCutModelCatchesAnInPlaceWrite) {
    PowerCutFileSystem fs;
    StartWith(fs, true);
    fs.CutPowerAt(3);  // after create (truncate) and write, before close
    try {
        FileSystem::Handle h = fs.CreateForWrite(kPath);
        fs.Write(h, WriteGameDataStream(NewGraph()));
        fs.Close(h);
    } catch (const PowerCutFileSystem::PowerCut&) {
    }
    for (auto data : {PowerCutFileSystem::Data::Torn, PowerCutFileSystem::Data::Emptied}) {
        PowerCutFileSystem copy = fs;
        copy.Reboot(data, PowerCutFileSystem::Entries::Kept);
        EXPECT_EQ(Load(copy), Outcome::Broken);
    }
}

class DataManagerTest : public ::testing::Test {
  protected:
    testing_support::TempFolder folder_;
    const std::string root_ = folder_.path().string();
    DataManager manager_{RealFileSystem(), root_};

    std::string Path() const { return folder_.Path("GameData.dovra"); }

    void WriteRaw(const Bytes& bytes) {
        std::ofstream(Path(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    Bytes ReadRaw() const {
        std::ifstream in(Path(), std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), {});
    }
};

TEST_F(DataManagerTest, SavesAndLoadsThroughTheFolderAndName) {
    EXPECT_EQ(manager_.PathOf("GameData"), Path());
    manager_.SaveData(NewGraph(), "GameData");
    EXPECT_EQ(ReadRaw(), WriteGameDataStream(NewGraph()));
    std::shared_ptr<GameData> back = manager_.LoadData<GameData>("GameData");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, NewGraph());
    // Nothing but the save is left behind: no temporary file.
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"GameData.dovra"});
}

// The temporary file is made new: a link planted in its place is refused and
// its target left as it was, and two saves never share one name.
TEST_F(DataManagerTest, TheTemporaryFileIsNewAndNeverFollowsALink) {
    const std::string target = folder_.Path("elsewhere");
    std::ofstream(target) << "keep me";
    const std::string link = folder_.Path("planted");
    std::filesystem::create_symlink(target, link);
    EXPECT_THROW(RealFileSystem().CreateForWrite(link), SaveFileError);
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");

    // Two writers on one folder each use a name of their own.
    PowerCutFileSystem fs;
    fs.CutPowerAt(2);  // after the first create
    EXPECT_ANY_THROW(WriteGameDataFile(fs, kPath, NewGraph()));
    fs.Reboot(PowerCutFileSystem::Data::Kept, PowerCutFileSystem::Entries::Kept);
    fs.CutPowerAt(fs.steps() + 2);
    EXPECT_ANY_THROW(WriteGameDataFile(fs, kPath, NewGraph()));
    fs.Reboot(PowerCutFileSystem::Data::Kept, PowerCutFileSystem::Entries::Kept);
    const std::vector<std::string> temps = fs.Names();
    ASSERT_EQ(temps.size(), 2u);
    EXPECT_NE(temps[0], temps[1]);
}

// Whatever the graph holds, what is written reads back: a save past the
// reader's limit is refused and the previous file stays.
TEST(AtomicSaveTest, ASavePastTheReadLimitIsRefusedAndTheOldFileStays) {
    PowerCutFileSystem fs;
    StartWith(fs, true);
    GameData huge = NewGraph();
    huge.Settings.RemoteLevelOrder = std::string(kMaxSaveFileBytes, '1');
    EXPECT_THROW(WriteGameDataFile(fs, kPath, huge), SaveFileError);
    EXPECT_EQ(Load(fs), Outcome::Old);
    EXPECT_EQ(fs.Names().size(), 1u);
}

TEST(KeepAsideTest, KeepsTheLastThreeUnreadableFiles) {
    PowerCutFileSystem fs;
    for (std::uint8_t round = 1; round <= 4; ++round) {
        fs.Seed(kPath, {round});
        EXPECT_EQ(KeepAside(fs, kPath), kPath + ".unreadable");
    }
    EXPECT_EQ(fs.Names(), (std::vector<std::string>{kPath + ".unreadable", kPath + ".unreadable.1",
                                                    kPath + ".unreadable.2"}));
    EXPECT_EQ(fs.ReadFile(kPath + ".unreadable", 10), Bytes{4});
    EXPECT_EQ(fs.ReadFile(kPath + ".unreadable.1", 10), Bytes{3});
    EXPECT_EQ(fs.ReadFile(kPath + ".unreadable.2", 10), Bytes{2});
    EXPECT_THROW(KeepAside(fs, kPath), SaveFileError);  // nothing to keep
}

TEST_F(DataManagerTest, LoadErrorsNameTheFile) {
    struct Case {
        const char* name;
        bool create;
        Bytes bytes;
        const char* fragment;
    };
    const Case cases[] = {
        {"missing", false, {}, "cannot open"},
        {"empty", true, {}, "at byte 0"},
        {"random", true, save_test::FromHex("5d1a9cf0 33 77"), "not a save stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(Path().c_str());
        if (c.create) WriteRaw(c.bytes);
        try {
            manager_.LoadData<GameData>("GameData");
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(Path()), std::string::npos) << what;
            EXPECT_NE(what.find(c.fragment), std::string::npos) << what;
        }
    }
}

TEST_F(DataManagerTest, AnOldTailBehindTheMessageEndStillLoads) {
    // Files written in place without being shortened keep an old tail.
    WriteRaw(WriteGameDataStream(OldGraph()));
    Bytes shorter = WriteGameDataStream(NewGraph());
    {
        std::fstream f(Path(), std::ios::in | std::ios::out | std::ios::binary);
        f.write(reinterpret_cast<const char*>(shorter.data()),
                static_cast<std::streamsize>(shorter.size()));
    }
    ASSERT_GT(ReadRaw().size(), shorter.size());
    EXPECT_EQ(*manager_.LoadData<GameData>("GameData"), NewGraph());

    // Our own save replaces the file whole.
    manager_.SaveData(NewGraph(), "GameData");
    EXPECT_EQ(ReadRaw(), shorter);
}

TEST_F(DataManagerTest, SaveIntoAMissingFolderFailsWithItsName) {
    DataManager nowhere(RealFileSystem(), folder_.Path("missing"));
    try {
        nowhere.SaveData(NewGraph(), "GameData");
        ADD_FAILURE() << "saved";
    } catch (const SaveFileError& e) {
        EXPECT_NE(std::string(e.what()).find("/missing/GameData.dovra"), std::string::npos)
            << e.what();
    }
}

TEST_F(DataManagerTest, DefaultManagerFollowsThePersistentDataFolder) {
    engine::SetPersistentDataFolder(root_);
    DataManager real;
    EXPECT_EQ(real.PathOf("GameData"), Path());
    real.SaveData(NewGraph(), "GameData");
    EXPECT_EQ(*real.LoadData<GameData>("GameData"), NewGraph());
}

TEST_F(DataManagerTest, FacadeAndAdapterForwardToTheManager) {
    DataManagerFacadeAdapter adapter(RealFileSystem(), root_);
    ::IDataManagerFacade& game = adapter;
    game.Save(NewGraph(), "GameData");
    EXPECT_EQ(*game.Load<GameData>("GameData"), NewGraph());

    DataManagerFacade facade(RealFileSystem(), root_);
    Dovra::SaveLoadManager::IDataManagerFacade& framework = facade;
    EXPECT_EQ(*framework.Load<GameData>("GameData"), NewGraph());
    EXPECT_THROW(framework.Load<GameData>("Other"), SaveFileError);
}

}  // namespace

namespace {

// The in-memory data folder takes the whole save path, temporaries and
// renames included, and holds exactly the bytes a file on disk would.
TEST(MemoryDataFolderSaveTest, TheSaveRoundTripsInMemoryWithTheSameBytes) {
    engine::UseFreshMemoryDataFolder();
    DataManager manager;
    EXPECT_THROW(manager.LoadData<GameData>("GameData"), SaveFileMissing);
    manager.SaveData(NewGraph(), "GameData");
    std::shared_ptr<GameData> back = manager.LoadData<GameData>("GameData");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, NewGraph());
    EXPECT_EQ(engine::MemoryDataFiles().ReadFile(manager.PathOf("GameData"), kMaxSaveFileBytes),
              WriteGameDataStream(NewGraph()));
    EXPECT_EQ(engine::MemoryDataFiles().List(engine::kMemoryDataFolder),
              std::vector<std::string>{"GameData.dovra"});
    EXPECT_FALSE(std::filesystem::exists(engine::kMemoryDataFolder));
    engine::UseFreshMemoryDataFolder();
    EXPECT_THROW(manager.LoadData<GameData>("GameData"), SaveFileMissing);
    engine::SetPersistentDataFolder(std::filesystem::temp_directory_path().string());
}

}  // namespace
