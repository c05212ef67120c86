/*
 * Exercises the controller that loads, saves and resets the game progress, mainly by running
 * frames and sending pause and quit events to a small world. The progress lives in the global
 * GlobalVariables::GameData, which each scene clears before it is built, and the load happens in
 * the first frame, so a test prepares the save file between building the scene and that frame.
 * Failures come from three sources: a wrapper that refuses to create files, an in-memory file
 * system with failing reads, and a small real disk that is filled or made read-only. The last
 * group checks when an existing save may be overwritten and when it has to be left alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/loop/world.h"
#include "engine/platform/preferences.h"
#include "game/camera/camera_follow.h"
#include "game/camera/camera_parent_controller.h"
#include "game/camera/simple_follow.h"
#include "game/persistence/data_manager.h"
#include "game/persistence/file_system.h"
#include "game/persistence/global_variables.h"
#include "game/persistence/save_load_controller.h"
#include "game/persistence/save_stream.h"
#include "tests/persistence/power_cut_file_system.h"
#include "tests/support/fixture_world.h"
#include "tests/support/small_disk.h"

namespace {

using Dovra::SaveLoadManager::DataManager;
using Dovra::SaveLoadManager::FileSystem;
using Dovra::SaveLoadManager::ReadGameDataFile;
using Dovra::SaveLoadManager::RealFileSystem;
using Dovra::SaveLoadManager::SaveFileError;

// Start of the line logged when a load fails; the tests count its occurrences.
constexpr const char* kLoadError = "Game Data Loading Error = ";

/// Real files, except that writing fails while `failWrites` is set.
class FailingWrites : public FileSystem {
  public:
    // Affects only CreateForWrite. Reads go on working, so a test can still look at the old save.
    bool failWrites = false;

    std::vector<std::uint8_t> ReadFile(const std::string& path, std::size_t limit) override {
        return RealFileSystem().ReadFile(path, limit);
    }
    Handle CreateForWrite(const std::string& path) override {
        // Thrown before the real file system is reached, so neither an old file nor a temporary
        // one is touched.
        if (failWrites) throw SaveFileError("disk full: " + path);
        return RealFileSystem().CreateForWrite(path);
    }
    void Write(Handle file, std::span<const std::uint8_t> bytes) override {
        RealFileSystem().Write(file, bytes);
    }
    void Sync(Handle file) override { RealFileSystem().Sync(file); }
    void Close(Handle file) override { RealFileSystem().Close(file); }
    void Rename(const std::string& from, const std::string& to) override {
        RealFileSystem().Rename(from, to);
    }
    void SyncFolder(const std::string& folder) override { RealFileSystem().SyncFolder(folder); }
    void Remove(const std::string& path) noexcept override { RealFileSystem().Remove(path); }
};

/// A world with one save/load controller and the three camera sources, each
/// with distinct values so a value copied into the wrong field shows.
struct SaveScene {
    // `folder` counts only together with `fileSystem`; left empty it means the data folder of the
    // world. Without a file system the controller is created with its own defaults.
    explicit SaveScene(bool withCameras = true, FileSystem* fileSystem = nullptr,
                       const std::string& folder = "") {
        // The graph is global and would otherwise carry the progress of an earlier test into this
        // one.
        GlobalVariables::GameData.reset();
        running.SetPosOffset({-1, -2, -3});
        running.SetLookOffset({40, 50, 60});
        running.followSpeed = 3;
        running.lookSpeed = 12;

        // Lives until the end of the constructor, so the camera references below are set while the
        // build is still open.
        engine::World::Build build(w.world);
        engine::Object& camera = w.world.CreateObject("FreeCamera");
        parent = camera.AddComponent<CameraParentController>();
        // The two move factors are easy to swap, hence 0.25 for this one and 0.75 for the other.
        parent->CameraMoveFactor = 0.25f;
        parent->SetMoveFactor(0.75f);
        follow = camera.AddComponent<CameraFollow>();
        follow->PositionOffset = {1, 2, 3};
        follow->Angles = {10, 20, 30};
        follow->Speed = 7.5f;

        engine::Object& holder = w.world.CreateObject("Save");
        saver = fileSystem ? holder.AddComponent<SaveLoadController>(
                                 *fileSystem, folder.empty() ? w.dataFolder().string() : folder)
                           : holder.AddComponent<SaveLoadController>();
        if (withCameras) {
            saver->FreeCameraParentController = parent;
            saver->FreeCameraCameraFollow = follow;
            saver->TargetCameraRunningState = &running;
        }
    }

    // Always in the data folder of the world, even when the controller was given another folder. A
    // test that passes its own folder has to build the path itself.
    std::string SavePath() const { return (w.dataFolder() / "GameData.dovra").string(); }
    // Reads through a default DataManager, independent of the file system given to the controller.
    // It does not see files that exist only in a PowerCutFileSystem; those tests use
    // ReadGameDataFile.
    std::shared_ptr<GameData> Saved() const { return DataManager().LoadData<GameData>("GameData"); }
    void WriteSaveFile(const std::vector<char>& bytes) const {
        std::ofstream(SavePath(), std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    SimpleFollow running;  // outlives the world that refers to it
    testing_support::FixtureWorld w;
    CameraParentController* parent = nullptr;
    CameraFollow* follow = nullptr;
    SaveLoadController* saver = nullptr;
};

// Checks each camera setting twice, as the current value and as its stored default. Both must
// equal what SaveScene put on the rig, after a first launch as well as after a reset.
void ExpectSceneCameraValuesAsValuesAndDefaults(const SettingsData& s) {
    EXPECT_EQ(s.FreeCameraCameraMoveFactor, 0.25f);
    EXPECT_EQ(s.FreeCameraCameraMoveFactorDefault, 0.25f);
    EXPECT_EQ(s.FreeCameraMoveFactor, 0.75f);
    EXPECT_EQ(s.FreeCameraMoveFactorDefault, 0.75f);
    EXPECT_EQ(s.FreeCameraPositionOffset, Vector3DataType(1, 2, 3));
    EXPECT_EQ(s.FreeCameraPositionOffsetDefault, Vector3DataType(1, 2, 3));
    EXPECT_EQ(s.FreeCameraAngles, Vector3DataType(10, 20, 30));
    EXPECT_EQ(s.FreeCameraAnglesDefault, Vector3DataType(10, 20, 30));
    EXPECT_EQ(s.FreeCameraSpeed, 7.5f);
    EXPECT_EQ(s.FreeCameraSpeedDefault, 7.5f);
    EXPECT_EQ(s.TargetCameraPosOffset, Vector3DataType(-1, -2, -3));
    EXPECT_EQ(s.TargetCameraPosOffsetDefault, Vector3DataType(-1, -2, -3));
    EXPECT_EQ(s.TargetCameraLookOffset, Vector3DataType(40, 50, 60));
    EXPECT_EQ(s.TargetCameraLookOffsetDefault, Vector3DataType(40, 50, 60));
    EXPECT_EQ(s.TargetCameraFollowSpeed, 3);
    EXPECT_EQ(s.TargetCameraFollowSpeedDefault, 3);
    EXPECT_EQ(s.TargetCameraLookSpeed, 12);
    EXPECT_EQ(s.TargetCameraLookSpeedDefault, 12);
}

// With no file present the load fails once, and the same frame creates fresh data, fills in the
// camera values and saves it. Comparing the file with the graph in memory shows that nothing was
// changed after the save.
TEST(SaveLoadControllerTest, FirstLaunchLogsOnceAndSavesFreshDataWithTheSceneCameraValues) {
    SaveScene scene;
    scene.w.Frame();

    EXPECT_EQ(scene.w.log.Count(kLoadError), 1);
    ASSERT_TRUE(GlobalVariables::GameData);
    std::shared_ptr<GameData> saved = scene.Saved();
    EXPECT_EQ(*saved, *GlobalVariables::GameData);
    EXPECT_EQ(saved->Player.Money, 100);
    EXPECT_EQ(saved->LevelNumber, 0);
    ExpectSceneCameraValuesAsValuesAndDefaults(saved->Settings);
}

TEST(SaveLoadControllerTest, UnreadableFileIsReplacedByFreshData) {
    // A fixed seed gives the same 300 bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<char> noise(300);
    for (char& b : noise) b = static_cast<char>(random());
    // The empty file differs from a first launch: it exists and opens, but holds nothing to parse.
    const std::pair<const char*, std::vector<char>> cases[] = {
        {"zero bytes", {}},
        {"random bytes", noise},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        SaveScene scene;
        scene.WriteSaveFile(bytes);
        scene.w.Frame();
        EXPECT_EQ(scene.w.log.Count(kLoadError), 1);
        EXPECT_EQ(scene.Saved()->Player.Money, 100);
        ExpectSceneCameraValuesAsValuesAndDefaults(GlobalVariables::GameData->Settings);
    }
}

TEST(SaveLoadControllerTest, ExistingSaveIsLoadedAsItIs) {
    SaveScene scene;
    GameData stored(1, 2, {}, {}, 3, {}, {}, 4, 5);
    stored.Player.Money = 250;
    stored.LevelNumber = 7;
    stored.Settings.RemoteLevelOrder = "2/1";
    DataManager().SaveData(stored, "GameData");
    scene.w.Frame();

    EXPECT_EQ(scene.w.log.Count(kLoadError), 0);
    // Compares the whole graph, so a load that wrote the camera values of the scene over the
    // stored settings would show as well.
    EXPECT_EQ(*GlobalVariables::GameData, stored);
}

// Only the order is at fault in a save whose RemoteLevelOrder is past its
// bounds: the rest of the progress loads, and the file stays where it is.
TEST(SaveLoadControllerTest, ASaveWithAnOrderPastItsBoundsLoadsWithoutTheOrder) {
    SaveScene scene;
    GameData stored(1, 2, {}, {}, 3, {}, {}, 4, 5);
    stored.Player.Money = 250;
    stored.LevelNumber = 7;
    // One byte past the limit. The limit is 65536, so the order has 65537 bytes, and without a
    // separator it counts as a single name, as the log line below says.
    stored.Settings.RemoteLevelOrder =
        std::string(Dovra::SaveLoadManager::kMaxRemoteLevelOrderBytes + 1, '2');
    // The stream is written directly to the file, so the overlong order arrives there without
    // passing through the controller.
    const std::vector<std::uint8_t> bytes = Dovra::SaveLoadManager::WriteGameDataStream(stored);
    scene.WriteSaveFile(std::vector<char>(bytes.begin(), bytes.end()));
    scene.w.Frame();

    // The expected graph is the stored one with only the order removed.
    stored.Settings.RemoteLevelOrder.reset();
    EXPECT_EQ(*GlobalVariables::GameData, stored);
    EXPECT_EQ(scene.w.log.Count(kLoadError), 0);
    EXPECT_EQ(scene.w.log.Count(scene.SavePath() + ": RemoteLevelOrder of 65537 bytes and 1 "
                                                   "names is past the bounds"),
              1);
    EXPECT_FALSE(std::filesystem::exists(scene.SavePath() + ".unreadable"));
    // An unchanged size shows that the load did not write the save back without its order.
    EXPECT_EQ(std::filesystem::file_size(scene.SavePath()), bytes.size());
}

// When a graph is already in memory, a failed load returns that same graph, so the unsaved 420 is
// not lost to fresh data. The comparison is of pointers, not of contents.
TEST(SaveLoadControllerTest, LoadingAgainAfterAFailureKeepsTheGraphInMemory) {
    SaveScene scene;
    scene.w.Frame();
    GlobalVariables::GameData->Player.Money = 420;
    scene.WriteSaveFile({'x'});
    // The first launch has already logged one load error; without the clearing, the count below
    // would be 2.
    scene.w.log.Clear();

    EXPECT_EQ(scene.saver->LoadGameData(), GlobalVariables::GameData);
    EXPECT_EQ(scene.w.log.Count(kLoadError), 1);
    EXPECT_EQ(std::filesystem::file_size(scene.SavePath()), 1u);  // nothing was saved
}

TEST(SaveLoadControllerTest, PauseAndQuitSaveButResumeDoesNot) {
    SaveScene scene;
    scene.w.Frame();
    GameData& live = *GlobalVariables::GameData;

    live.Player.Money = 300;
    scene.w.world.SendApplicationPause(true);
    EXPECT_EQ(scene.Saved()->Player.Money, 300);

    live.Player.Money = 400;
    scene.w.world.SendApplicationPause(false);
    // Memory holds 400 by now, but the file still has the 300 from the pause, so resuming wrote
    // nothing.
    EXPECT_EQ(scene.Saved()->Player.Money, 300);

    scene.w.world.SendApplicationQuit();
    EXPECT_EQ(scene.Saved()->Player.Money, 400);
}

TEST(SaveLoadControllerTest, SaveFailureReachesCallersButNotThePauseHandler) {
    FailingWrites files;
    SaveScene scene(true, &files);
    // Writes still work in this frame, which puts a save with 100 on disk for the last check.
    scene.w.Frame();
    files.failWrites = true;
    GlobalVariables::GameData->Player.Money = 300;

    // A direct caller gets the exception; the pause handler catches it and logs it instead. The
    // two attempts leave one log line between them, 300 stays in memory and 100 on disk.
    EXPECT_THROW(scene.saver->SaveGameData(), SaveFileError);
    EXPECT_NO_THROW(scene.w.world.SendApplicationPause(true));
    EXPECT_EQ(scene.w.log.Count("Game Data Saving Error = "), 1);
    EXPECT_EQ(GlobalVariables::GameData->Player.Money, 300);
    EXPECT_EQ(scene.Saved()->Player.Money, 100);
}

TEST(SaveLoadControllerTest, ResetRestoresCameraDefaultsAndEmptiesThePreferenceStore) {
    SaveScene scene;
    scene.w.Frame();
    GameData& old = *GlobalVariables::GameData;
    // Each value is moved away from its default first, so a field the reset forgets keeps a value
    // that the checks reject.
    old.Settings.FreeCameraAngles = {1, 1, 1};
    old.Settings.TargetCameraLookSpeed = 99;
    old.Settings.FreeCameraMoveFactor = 40;
    old.Settings.Sounds = false;
    old.Settings.RemoteLevelOrder = "3/2/1";
    old.Player.Money = 5;
    old.LevelNumber = 12;
    // The scene's rig has moved on since the first launch; the saved defaults win.
    scene.follow->Angles = {0, 0, 0};
    engine::Preferences::SetInt("CurrentLevel", 4);
    // A key unrelated to progress: the reset empties the whole store, not just the keys of the
    // game.
    engine::Preferences::SetString("other", "x");

    scene.saver->ResetAllProgress();

    // Taken again after the reset, without relying on `old` still naming the live object.
    const GameData& fresh = *GlobalVariables::GameData;
    ExpectSceneCameraValuesAsValuesAndDefaults(fresh.Settings);
    EXPECT_TRUE(fresh.Settings.Sounds);
    EXPECT_FALSE(fresh.Settings.RemoteLevelOrder.has_value());
    EXPECT_EQ(fresh.Player.Money, 100);
    EXPECT_EQ(fresh.LevelNumber, 0);
    EXPECT_EQ(*scene.Saved(), fresh);
    EXPECT_FALSE(engine::Preferences::HasKey("CurrentLevel"));
    EXPECT_FALSE(engine::Preferences::HasKey("other"));
}

// RESET PROGRESS where the save cannot be written: no crash, the old save and
// the old progress stay, one line says why.
TEST(SaveLoadControllerTest, AResetThatCannotBeSavedKeepsTheOldProgress) {
    // The full disk comes first because GTEST_SKIP leaves the whole test: where a read-only
    // remount is impossible, that case has already run.
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "a read-only folder" : "a full disk");
        testing_support::SmallDisk disk;
        if (!disk.available()) GTEST_SKIP() << disk.reason();
        SaveScene scene(true, &RealFileSystem(), disk.path());
        // The first save and the one with level 12 need a working disk, so it is filled or made
        // read-only only after both.
        scene.w.Frame();
        GlobalVariables::GameData->LevelNumber = 12;
        scene.saver->SaveGameData();
        engine::Preferences::SetInt("CurrentLevel", 12);
        if (readOnly) {
            if (!disk.MakeReadOnly()) GTEST_SKIP() << "no read-only remount here";
        } else {
            disk.Fill();
        }
        scene.w.log.Clear();

        EXPECT_FALSE(scene.saver->ResetAllProgress());
        EXPECT_EQ(GlobalVariables::GameData->LevelNumber, 12);
        // Read from the small disk by its own path, since Saved() looks in the data folder.
        EXPECT_EQ(ReadGameDataFile(RealFileSystem(), disk.Path("GameData.dovra"))->LevelNumber, 12);
        EXPECT_EQ(scene.w.log.Count("Game Data Saving Error = "), 1);
        // The preferences may be emptied only once the fresh save is written. Here that failed, so
        // level 12 stays in both places.
        EXPECT_EQ(engine::Preferences::GetInt("CurrentLevel"), 12);
        EXPECT_NO_THROW(scene.w.Frames(2));
    }
}

// A rig nobody adjusted and a controller without any references must end with the same numbers.
// Only the missing references are worth a log line.
TEST(SaveLoadControllerTest, UntouchedRigOrMissingReferencesGiveTheRigDefaults) {
    for (bool withCameras : {true, false}) {
        SCOPED_TRACE(withCameras ? "untouched rig" : "no references");
        GlobalVariables::GameData.reset();
        // Declared before the world for the same reason as in SaveScene: the controller points to
        // it.
        SimpleFollow running;
        testing_support::FixtureWorld w;
        {
            engine::World::Build build(w.world);
            engine::Object& camera = w.world.CreateObject("FreeCamera");
            auto* saver = w.world.CreateObject("Save").AddComponent<SaveLoadController>();
            if (withCameras) {
                saver->FreeCameraParentController = camera.AddComponent<CameraParentController>();
                saver->FreeCameraCameraFollow = camera.AddComponent<CameraFollow>();
                saver->TargetCameraRunningState = &running;
            }
        }
        w.Frame();
        const SettingsData& s = GlobalVariables::GameData->Settings;
        EXPECT_EQ(s.FreeCameraMoveFactor, 0.5f);
        EXPECT_EQ(s.FreeCameraCameraMoveFactor, 0.0f);
        EXPECT_EQ(s.TargetCameraFollowSpeed, 4.0f);
        EXPECT_EQ(s.TargetCameraLookSpeed, 10.0f);
        EXPECT_EQ(w.log.Count("camera reference is not set"), withCameras ? 0 : 1);
    }
}

TEST(SaveLoadControllerTest, SecondControllerSwitchesOffAndDestroysItself) {
    SaveScene scene;
    SaveLoadController* second = nullptr;
    {
        engine::World::Build build(scene.w.world);
        second = scene.w.world.CreateObject("Copy").AddComponent<SaveLoadController>();
    }
    // The raw pointer `second` is of no use once the copy is destroyed. The Ref can still be
    // tested then, and turns false.
    engine::Ref<engine::Object> copy = &second->object();
    // The copy is already off when the build ends; its destruction follows in the next frame, and
    // the first controller stays the instance.
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(SaveLoadController::Instance.Get(), scene.saver);
    scene.w.Frame();
    EXPECT_FALSE(copy);
}

}  // namespace

// --- a save that exists is never lost to a failed read ---------------------------

GameData LevelTwelve() {
    // Level 12 and 640 in money differ from the 0 and 100 of fresh data, so a test can tell which
    // of the two it is looking at.
    GameData g(0, 0, {}, {}, 0, {}, {}, 0, 0);
    g.LevelNumber = 12;
    g.Player.Money = 640;
    return g;
}

constexpr const char* kHeld = "the save file is not written until it can be read again";

// An I/O error on the read: the game plays on fresh data in memory and leaves
// the file alone at every save point, until a later read works.
TEST(SaveLoadControllerTest, ASaveThatCannotBeReadIsLeftAloneUntilALaterReadWorks) {
    // Declared before the scene, so it outlives the controller that uses it.
    save_test::PowerCutFileSystem files;
    SaveScene scene(true, &files);
    const std::vector<std::uint8_t> good =
        Dovra::SaveLoadManager::WriteGameDataStream(LevelTwelve());
    // The path serves only as a key in the in-memory file system; no real file is created there.
    files.Seed(scene.SavePath(), good);
    // Every read now throws SaveFileError although the file is there. A missing file would throw
    // SaveFileMissing, which is the case of a first launch.
    files.FailReads(true);
    scene.w.Frame();
    EXPECT_EQ(GlobalVariables::GameData->LevelNumber, 0);
    EXPECT_EQ(scene.w.log.Count(kHeld), 1);
    EXPECT_TRUE(scene.saver->IsSaveFileHeld());

    GlobalVariables::GameData->LevelNumber = 2;
    // While the file is held, the pause passes without an exception but a direct save throws.
    // Neither may bring level 2 into the file.
    scene.w.world.SendApplicationPause(true);
    EXPECT_THROW(scene.saver->SaveGameData(), SaveFileError);
    // The check below reads through the same file system, so reads have to work again first.
    files.FailReads(false);
    // The limit of 1 << 20, or 1048576 bytes, lies far above the size of this save, so the
    // comparison covers the whole file.
    EXPECT_EQ(files.ReadFile(scene.SavePath(), 1 << 20), good);

    // The successful load ends the hold, which is why the save of level 13 below goes through.
    GlobalVariables::GameData = scene.saver->LoadGameData();
    EXPECT_EQ(GlobalVariables::GameData->LevelNumber, 12);
    GlobalVariables::GameData->LevelNumber = 13;
    scene.saver->SaveGameData();
    EXPECT_EQ(ReadGameDataFile(files, scene.SavePath())->LevelNumber, 13);
}

// A reset is the exception to the hold: it writes although the old save was never read. The seeded
// file has level 12, so reading back 0 proves that it was replaced.
TEST(SaveLoadControllerTest, ResettingProgressMayWriteOverASaveThatCannotBeRead) {
    save_test::PowerCutFileSystem files;
    SaveScene scene(true, &files);
    files.Seed(scene.SavePath(), Dovra::SaveLoadManager::WriteGameDataStream(LevelTwelve()));
    files.FailReads(true);
    scene.w.Frame();
    scene.saver->ResetAllProgress();
    files.FailReads(false);
    // No load has run since the reset, so it was the reset itself that ended the hold.
    EXPECT_FALSE(scene.saver->IsSaveFileHeld());
    EXPECT_EQ(ReadGameDataFile(files, scene.SavePath())->LevelNumber, 0);
}

// Real files standing where the save should be, which cannot be read as one.
TEST(SaveLoadControllerTest, WhatCannotBeOpenedAsASaveIsLeftInPlace) {
    struct Case {
        const char* name;
        // Runs after the scene is built, because it needs the data folder. An ASSERT inside one of
        // these functions leaves only that function, not the test.
        void (*make)(const std::string& path);
        bool needsNonRoot;
    };
    const Case cases[] = {
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, false},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, false},
        {"a file without read permission",
         [](const std::string& p) {
             DataManager().SaveData(LevelTwelve(), "GameData");
             std::filesystem::permissions(p, std::filesystem::perms::none);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && ::geteuid() == 0) {
            // Root reads a file whatever its permissions; the folder and FIFO
            // cases still show the rule.
            std::printf("skipped \"%s\": running as root, which may read any file\n", c.name);
            continue;
        }
        SaveScene scene;
        c.make(scene.SavePath());
        // symlink_status describes the entry itself without opening it, so it works for a FIFO and
        // for a file without permissions.
        const auto before = std::filesystem::symlink_status(scene.SavePath());
        scene.w.Frame();
        EXPECT_EQ(GlobalVariables::GameData->LevelNumber, 0);
        EXPECT_EQ(scene.w.log.Count(kHeld), 1);
        // Pause and quit are both save points, and neither may write over the held entry.
        scene.w.world.SendApplicationPause(true);
        scene.w.world.SendApplicationQuit();
        const auto after = std::filesystem::symlink_status(scene.SavePath());
        // A save written over the entry would leave a regular file in place of the folder or FIFO.
        // For the unreadable file, which is regular already, the permissions would give it away.
        EXPECT_EQ(after.type(), before.type());
        EXPECT_EQ(after.permissions(), before.permissions());
        // Must come last, as it changes the very permissions compared above.
        std::filesystem::permissions(scene.SavePath(), std::filesystem::perms::owner_all);
    }
}

// Bytes that are not a save: kept aside for the player or a developer, then
// fresh data is written.
TEST(SaveLoadControllerTest, BytesThatAreNotASaveAreKeptAsideBeforeFreshDataIsWritten) {
    // Unlike a failed read, this one delivers the bytes and finds that they are no save. Once they
    // are moved to the ".unreadable" name, the save path is free for fresh data and no hold is
    // needed.
    SaveScene scene;
    scene.WriteSaveFile({'n', 'o', 'p', 'e'});
    scene.w.Frame();
    const std::string kept = scene.SavePath() + ".unreadable";
    EXPECT_EQ(scene.w.log.Count("the file was kept as " + kept), 1);
    std::ifstream in(kept, std::ios::binary);
    // The stream iterators copy every byte, white space included, so the kept file has to match
    // exactly.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "nope");
    EXPECT_EQ(scene.Saved()->Player.Money, 100);
    EXPECT_FALSE(scene.saver->IsSaveFileHeld());
}
