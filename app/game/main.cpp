// The game: in a window when there is a display (and the window front end is
// built), otherwise headless with a scripted player, printing the road of
// every level it plays.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "app/frontend/screen_viewport.h"
#include "app/game/headless_run.h"
#include "app/game/option_checks.h"
#include "app/game/scripted_player.h"
#include "app/scenario/scenario_runner.h"
#include "app/scenario/script_recorder.h"
#include "content/content_loader.h"
#include "engine/base/log.h"
#include "engine/loop/random.h"
#include "engine/loop/world.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/data_folder_lock.h"
#include "engine/platform/device_memory.h"
#include "engine/platform/file_write.h"
#include "game/persistence/remote_config_http_service.h"
#include "game/quality/quality_settings_android.h"
#include "game/quiz/game_sounds.h"
#include "scenes/free_camera_scene.h"
#include "scenes/game_scene.h"
#ifdef QUIZDUEL_HAS_WINDOW
#include "app/picture/software_painter.h"
#include "app/window/run_window.h"
#else
#include "app/game/window_handoff.h"
#endif

namespace {

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Swipe Quiz Duel: drag each card right for yes, left for no."};
    bool headless = false;
    double seconds = 40;
    std::optional<std::uint32_t> seed;
    std::string dataDir;
    std::string contentDir;
    std::string screenshot;
    std::string windowSize;
    int screenshotAfter = 120;
    bool debugControls = false;
    bool autoplay = false;
    std::string scriptFile;
    std::string recordFile;
    int levels = 0;
    float accuracy = 0.75f;
    int frames = 0;
    std::optional<int> deviceMemoryMb;
    bool development = false;
    std::string remoteConfigUrl;
    bool freeCamera = false;
    cli.add_flag("--headless", headless, "Play without a window, with a scripted player");
    CLI::Option* secondsOption =
        cli.add_option("--seconds", seconds, "How long a headless game lasts (game time)")
            ->check(app::kSecondsCheck);
    cli.add_option("--seed", seed, "Seed of the random generator (default: unseeded)");
    cli.add_option("--data-dir", dataDir,
                   "Folder for the save file and settings (:memory: keeps them in memory)")
        ->check(app::kNotEmptyCheck);
    cli.add_option("--content", contentDir, "Folder with the game's content files")
        ->check(app::kNotEmptyCheck);
    cli.add_flag("--debug-controls", debugControls, "Debug keys and win/fail buttons");
    cli.add_flag("--autoplay", autoplay, "Window only: let the scripted player play");
    cli.add_flag("--free-camera", freeCamera,
                 "Window only: the free camera scene (drag pans, pinch and double tap zoom)");
    cli.add_option("--screenshot", screenshot, "Save a picture of a frame (headless too) and quit");
    cli.add_option(
           "--window-size", windowSize,
           "Open the window (or paint headless pictures) at WxH, e.g. 390x844 (a phone's screen)")
        ->check(app::kWindowSizeCheck);
    cli.add_option("--screenshot-after", screenshotAfter, "Frames before the screenshot")
        ->check(app::RangeCheck(1, 1000000));
    cli.add_option("--levels", levels, "Headless: stop once this many levels have ended")
        ->check(app::RangeCheck(1, 1000000));
    cli.add_option("--accuracy", accuracy, "Headless: the scripted player's share of right answers")
        ->check(app::RangeCheck(0.0f, 1.0f));
    bool frameTiming = false;
    cli.add_flag("--frame-timing", frameTiming,
                 "Headless: at the end, print the time of the playing frames beside the frames "
                 "that changed state");
    cli.add_option("--frames", frames, "Stop after this many frames (start-up measurements)")
        ->check(app::RangeCheck(1, 1000000));
    cli.add_option("--script", scriptFile, "Play a scenario script of actions and checks")
        ->check(app::kNotEmptyCheck);
    cli.add_option("--record", recordFile,
                   "Window only: write the player's input as a scenario script that replays "
                   "it headless")
        ->check(app::kNotEmptyCheck);
    cli.add_option("--device-memory-mb", deviceMemoryMb,
                   "Device memory in MB for the quality tier (default: the system's)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--remote-config-url", remoteConfigUrl,
                   "Fetch the remote configuration (a JSON object) from this http(s) URL");
    cli.add_flag("--development", development,
                 "Development build: debug log, debug keys, no remote configuration");
    std::string traceFile;
    bool noTrace = false, updateScreenshots = false;
    cli.add_option("--trace", traceFile, "Write a trace of the script, line by line, as HTML");
    cli.add_flag("--no-trace", noTrace, "Write no trace beside a script that fails");
    cli.add_flag("--update-screenshots", updateScreenshots,
                 "Write the missing or changed pictures of the script's screenshot checks");
    CLI11_PARSE(cli, argc, argv);
#ifdef QUIZDUEL_WINDOW_PROGRAM
    // Pictures without a window are painted by the window program's painter
    // too, which then starts no window: hand over.
    if ((headless || !HasDisplay()) &&
        (!screenshot.empty() || !traceFile.empty() || (!scriptFile.empty() && !noTrace)))
        app::HandOverToWindow(argv);
#endif
#ifndef QUIZDUEL_HAS_WINDOW
    // A window is the window program's: hand over before taking the data
    // folder or loading anything, so nothing is done twice.
    if (!headless && HasDisplay()) {
        app::HandOverToWindow(argv);  // returns only when there is no window to hand over to
        std::fprintf(stderr, "Playing headless.\n");
    }
#endif

    // A recording replays only with the seed it was played with: pick one.
    if (!recordFile.empty() && !seed) seed = std::random_device{}();
    if (seed) engine::Random::Seed(*seed);
    if (!dataDir.empty()) engine::SetPersistentDataFolder(dataDir);
    // One running game per data folder: two would write over each other's save.
    const engine::DataFolderLock folderLock(engine::PersistentDataFolder());
    if (folderLock.state() == engine::DataFolderLock::State::HeldElsewhere ||
        folderLock.state() == engine::DataFolderLock::State::Refused) {
        std::fprintf(stderr, "Cannot start: %s\n", folderLock.reason().c_str());
        return 3;
    }
    if (folderLock.state() == engine::DataFolderLock::State::Unavailable)
        engine::Log::Info(folderLock.reason());
    // Only with the lock held is no other game writing a temporary there.
    if (folderLock.state() == engine::DataFolderLock::State::Held)
        engine::RemoveStaleTemporaries(engine::PersistentDataFolder());
    if (deviceMemoryMb) engine::SetDeviceMemoryOverride(*deviceMemoryMb);
    // The chosen tier, once per run (every load of the game scene decides again).
    QualitySettingsAndroid::OnTierChosen = [printed = false](const std::string& line) mutable {
        if (printed) return;
        printed = true;
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };

    std::shared_ptr<const content::GameContent> gameContent;
    const auto folder =
        contentDir.empty() ? content::DefaultContentFolder() : std::filesystem::path(contentDir);
    try {
        gameContent =
            std::make_shared<const content::GameContent>(content::LoadGameContent(folder));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Cannot start: %s\n", e.what());
        return 2;
    }

    // A released game by default: the remote configuration and its level
    // order reach the player. The development build plays the list's order.
    scenes::GameSceneOptions gameOptions;
    gameOptions.debugControls = debugControls || development;
    gameOptions.buildType =
        development ? LevelManager::BuildTypes::DEVELOPMENT : LevelManager::BuildTypes::RELEASE;
    scenes::BootSceneOptions bootOptions;
    bootOptions.remoteConfigActive = !development;
    if (!remoteConfigUrl.empty())
        bootOptions.remoteConfigService =
            std::make_shared<HttpRemoteConfigService>(remoteConfigUrl);

    std::unique_ptr<scenario::ScenarioRunner> script;
    if (!scriptFile.empty()) {
        std::string error;
        const std::optional<std::string> text = scenario::ReadScriptFile(scriptFile, error);
        if (!text) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        script =
            std::make_unique<scenario::ScenarioRunner>(scriptFile, scenario::ParseScript(*text));
        script->SetTrace(traceFile, !noTrace);
        script->SetUpdateScreenshots(updateScreenshots);
        // A script run ends after an hour of game time; --seconds, shorter.
        if (secondsOption->count() > 0) script->SetTimeLimit(seconds);
        gameOptions.onGameSceneBuilt = [&script](const scenes::GameSceneObjects& objects) {
            script->Attach(objects);
        };
    }
    const auto reportScript = [&script](int code) {
        if (!script) return code;
        std::fprintf(script->passed() ? stdout : stderr, "%s\n", script->message().c_str());
        return script->passed() ? 0 : 1;
    };

    const std::optional<app::WindowSizeOption> size = app::ParseWindowSize(windowSize);
#ifdef QUIZDUEL_HAS_WINDOW
    const picture::PictureSource pictures =
        picture::SoftwarePictures(folder.string(), size ? size->width : 0, size ? size->height : 0);
#else
    const picture::PictureSource pictures;  // painted by the window program only
#endif
    if (script) script->SetPictures(pictures);
#ifdef QUIZDUEL_HAS_WINDOW
    if (!headless && HasDisplay()) {
        engine::World world;
        app::ScriptedPlayer player;
        if (autoplay && !script)
            gameOptions.onGameSceneBuilt = [&player](const scenes::GameSceneObjects& objects) {
                player.Attach(objects);
            };
        std::optional<scenario::ScriptRecorder> recorder;
        if (!recordFile.empty()) {
            recorder.emplace(
                "# Recorded in the window. Replay it on a data folder that starts\n"
                "# where this one did (the first checks) with\n"
                "#   quizduel --headless --seed " +
                std::to_string(*seed) + " --script FILE\n");
            gameOptions.onGameSceneBuilt = [built = gameOptions.onGameSceneBuilt,
                                            &recorder](const scenes::GameSceneObjects& objects) {
                if (built) built(objects);
                recorder->Attach(objects);
            };
        }
        scenes::RegisterScenes(world, gameContent, gameOptions, bootOptions);
        scenes::RegisterFreeCameraScene(world);
        world.LoadSceneNow(freeCamera ? scenes::kFreeCameraSceneBuildIndex
                                      : scenes::kBootSceneBuildIndex);
        app_window::WindowOptions window;
        window.contentRoot = folder.string();
        if (autoplay) window.beforeFrame = [&player](engine::World& w) { player.BeforeFrame(w); };
        if (frames > 0) {
            window.maxFrames = frames;
            // Asked after the first frame is on the screen.
            window.closeRequested = [reported = false]() mutable {
                if (!reported) {
                    reported = true;
                    std::printf("first frame\n");
                    std::fflush(stdout);
                }
                return false;
            };
        }
        frontend::PointerFeed feed(world.screen());
        window.pointerFeed = &feed;
        if (script) {
            script->UseFeed(feed);
            window.beforeFrame = [&script](engine::World& w) { script->BeforeFrame(w); };
            window.closeRequested = [&script] { return script->finished(); };
        }
        if (size) {
            window.windowWidth = size->width;
            window.windowHeight = size->height;
        }
        if (!screenshot.empty()) {
            window.screenshotPath = screenshot;
            window.screenshotAfterFrames = screenshotAfter;
        }
        // The window's sound device takes its copy of the clips as it opens.
        GameSounds::Install();
        if (recorder) {
            // The replay's frames: each recorded line lands on its own frame.
            window.fixedFrameTime = scenario::kReplayFrameSeconds;
            window.frameInput = [&recorder](engine::World& w) { recorder->BeforeFrame(w); };
            window.onTextTyped = [&recorder](engine::World& w, const std::string& text) {
                recorder->Typed(w, text);
            };
            window.onFieldKey = [&recorder](engine::World& w, engine::Key key) {
                recorder->FieldKey(w, key);
            };
            window.onPause = [&recorder](engine::World& w, bool paused) {
                recorder->Paused(w, paused);
            };
        }
        const int code = app_window::RunWindow(world, window);
        if (recorder) {
            std::ofstream out(recordFile, std::ios::binary | std::ios::trunc);
            out << recorder->Script(world);
            out.close();
            if (!out) {
                std::fprintf(stderr, "%s: cannot write the recording\n", recordFile.c_str());
                return 2;
            }
            std::printf("recorded %s\n", recordFile.c_str());
        }
        return code != 0 ? code : reportScript(code);
    }
#else
    (void)autoplay;
    (void)freeCamera;
#endif
    if (!recordFile.empty()) {
        std::fprintf(stderr, "--record records the player in the window: it needs a display\n");
        return 2;
    }
    std::optional<engine::Screen> screen;
    if (size) screen = frontend::ScreenFor(size->width, size->height);
    if (script)
        return reportScript(
            app::RunScenarioHeadless(gameContent, gameOptions, bootOptions, *script, screen));
    return app::RunHeadless(gameContent, gameOptions,
                            {accuracy, seconds, levels, frames, frameTiming, screenshot,
                             screenshotAfter, pictures, screen},
                            bootOptions);
}
