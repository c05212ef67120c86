/*
 * Checks how the boot scene gets its level order and hands over to the game scene. BootWorld
 * builds the boot scene and counts loads of the game scene, while ScriptedService holds back its
 * answer until the test calls Answer, so each test picks the frame on which the order arrives. The
 * later tests use the local backend, which reads remote_config.json from the data folder of the
 * world. That file has to be in place before the backend looks for it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/persistence/remote_config_controller.h"
#include "game/persistence/remote_config_local_service.h"
#include "level_test_support.h"

namespace {

using level_test::BootOptions;
using level_test::BuildBootScene;

/// A service that answers only when the test says so.
class ScriptedService : public IRemoteConfigService {
  public:
    // Looked up when GetText is called, so a test can change an entry later to see whether the
    // controller asks again.
    std::map<std::string, std::string> values;
    std::vector<std::function<void()>> waiting;

    void OnConfigurationUpdated(std::function<void()> onUpdated) override {
        waiting.push_back(std::move(onUpdated));
    }
    std::string GetText(const std::string& key, const std::string& defaultValue) override {
        auto it = values.find(key);
        return it == values.end() ? defaultValue : it->second;
    }
    void Answer() {
        // The list is moved out first, so a callback that registers again goes into `waiting` for
        // the next Answer and does not disturb this loop. The clear is needed because a moved-from
        // vector has no specified content.
        auto now = std::move(waiting);
        waiting.clear();
        for (auto& f : now) f();
    }
};

/// A world with a registered boot scene (loaded at once) and a game scene
/// that only counts how often it is loaded.
struct BootWorld {
    explicit BootWorld(const BootOptions& options) {
        // The options are captured by value: scene 0 can be loaded again long after the
        // constructor's parameter is gone.
        w.world.RegisterScene(0, "Boot",
                              [options](engine::Scene& s) { BuildBootScene(s, options); });
        // The lambda keeps `this`, so a BootWorld must stay at the address where it was built.
        w.world.RegisterScene(1, "GameScene", [this](engine::Scene&) { ++gameSceneLoads; });
        w.world.LoadSceneNow(0);
    }
    // Dereferences the single instance, so it must not be called in a world built with
    // `withController = false`.
    RemoteConfigController& controller() const { return *RemoteConfigController::Instance; }
    std::optional<std::string> order() const {
        return controller().RemoteConfigData.CurrentLevelOrder;
    }

    testing_support::FixtureWorld w;
    int gameSceneLoads = 0;
};

// With the remote switch off the game scene loads without any answer, and the order stays empty.
// Asking explicitly afterwards must not load the scene a second time.
TEST(RemoteConfigTest, SwitchedOffLoadsTheGameSceneOnceAndFetchesNothing) {
    BootWorld boot(BootOptions{.remoteOn = false});
    boot.w.Frames(3);
    EXPECT_EQ(boot.gameSceneLoads, 1);
    boot.controller().GetRemoteConfigValues();
    boot.w.Frames(2);
    EXPECT_EQ(boot.gameSceneLoads, 1);
    EXPECT_FALSE(boot.order().has_value());
}

TEST(RemoteConfigTest, SwitchedOnStoresTheOrderAndLoadsOnceWhateverTheRegistrations) {
    auto service = std::make_shared<ScriptedService>();
    service->values["level_order"] = "3/1/2";
    BootWorld boot(BootOptions{.remoteOn = true, .service = service});
    boot.w.Frames(3);
    EXPECT_EQ(service->waiting.size(), 3u);  // one registration per frame
    EXPECT_EQ(boot.gameSceneLoads, 0);

    // Runs all three waiting callbacks in one go; the load count must still end at 1.
    service->Answer();
    boot.w.Frames(2);
    EXPECT_EQ(boot.order(), "3/1/2");
    EXPECT_EQ(boot.gameSceneLoads, 1);
}

// The scripted service has no values and returns whatever default it is handed, so the order seen
// here is the one the controller passed in. No frame follows the answer: the order is stored in
// the callback itself.
TEST(RemoteConfigTest, KeyWithoutRemoteValueGivesTheDefaultOrder) {
    auto service = std::make_shared<ScriptedService>();
    BootWorld boot(BootOptions{.remoteOn = true, .service = service});
    boot.w.Frame();
    service->Answer();
    EXPECT_EQ(boot.order(), "1/2/3/4");
}

TEST(RemoteConfigTest, BootSceneEnteredAgainKeepsTheFirstControllerAndHandsOver) {
    auto service = std::make_shared<ScriptedService>();
    service->values["level_order"] = "2/1";
    BootWorld boot(BootOptions{.remoteOn = true, .service = service});
    boot.w.Frame();
    service->Answer();
    boot.w.Frame();
    ASSERT_EQ(boot.gameSceneLoads, 1);
    RemoteConfigController* first = &boot.controller();
    // A different order from now on: if the second visit to the boot scene fetched again, "9/9"
    // would replace "2/1".
    service->values["level_order"] = "9/9";

    boot.w.world.LoadScene(0);
    boot.w.Frames(3);
    EXPECT_EQ(boot.w.log.Count("ByteBrew can only have one running instance"), 1);
    EXPECT_EQ(RemoteConfigController::Instance.Get(), first);
    EXPECT_EQ(boot.order(), "2/1");
    EXPECT_EQ(boot.gameSceneLoads, 2);  // the handover, not the controller
}

// The wait is 1 s. After 0.9 s nothing is loaded, after 1.1 s in total the game scene is, with one
// log line and no answer from the service.
TEST(RemoteConfigTest, ServiceThatNeverAnswersIsGivenUpAfterTheWait) {
    auto service = std::make_shared<ScriptedService>();
    service->values["level_order"] = "3/1/2";
    BootWorld boot(BootOptions{.remoteOn = true, .service = service, .waitSeconds = 1});
    boot.w.RunFor(0.9);
    EXPECT_EQ(boot.gameSceneLoads, 0);
    boot.w.RunFor(0.2);
    EXPECT_EQ(boot.gameSceneLoads, 1);
    EXPECT_EQ(boot.w.log.Count("Remote configuration did not answer in 1 s"), 1);

    service->Answer();  // late: the order is kept, the game is not loaded again
    boot.w.Frames(2);
    EXPECT_EQ(boot.order(), "3/1/2");
    EXPECT_EQ(boot.gameSceneLoads, 1);
}

// Checks only the load count, since there is no controller to ask for an order.
TEST(RemoteConfigTest, BootSceneWithoutControllerStillLoadsTheGame) {
    BootWorld boot(BootOptions{.withController = false});
    boot.w.Frames(2);
    EXPECT_EQ(boot.gameSceneLoads, 1);
}

TEST(RemoteConfigTest, LocalBackendReadsTextValuesFromTheDataFolder) {
    struct Case {
        const char* what;
        const char* file;  // nullptr: no file
        std::string expected;
        // Counts every line in the log, so an unexpected message fails the case too.
        int logLines;
    };
    // Valid JSON without a usable text value falls back silently: the number 312 is not turned
    // into text. A file that is not a JSON object, or that repeats a key, falls back with one
    // line.
    const Case cases[] = {
        {"no file", nullptr, "fallback", 0},
        {"text value", R"({"level_order": "3/1/2"})", "3/1/2", 0},
        {"other key only", R"({"other": "1"})", "fallback", 0},
        {"number value", R"({"level_order": 312})", "fallback", 0},
        {"not JSON", "level_order=3/1/2", "fallback", 1},
        {"not an object", R"(["3/1/2"])", "fallback", 1},
        // Once the last of the two won; now the file is refused whole.
        {"a key twice", R"({"level_order": "3/1/2", "level_order": "2/1"})", "fallback", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::FixtureWorld w;
        if (c.file) std::ofstream(w.dataFolder() / "remote_config.json") << c.file;
        LocalRemoteConfigService service;
        int answers = 0;
        service.OnConfigurationUpdated([&] { ++answers; });
        // The local backend calls back during the registration, with no polling needed.
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(service.GetText("level_order", "fallback"), c.expected);
        EXPECT_EQ(static_cast<int>(w.log.lines().size()), c.logLines);
    }
}

// A folder, a FIFO or a device in the file's place: one line and the
// defaults, never a blocked start or an exception out of the game.
TEST(RemoteConfigTest, LocalBackendRefusesWhatIsNotARegularFile) {
    // Each of these can trap a plain read: a FIFO without a writer blocks on opening, and
    // /dev/zero never reaches an end. The lambdas capture nothing, which lets them convert to
    // function pointers.
    const std::pair<const char*, void (*)(const std::filesystem::path&)> cases[] = {
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
        {"a FIFO", [](const std::filesystem::path& p) { ::mkfifo(p.c_str(), 0644); }},
        {"a link to /dev/zero",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        testing_support::FixtureWorld w;
        // Put in place before the service is constructed, so the refusal is seen whether it reads
        // then or on the first GetText.
        make(w.dataFolder() / "remote_config.json");
        LocalRemoteConfigService service;
        EXPECT_EQ(service.GetText("level_order", "fallback"), "fallback");
        EXPECT_EQ(w.log.Count("not a regular file"), 1);
    }
}

TEST(RemoteConfigTest, LocalBackendIsUsedWhenTheSceneSetsNoService) {
    BootWorld boot(BootOptions{.remoteOn = true});
    // Written after the boot scene was loaded but before the first frame. The order "5/4" can
    // therefore only be found if the backend reads the file later than the scene load.
    std::ofstream(boot.w.dataFolder() / "remote_config.json") << R"({"level_order": "5/4"})";
    boot.w.Frames(2);
    EXPECT_EQ(boot.order(), "5/4");
    EXPECT_EQ(boot.gameSceneLoads, 1);
}

}  // namespace
