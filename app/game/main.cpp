// The game: in a window when there is a display (and the window front end is
// built), otherwise headless with a scripted player, printing the road of
// every level it plays.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/frontend/screen_viewport.h"
#include "app/game/headless_run.h"
#include "app/game/option_checks.h"
#include "app/game/scripted_player.h"
#include "app/picture/svg_picture.h"
#include "app/scenario/scenario_runner.h"
#include "app/scenario/script_recorder.h"
#include "app/window/window_options.h"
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
#include "app/frontend/content_watch.h"
#include "app/picture/software_painter.h"
#include "app/window/run_window.h"
#include "scenes/content_reload.h"
#else
#include "app/game/window_handoff.h"
#endif

namespace {

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

/// Every option of the command line, with its default.
struct Options {
    bool headless = false;
    double seconds = 40;
    CLI::Option* secondsOption = nullptr;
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
    bool frameTiming = false;
    int frames = 0;
    std::optional<int> deviceMemoryMb;
    bool development = false;
    std::string remoteConfigUrl;
    bool freeCamera = false;
    std::string traceFile;
    bool noTrace = false;
    bool updateScreenshots = false;
    bool watch = false;
};

/// The options in the order --help lists them.
void AddOptions(CLI::App& cli, Options& o) {
    cli.add_flag("--headless", o.headless, "Play without a window, with a scripted player");
    o.secondsOption =
        cli.add_option("--seconds", o.seconds, "How long a headless game lasts (game time)")
            ->check(app::kSecondsCheck);
    cli.add_option("--seed", o.seed, "Seed of the random generator (default: unseeded)");
    cli.add_option("--data-dir", o.dataDir,
                   "Folder for the save file and settings (:memory: keeps them in memory)")
        ->check(app::kNotEmptyCheck);
    cli.add_option("--content", o.contentDir, "Folder with the game's content files")
        ->check(app::kNotEmptyCheck);
    cli.add_flag("--debug-controls", o.debugControls, "Debug keys and win/fail buttons");
    cli.add_flag("--autoplay", o.autoplay, "Window only: let the scripted player play");
    cli.add_flag("--free-camera", o.freeCamera,
                 "Window only: the free camera scene (drag pans, pinch and double tap zoom)");
    cli.add_option("--screenshot", o.screenshot,
                   "Save a picture of a frame (headless too) and quit");
    cli.add_option(
           "--window-size", o.windowSize,
           "Open the window (or paint headless pictures) at WxH, e.g. 390x844 (a phone's screen)")
        ->check(app::kWindowSizeCheck);
    cli.add_option("--screenshot-after", o.screenshotAfter, "Frames before the screenshot")
        ->check(app::RangeCheck(1, 1000000));
    cli.add_option("--levels", o.levels, "Headless: stop once this many levels have ended")
        ->check(app::RangeCheck(1, 1000000));
    cli.add_option("--accuracy", o.accuracy,
                   "Headless: the scripted player's share of right answers")
        ->check(app::RangeCheck(0.0f, 1.0f));
    cli.add_flag("--frame-timing", o.frameTiming,
                 "Headless: at the end, print the time of the playing frames beside the frames "
                 "that changed state");
    cli.add_option("--frames", o.frames, "Stop after this many frames (start-up measurements)")
        ->check(app::RangeCheck(1, 1000000));
    cli.add_option("--script", o.scriptFile, "Play a scenario script of actions and checks")
        ->check(app::kNotEmptyCheck);
    cli.add_option("--record", o.recordFile,
                   "Window only: write the player's input as a scenario script that replays "
                   "it headless")
        ->check(app::kNotEmptyCheck);
    cli.add_option("--device-memory-mb", o.deviceMemoryMb,
                   "Device memory in MB for the quality tier (default: the system's)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--remote-config-url", o.remoteConfigUrl,
                   "Fetch the remote configuration (a JSON object) from this http(s) URL");
    cli.add_flag("--development", o.development,
                 "Development build: debug log, debug keys, no remote configuration");
    cli.add_option("--trace", o.traceFile, "Write a trace of the script, line by line, as HTML");
    cli.add_flag("--no-trace", o.noTrace, "Write no trace beside a script that fails");
    cli.add_flag("--update-screenshots", o.updateScreenshots,
                 "Write the missing or changed pictures of the script's screenshot checks");
    cli.add_flag("--watch", o.watch,
                 "Window only: reload the content files and tile levels when they change");
}

#ifdef QUIZDUEL_WINDOW_PROGRAM
/// Whether the run compares or writes pixels: a screenshot, or a script with
/// a screenshot check (or --update-screenshots). Those are painted by the
/// window program's software painter; a trace's pictures are drawn as vector
/// pictures by any build. A script that cannot be read says so later.
bool PaintsPixels(const Options& o) {
    if (!o.screenshot.empty()) return true;
    if (o.scriptFile.empty()) return false;
    if (o.updateScreenshots) return true;
    std::string error;
    const std::optional<std::string> text = scenario::ReadScriptFile(o.scriptFile, error);
    if (!text) return false;
    const scenario::Script script = scenario::ParseScript(*text);
    return std::any_of(script.steps.begin(), script.steps.end(), [](const scenario::Step& step) {
        return step.kind == scenario::Step::Kind::ExpectScreenshot;
    });
}
#endif

/// The exit code when another game holds the data folder (or it cannot be
/// locked at all); none when this game may use it.
std::optional<int> RefusedByLock(const engine::DataFolderLock& lock) {
    if (lock.state() == engine::DataFolderLock::State::HeldElsewhere ||
        lock.state() == engine::DataFolderLock::State::Refused) {
        std::fprintf(stderr, "Cannot start: %s\n", lock.reason().c_str());
        return 3;
    }
    if (lock.state() == engine::DataFolderLock::State::Unavailable)
        engine::Log::Info(lock.reason());
    // Only with the lock held is no other game writing a temporary there.
    if (lock.state() == engine::DataFolderLock::State::Held)
        engine::RemoveStaleTemporaries(engine::PersistentDataFolder());
    return std::nullopt;
}

/// The device's memory as the command line sets it, and the chosen quality
/// tier printed once per run (every load of the game scene decides again).
void SetUpDevice(const Options& o) {
    if (o.deviceMemoryMb) engine::SetDeviceMemoryOverride(*o.deviceMemoryMb);
    QualitySettingsAndroid::OnTierChosen = [printed = false](const std::string& line) mutable {
        if (printed) return;
        printed = true;
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
}

/// The content of `folder`, or none after a line saying why it cannot be used.
std::shared_ptr<const content::GameContent> LoadContent(const std::filesystem::path& folder) {
    try {
        return std::make_shared<const content::GameContent>(content::LoadGameContent(folder));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Cannot start: %s\n", e.what());
        return nullptr;
    }
}

/// A released game by default: the remote configuration and its level
/// order reach the player. The development build plays the list's order.
void ChooseBuild(const Options& o, scenes::GameSceneOptions& game, scenes::BootSceneOptions& boot) {
    game.debugControls = o.debugControls || o.development;
    game.buildType =
        o.development ? LevelManager::BuildTypes::DEVELOPMENT : LevelManager::BuildTypes::RELEASE;
    boot.remoteConfigActive = !o.development;
    if (!o.remoteConfigUrl.empty())
        boot.remoteConfigService = std::make_shared<HttpRemoteConfigService>(o.remoteConfigUrl);
}

/// The scenario script of --script, attached to every game scene built; none
/// without the option. False after a line saying why the script is refused.
bool LoadScript(const Options& o, scenes::GameSceneOptions& game,
                std::unique_ptr<scenario::ScenarioRunner>& script) {
    if (o.scriptFile.empty()) return true;
    std::string error;
    const std::optional<std::string> text = scenario::ReadScriptFile(o.scriptFile, error);
    if (!text) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    script = std::make_unique<scenario::ScenarioRunner>(o.scriptFile, scenario::ParseScript(*text));
    script->SetTrace(o.traceFile, !o.noTrace);
    script->SetUpdateScreenshots(o.updateScreenshots);
    // A script run ends after an hour of game time; --seconds, shorter.
    if (o.secondsOption->count() > 0) script->SetTimeLimit(o.seconds);
    game.onGameSceneBuilt = [&script](const scenes::GameSceneObjects& objects) {
        script->Attach(objects);
    };
    return true;
}

/// The script's verdict printed; its exit code (`code` without a script).
int ReportScript(const scenario::ScenarioRunner* script, int code) {
    if (!script) return code;
    std::fprintf(script->passed() ? stdout : stderr, "%s\n", script->message().c_str());
    return script->passed() ? 0 : 1;
}

#ifdef QUIZDUEL_HAS_WINDOW
/// The window's options for the command line's frames, size and screenshot.
app_window::WindowOptions WindowOptionsFor(const Options& o, const std::filesystem::path& folder) {
    app_window::WindowOptions window;
    window.contentRoot = folder.string();
    if (o.frames > 0) {
        window.maxFrames = o.frames;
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
    if (const auto size = app::ParseWindowSize(o.windowSize)) {
        window.windowWidth = size->width;
        window.windowHeight = size->height;
    }
    if (!o.screenshot.empty()) {
        window.screenshotPath = o.screenshot;
        window.screenshotAfterFrames = o.screenshotAfter;
    }
    return window;
}

/// The recorder of --record, fed by the window: each recorded line lands on
/// a frame of its own when replayed.
void RecordInWindow(scenario::ScriptRecorder& recorder, app_window::WindowOptions& window) {
    window.fixedFrameTime = scenario::kReplayFrameSeconds;
    window.frameInput = [&recorder](engine::World& w) { recorder.BeforeFrame(w); };
    window.onTextTyped = [&recorder](engine::World& w, const std::string& text) {
        recorder.Typed(w, text);
    };
    window.onFieldKey = [&recorder](engine::World& w, engine::Key key) {
        recorder.FieldKey(w, key);
    };
    window.onPause = [&recorder](engine::World& w, bool paused) { recorder.Paused(w, paused); };
}

/// The recording written to `path`; false after a line saying why it could not be.
bool WriteRecording(const std::string& path, const std::string& recording) {
    // Never through a link planted at the name; an earlier recording stays
    // whole until this one is.
    try {
        engine::ReplaceFile(path, recording);
    } catch (const engine::FileError& e) {
        std::fprintf(stderr, "%s: cannot write the recording: %s\n", path.c_str(), e.what());
        return false;
    }
    std::printf("recorded %s\n", path.c_str());
    return true;
}

/// --watch: the content folder looked at before every frame and reloaded
/// once a change has settled.
struct WatchedContent {
    frontend::ContentWatch watch;
    scenes::ContentReload reload;

    void BeforeFrame() {
        if (const std::vector<std::string> changed = watch.Poll(); !changed.empty())
            reload.Reload(changed);
        reload.KeepBanner();
    }
};

/// The game in the window, played by the player, the scripted player
/// (--autoplay) or a script, and recorded with --record.
int PlayInWindow(const Options& o, std::shared_ptr<const content::GameContent> gameContent,
                 const std::filesystem::path& folder, scenes::GameSceneOptions gameOptions,
                 scenes::BootSceneOptions bootOptions, scenario::ScenarioRunner* script) {
    engine::World world;
    app::ScriptedPlayer player;
    if (o.autoplay && !script)
        gameOptions.onGameSceneBuilt = [&player](const scenes::GameSceneObjects& objects) {
            player.Attach(objects);
        };
    std::optional<scenario::ScriptRecorder> recorder;
    if (!o.recordFile.empty()) {
        recorder.emplace(
            "# Recorded in the window. Replay it on a data folder that starts\n"
            "# where this one did (the first checks) with\n"
            "#   quizduel --headless --seed " +
            std::to_string(*o.seed) + " --script FILE\n");
        gameOptions.onGameSceneBuilt = [built = gameOptions.onGameSceneBuilt,
                                        &recorder](const scenes::GameSceneObjects& objects) {
            if (built) built(objects);
            recorder->Attach(objects);
        };
    }
    // A reload registers the game scene again: with the same services.
    scenes::CompleteSceneOptions(gameOptions, bootOptions);
    std::optional<WatchedContent> watched;
    if (o.watch)
        watched.emplace(
            WatchedContent{frontend::ContentWatch(folder),
                           scenes::ContentReload(world, folder, gameContent, gameOptions)});
    scenes::RegisterScenes(world, std::move(gameContent), gameOptions, bootOptions);
    scenes::RegisterFreeCameraScene(world);
    world.LoadSceneNow(o.freeCamera ? scenes::kFreeCameraSceneBuildIndex
                                    : scenes::kBootSceneBuildIndex);
    app_window::WindowOptions window = WindowOptionsFor(o, folder);
    if (o.autoplay) window.beforeFrame = [&player](engine::World& w) { player.BeforeFrame(w); };
    frontend::PointerFeed feed(world.screen());
    window.pointerFeed = &feed;
    if (script) {
        script->UseFeed(feed);
        window.beforeFrame = [script](engine::World& w) { script->BeforeFrame(w); };
        window.closeRequested = [script] { return script->finished(); };
    }
    // The window's sound device takes its copy of the clips as it opens.
    GameSounds::Install();
    if (recorder) RecordInWindow(*recorder, window);
    if (watched)
        window.beforeFrame = [&watched, then = std::move(window.beforeFrame)](engine::World& w) {
            watched->BeforeFrame();
            if (then) then(w);
        };
    const int code = app_window::RunWindow(world, window);
    if (recorder && !WriteRecording(o.recordFile, recorder->Script(world))) return 2;
    return code != 0 ? code : ReportScript(script, code);
}
#endif

/// The game without a window: a script's, or the scripted player's.
int PlayHeadless(const Options& o, std::shared_ptr<const content::GameContent> gameContent,
                 const scenes::GameSceneOptions& gameOptions,
                 const scenes::BootSceneOptions& bootOptions, scenario::ScenarioRunner* script,
                 const picture::PictureSource& pictures) {
    if (!o.recordFile.empty()) {
        std::fprintf(stderr, "--record records the player in the window: it needs a display\n");
        return 2;
    }
    const std::optional<app::WindowSizeOption> size = app::ParseWindowSize(o.windowSize);
    std::optional<engine::Screen> screen;
    if (size) screen = frontend::ScreenFor(size->width, size->height);
    if (o.watch) {
        std::fprintf(stderr, "--watch reloads the content in the window: it needs a display\n");
        return 2;
    }
    if (script)
        return ReportScript(script, app::RunScenarioHeadless(std::move(gameContent), gameOptions,
                                                             bootOptions, *script, screen));
    return app::RunHeadless(std::move(gameContent), gameOptions,
                            {o.accuracy, o.seconds, o.levels, o.frames, o.frameTiming, o.screenshot,
                             o.screenshotAfter, pictures, screen},
                            bootOptions);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Swipe Quiz Duel: drag each card right for yes, left for no."};
    Options o;
    AddOptions(cli, o);
    CLI11_PARSE(cli, argc, argv);
#ifdef QUIZDUEL_WINDOW_PROGRAM
    // Pixel pictures without a window are painted by the window program's
    // painter too, which then starts no window: hand over.
    if ((o.headless || !HasDisplay()) && PaintsPixels(o)) app::HandOverToWindow(argv);
#endif
#ifndef QUIZDUEL_HAS_WINDOW
    // A window is the window program's: hand over before taking the data
    // folder or loading anything, so nothing is done twice.
    if (!o.headless && HasDisplay()) {
        app::HandOverToWindow(argv);  // returns only when there is no window to hand over to
        std::fprintf(stderr, "Playing headless.\n");
    }
#endif

    // A recording replays only with the seed it was played with: pick one.
    if (!o.recordFile.empty() && !o.seed) o.seed = std::random_device{}();
    if (o.seed) engine::Random::Seed(*o.seed);
    if (!o.dataDir.empty()) engine::SetPersistentDataFolder(o.dataDir);
    // One running game per data folder: two would write over each other's save.
    const engine::DataFolderLock folderLock(engine::PersistentDataFolder());
    if (const std::optional<int> refused = RefusedByLock(folderLock)) return *refused;
    SetUpDevice(o);

    const auto folder = o.contentDir.empty() ? content::DefaultContentFolder()
                                             : std::filesystem::path(o.contentDir);
    std::shared_ptr<const content::GameContent> gameContent = LoadContent(folder);
    if (!gameContent) return 2;
    scenes::GameSceneOptions gameOptions;
    scenes::BootSceneOptions bootOptions;
    ChooseBuild(o, gameOptions, bootOptions);
    std::unique_ptr<scenario::ScenarioRunner> script;
    if (!LoadScript(o, gameOptions, script)) return 2;
    [[maybe_unused]] const std::optional<app::WindowSizeOption> size =
        app::ParseWindowSize(o.windowSize);
#ifdef QUIZDUEL_HAS_WINDOW
    const picture::PictureSource pictures =
        picture::SoftwarePictures(folder.string(), size ? size->width : 0, size ? size->height : 0);
#else
    const picture::PictureSource pictures;  // painted by the window program only
#endif
    if (script) {
        script->SetPictures(pictures);
        // The trace's pictures: vector drawings of the frame, at the size a
        // picture would be painted.
        script->SetVectorPictures(std::make_shared<picture::SvgPictures>(
            folder.string(), app_window::kDefaultFontPath, size ? size->width : 0,
            size ? size->height : 0));
    }

#ifdef QUIZDUEL_HAS_WINDOW
    if (!o.headless && HasDisplay())
        return PlayInWindow(o, gameContent, folder, gameOptions, bootOptions, script.get());
#endif
    return PlayHeadless(o, gameContent, gameOptions, bootOptions, script.get(), pictures);
}
