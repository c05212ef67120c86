/*
 * Drives the HTTP configuration backend with a local server whose handler is a lambda in the test.
 * The first test sends each table case through a fresh server, a fresh world and a controller,
 * then compares the stored level order, the log and the last good file with the expected outcome.
 * The second calls the service directly and checks when its callbacks run. Both wait in real time,
 * so their loops poll, sleep briefly and stop at a deadline.
 */
#include "game/persistence/remote_config_http_service.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "engine/loop/world.h"
#include "game/persistence/remote_config_controller.h"
#include "tests/support/fixture_world.h"
#include "tests/support/local_http_server.h"

namespace {

using testing_support::HttpAnswer;
using testing_support::LocalHttpServer;

// Returns the raw bytes. A file that cannot be opened gives an empty string, which then differs
// from the expected document in the check.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The boot step as the game runs it: a controller with the HTTP backend,
// asked for its values on every frame until the game scene is loaded.
TEST(RemoteConfigHttpTest, FetchesKeepsTheLastGoodDocumentAndFallsBackToIt) {
    struct Case {
        const char* name;
        HttpAnswer answer;
        const char* lastGoodBefore;  // nullptr: none kept yet
        // None when the fetch supplied nothing: the saved order then stands.
        std::optional<std::string> order;
        const char* logLine;  // nullptr: no failure line
        // nullptr means the file must not exist afterwards, except in the FIFO case, which is
        // checked separately.
        const char* lastGoodAfter;
        bool lastGoodIsAFifo = false;  // a FIFO stands where the last good file goes
    };
    // No server answer in the table carries "2/1", so that order in a result can only have come
    // from the last good file.
    const char* kept = R"({"level_order": "2/1"})";
    // A refused document must not replace the kept one, so the cases that start with a kept file
    // expect it back unchanged unless the answer was good. The 20000-byte order is well-formed
    // JSON: it gets past the object check and is refused for its length alone.
    const Case cases[] = {
        {"a good answer",
         {200, R"({"level_order": "3/1/2", "n": 4})"},
         kept,
         "3/1/2",
         nullptr,
         R"({"level_order": "3/1/2", "n": 4})"},
        {"an error status",
         {500, R"({"level_order": "9"})"},
         kept,
         "2/1",
         "the server answered 500; using the last good configuration",
         kept},
        {"a slow server",
         {200, R"({"level_order": "9"})", "application/json", 3.0},
         nullptr,
         std::nullopt,
         "; playing without remote values",
         nullptr},
        {"a truncated answer",
         {200, R"({"level_order": "9/9/9/9/9"})", "application/json", 0, 8},
         kept,
         "2/1",
         "using the last good configuration",
         kept},
        {"garbage",
         {200, "<html>hello</html>", "text/html"},
         kept,
         "2/1",
         "the answer is not a JSON object; using the last good configuration",
         kept},
        {"a key twice, refused whole where the last of the two once won",
         {200, R"({"level_order": "3/1/2", "level_order": "9"})"},
         kept,
         "2/1",
         "the answer is not a JSON object; using the last good configuration",
         kept},
        {"a redirect",
         {302, R"({"level_order": "9"})"},
         kept,
         "2/1",
         "the server answered 302; using the last good configuration",
         kept},
        {"a level order the game refuses",
         {200, "{\"level_order\": \"" + std::string(20000, '1') + "\"}"},
         kept,
         "2/1",
         "level_order of 20000 bytes is past the bounds",
         kept},
        {"a FIFO for the last good file",
         {500, R"({"level_order": "9"})"},
         nullptr,
         std::nullopt,
         "; playing without remote values",
         nullptr,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the world, so the world and its controller are destroyed while the
        // server still exists.
        LocalHttpServer server([&c](const testing_support::HttpRequest&) { return c.answer; });
        testing_support::FixtureWorld w;
        const auto lastGood = w.dataFolder() / HttpRemoteConfigService::kLastGoodFileName;
        // The temporary stream closes at the end of the statement, so the whole document is on
        // disk before the controller exists.
        if (c.lastGoodBefore) std::ofstream(lastGood, std::ios::binary) << c.lastGoodBefore;
        // Nothing ever writes to this FIFO. A plain blocking open for reading would not return,
        // and the deadline of the loop below could not end it.
        if (c.lastGoodIsAFifo) {
            ASSERT_EQ(::mkfifo(lastGood.c_str(), 0644), 0);
        }

        engine::WebRequestSettings settings = HttpRemoteConfigService::DefaultSettings();
        // Shorter than the 3.0 of the slow answer, and far enough below the ten-second deadline
        // that the timeout is reported within the loop.
        settings.totalTimeoutSeconds = 1;
        int gameSceneLoads = 0;
        w.world.RegisterScene(1, "GameScene", [&](engine::Scene&) { ++gameSceneLoads; });
        RemoteConfigController* controller = nullptr;
        {
            engine::World::Build build(w.world);
            controller = w.world.CreateObject("Remote").AddComponent<RemoteConfigController>();
            controller->IsRemoveConfigActive = true;
            controller->Service =
                std::make_shared<HttpRemoteConfigService>(server.Url() + "/config", settings);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The deadline turns a fetch that never finishes into failed checks instead of a hanging
        // test.
        while (!controller->NextSceneTriggered() && std::chrono::steady_clock::now() < deadline) {
            controller->GetRemoteConfigValues();
            w.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A few frames more, so that a second load of the game scene would show in the count.
        w.Frames(3);
        EXPECT_EQ(gameSceneLoads, 1);
        // The values were asked for on every pass of the loop, yet only one request may reach the
        // server.
        EXPECT_EQ(server.requestCount(), 1);
        EXPECT_EQ(RemoteConfigController::Instance->RemoteConfigData.CurrentLevelOrder, c.order);
        if (c.logLine) {
            EXPECT_EQ(w.log.Count("Remote config fetch failed: "), 1);
            EXPECT_TRUE(w.log.Contains(c.logLine));
        } else {
            EXPECT_FALSE(w.log.Contains("Remote config fetch failed"));
        }
        // Checked for good and failed fetches alike: the address of the server stays out of the
        // log.
        EXPECT_FALSE(w.log.Contains(server.Url()));
        // Comes before the existence check, because a FIFO also counts as existing. It must still
        // be a FIFO, not replaced by a regular file.
        if (c.lastGoodIsAFifo) {
            EXPECT_TRUE(w.log.Contains("not a regular file"));
            EXPECT_TRUE(std::filesystem::is_fifo(lastGood));
        } else if (c.lastGoodAfter) {
            EXPECT_EQ(ReadFile(lastGood), c.lastGoodAfter);
        } else {
            EXPECT_FALSE(std::filesystem::exists(lastGood));
        }
    }
}

// Two callbacks registered before the answer wait for it; a third registered afterwards runs
// inside the registration call itself.
TEST(RemoteConfigHttpTest, RegistrationsAfterTheAnswerAreCalledAtOnce) {
    LocalHttpServer server([](const testing_support::HttpRequest&) {
        return HttpAnswer{200, R"({"level_order": "4/3"})"};
    });
    testing_support::FixtureWorld w;
    HttpRemoteConfigService service(server.Url());
    EXPECT_FALSE(service.AwaitsAnswer()) << "nothing asked yet";
    int calls = 0;
    service.OnConfigurationUpdated([&] { ++calls; });
    service.OnConfigurationUpdated([&] { ++calls; });
    EXPECT_TRUE(service.AwaitsAnswer()) << "the boot keeps to the clock while it waits";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // No controller runs here, so the test has to call Poll itself for the answer to be taken in.
    while (!service.IsUpdated() && std::chrono::steady_clock::now() < deadline) {
        service.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(service.AwaitsAnswer());
    service.OnConfigurationUpdated([&] { ++calls; });
    // No Poll lies between the registration and this check, so the step from 2 to 3 happened
    // within the call.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(service.GetText("level_order", "1"), "4/3");
    // A key absent from the document gives back the default passed in.
    EXPECT_EQ(service.GetText("missing", "1/2"), "1/2");
    EXPECT_EQ(server.requestCount(), 1);
}

}  // namespace
