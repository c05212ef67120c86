// The game in a browser page. The page (index.html, main.js) owns the canvas,
// the clock and the browser's storage; this side owns the world. The page
// calls the functions below: quiz_start once the data folder is restored,
// then quiz_frame on every animation frame, and the input functions as the
// browser reports pointers. Console lines starting "quizduel:" report the
// game's state changes (the browser test reads them).
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/frontend/content_watch.h"
#include "app/frontend/pointer_feed.h"
#include "app/frontend/screen_viewport.h"
#include "app/scenario/scenario_names.h"
#include "app/scenario/scenario_runner.h"
#include "app/scenario/scenario_script.h"
#include "app/scenario/script_recorder.h"
#include "app/web/canvas_commands.h"
#include "app/web/folder_watch.h"
#include "app/web/screen_mirror.h"
#include "app/web/test_probe.h"
#include "app/web/web_feedback.h"
#include "content/content_loader.h"
#include "engine/base/log.h"
#include "engine/loop/random.h"
#include "engine/loop/world.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/device_memory.h"
#include "engine/platform/file_write.h"
#include "engine/platform/target_frame_rate.h"
#include "engine/render/quality_levels.h"
#include "engine/scene/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_raycast.h"
#include "game/game_flow/game_state_factory.h"
#include "game/game_flow/game_state_manager.h"
#include "game/persistence/global_variables.h"
#include "game/persistence/level_manager.h"
#include "game/quiz/game_sounds.h"
#include "game/settings/motion_preference.h"
#include "game/tiles/tile_level_files.h"
#include "scenes/content_reload.h"
#include "scenes/game_scene.h"

// One call a line (standard output would take each line through the C
// library and the runtime's terminal a byte at a time); the console keeps
// the log's two levels apart.
// clang-format off
EM_JS(void, quiz_js_log, (int error, const char* line), {
  if (error) console.error(UTF8ToString(line)); else console.log(UTF8ToString(line));
});
// The canvas as it stands (the last frame painted) as a PNG file in
// base64, for a script's trace: measured first, then copied into a buffer
// of that size.
EM_JS(int, quiz_js_canvas_png_size, (), {
  const canvas = document.getElementById("game");
  const url = canvas ? canvas.toDataURL("image/png") : ",";
  Module.quizCanvasPng = url.substring(url.indexOf(",") + 1);
  return Module.quizCanvasPng.length;
});
EM_JS(void, quiz_js_canvas_png_copy, (char* out, int size), {
  stringToUTF8(Module.quizCanvasPng, out, size);
  Module.quizCanvasPng = "";
});
// clang-format on

namespace {

// Where the page mounts the browser-backed folder and the packed content.
constexpr const char* kDataFolder = "/data";
constexpr const char* kContentFolder = "/content";
// A long stall (a background tab) counts as one ordinary frame, not a jump.
constexpr float kMaxFrameSeconds = 0.1f;

struct Game {
    // Before the world: they outlive its teardown.
    app_web::WebAudio audio;
    app_web::WebHaptics haptics;
    engine::World world;
    frontend::PointerFeed feed;
    frontend::ScreenViewport viewport;
    app_web::CanvasCommands draw;
    app_web::FolderWatch dataWatch{kDataFolder};
    app_web::TestProbe probe;
    std::string probeLine;
    app_web::ScreenMirror mirror;
    std::unique_ptr<scenario::ScenarioRunner> script;    // while one plays
    std::unique_ptr<scenario::ScriptRecorder> recorder;  // with ?record=1
    std::string recording;                               // the last one handed out
    std::string trace;                                   // of the script, once it ended
    bool levelEnded = false;                             // a level ended since the page last asked
    std::optional<GameStates> lastState;
    int lastMoney = -1;
    bool paused = false;
    bool drawChanged = true;
    int frames = 0;  // frames run so far
    int canvasWidth = 1;
    int canvasHeight = 1;
    frontend::SafeInsets insets;  // the page's safe area, canvas pixels
    // Filled by LoadContent after the first frame: only the game scene reads it.
    std::shared_ptr<content::GameContent> content = std::make_shared<content::GameContent>();
    enum class Content { NotLoaded, Loaded, Failed } contentState = Content::NotLoaded;
    bool clipsSent = false;  // the sound clips have their samples, and the page its copy
    // ?development=1: the page hands over content files the server changed.
    std::unique_ptr<scenes::ContentReload> reload;
    std::vector<std::string> contentFiles;    // the names the page may hand over
    std::vector<std::string> contentChanged;  // handed over, reloaded before the next frame
    std::string contentText;                  // the page writes a file's text here
};

Game* game = nullptr;

/// Loads the packed content files once; false when they cannot be loaded
/// (the reason is printed).
bool LoadContent() {
    if (game->contentState == Game::Content::NotLoaded) {
        try {
            *game->content = content::LoadGameContent(kContentFolder);
            game->contentState = Game::Content::Loaded;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Cannot start: %s\n", e.what());
            game->contentState = Game::Content::Failed;
        }
    }
    return game->contentState == Game::Content::Loaded;
}

void ReportState() {
    const GameStateManager* states = GameStateManager::Instance.Get();
    if (!states) return;
    const GameStates now = states->GetCurrentGameState();
    const int money = GlobalVariables::GameData ? GlobalVariables::GameData->Player.Money : 0;
    const LevelManager* levels = LevelManager::Instance.Get();
    const int level = levels ? levels->_levelNumber : 0;
    if (game->lastState != now) {
        std::printf("quizduel: state %s level %d money %d\n",
                    Dovra::GameStatesFactory::ToString(now).c_str(), level, money);
        if (now == GameStates::LEVEL_COMPLETE || now == GameStates::LEVEL_FAIL)
            game->levelEnded = true;
    } else if (money != game->lastMoney)
        std::printf("quizduel: money %d level %d\n", money, level);
    game->lastState = now;
    game->lastMoney = money;
}

void FitScreen() {
    // The game's screen takes the canvas's shape, so the game fills the
    // phone, and keeps its buttons inside the safe area.
    const engine::Screen screen =
        frontend::ScreenFor(game->canvasWidth, game->canvasHeight, game->insets);
    if (!(screen == game->world.screen())) game->world.screen() = screen;
    game->viewport =
        frontend::ScreenViewport::Fit(game->world.screen(), game->canvasWidth, game->canvasHeight);
    game->feed.SetScreen(game->world.screen());
}

}  // namespace

extern "C" {

/// Builds the world. `memoryMegabytes` is the browser's figure for the
/// device's memory (0 when it gives none); `seed` seeds the random
/// generator when not negative; `development` not 0 plays the development
/// build, as the desktop game's --development does (its gear, FPS counter,
/// log console and debug keys; no remote configuration). A non-empty `scriptText` is a scenario
/// script (named `scriptName` in its messages) that plays the game instead
/// of the player; its last line, "scenario passed: N checks" or the failure,
/// is printed after "quizduel: ". Returns 0. The first frame needs only the
/// boot scene: the content files are loaded after it (quiz_between_frames,
/// or the second frame at the latest), and a content error stops the game
/// there (quiz_frame).
EMSCRIPTEN_KEEPALIVE int quiz_start(int memoryMegabytes, int seed, int development,
                                    const char* scriptName, const char* scriptText) {
    engine::Log::SetSink([](const engine::LogLine& line) {
        quiz_js_log(line.level == engine::LogLevel::Error ? 1 : 0, line.text.c_str());
    });
    engine::SetPersistentDataFolder(kDataFolder);
    if (memoryMegabytes > 0)
        engine::SetDeviceMemoryProvider([memoryMegabytes] { return memoryMegabytes; });
    if (seed >= 0) engine::Random::Seed(static_cast<std::uint32_t>(seed));
    // The names now, the samples once the game scene is on the screen
    // (quiz_between_frames): nothing can sound before the player's first
    // touch anyway, and synthesising every clip takes longer than a frame.
    GameSounds::InstallNames();
    game = new Game;  // lives as long as the page
    game->feed.SetScreen(game->world.screen());
    if (scriptText && *scriptText) {
        game->script = std::make_unique<scenario::ScenarioRunner>(
            scriptName ? scriptName : "script", scenario::ParseScript(scriptText));
        game->script->UseFeed(game->feed);
        game->script->KeepTrace();
        game->script->SetPngPictures([](engine::World&) {
            std::string png(static_cast<std::size_t>(quiz_js_canvas_png_size()), '\0');
            quiz_js_canvas_png_copy(png.data(), static_cast<int>(png.size()) + 1);
            return png;
        });
    }
    // As the desktop game starts: by default the player's build, no debug
    // controls, the remote configuration from the data folder's file.
    scenes::GameSceneOptions options;
    options.buildType =
        development ? LevelManager::BuildTypes::DEVELOPMENT : LevelManager::BuildTypes::RELEASE;
    options.debugControls = development != 0;
    options.onGameSceneBuilt = [](const scenes::GameSceneObjects& objects) {
        game->probe.Attach(objects);
        game->mirror.Attach(objects);
        if (game->script) game->script->Attach(objects);
        if (game->recorder) game->recorder->Attach(objects);
    };
    scenes::BootSceneOptions boot;
    boot.remoteConfigActive = development == 0;
    scenes::CompleteSceneOptions(options, boot);
    if (development) {
        game->reload = std::make_unique<scenes::ContentReload>(game->world, kContentFolder,
                                                               game->content, options);
        game->contentFiles = frontend::ContentWatch(kContentFolder).Files();
    }
    scenes::RegisterScenes(game->world, game->content, options, boot);
    game->world.LoadSceneNow(scenes::kBootSceneBuildIndex);
    game->world.SetDrawHook([](engine::World& w) {
        game->drawChanged =
            game->draw.Build(w, game->viewport, engine::QualityLevels::CurrentRenderScale());
    });
    return 0;
}

/// Starts recording the player's input as a scenario script (?record=1);
/// call right after quiz_start. The game then steps by the headless
/// replay's fixed frame time, so that the recording replays frame for frame.
EMSCRIPTEN_KEEPALIVE void quiz_record_start(int seed) {
    if (!game || game->recorder) return;
    game->recorder = std::make_unique<scenario::ScriptRecorder>(
        "# Recorded in the browser. Replay it on a data folder that starts\n"
        "# where the browser's storage did (the first checks) with\n"
        "#   quizduel --headless --seed " +
        (seed >= 0 ? std::to_string(seed) : std::string("N")) + " --script FILE\n");
}

/// The recording so far as a script (with its closing checks of the game
/// as it is now); valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* quiz_recording() {
    if (!game || !game->recorder) return "";
    game->recording = game->recorder->Script(game->world);
    return game->recording.c_str();
}

/// The trace of the script once it has ended (the page offers it as a
/// download); empty before.
EMSCRIPTEN_KEEPALIVE const char* quiz_trace() {
    return game ? game->trace.c_str() : "";
}

/// 1 once after each level end (the page then offers the recording).
EMSCRIPTEN_KEEPALIVE int quiz_level_ended() {
    if (!game || !game->levelEnded) return 0;
    game->levelEnded = false;
    return 1;
}

/// The canvas's size in its own pixels and the insets of the page's safe
/// area (CSS env(safe-area-inset-*), in canvas pixels); the game's screen
/// is fitted to them.
EMSCRIPTEN_KEEPALIVE void quiz_resize(int width, int height, float left, float top, float right,
                                      float bottom) {
    if (!game) return;
    game->canvasWidth = width;
    game->canvasHeight = height;
    game->insets = {left, right, top, bottom};
    FitScreen();
}

/// A pointer event at a canvas pixel. `kind`: 0 down, 1 move, 2 up, 3 cancel.
/// `finger` -1 is the mouse; any other number a touch (the browser's id).
EMSCRIPTEN_KEEPALIVE void quiz_pointer(int kind, int finger, float x, float y) {
    if (!game) return;
    const engine::Vector2 at = game->viewport.ToScreen({x, y});
    frontend::PointerFeed& f = game->feed;
    if (finger < 0) {
        if (kind == 0) f.MouseDown(at);
        if (kind == 1) f.MouseMove(at);
        if (kind >= 2) f.MouseUp(at);
        return;
    }
    if (kind == 0) f.FingerDown(finger, at);
    if (kind == 1) f.FingerMove(finger, at);
    if (kind >= 2) f.FingerUp(finger, at, kind == 3);
}

/// The mouse wheel turned by `notches` (positive away from the player).
EMSCRIPTEN_KEEPALIVE void quiz_wheel(float notches) {
    if (game) game->feed.Wheel(notches);
}

/// A key went down, by the name scripts use ("Left", "A", "Space", ...).
/// While a text field has the focus, Backspace, Enter and Escape edit it
/// and other keys are its typing (quiz_text); otherwise the game reads the
/// key. Unknown names are ignored.
EMSCRIPTEN_KEEPALIVE void quiz_key(const char* name) {
    if (!game || !name) return;
    const std::optional<engine::Key> key = scenario::KeyByName(name);
    if (!key) return;
    if (engine::InputField* field = engine::InputField::Focused()) {
        const bool edits = *key == engine::Key::Backspace || *key == engine::Key::Enter ||
                           *key == engine::Key::Escape;
        if (edits && game->recorder) game->recorder->FieldKey(game->world, *key);
        if (*key == engine::Key::Backspace) field->Backspace();
        if (*key == engine::Key::Enter) field->Submit();
        if (*key == engine::Key::Escape) field->DeactivateInputField();
        return;
    }
    game->world.input().PressKey(*key);
}

/// Characters typed into the focused text field (the page's hidden input).
EMSCRIPTEN_KEEPALIVE void quiz_text(const char* characters) {
    if (!game || !characters) return;
    if (engine::InputField* field = engine::InputField::Focused()) {
        if (game->recorder) game->recorder->Typed(game->world, characters);
        field->Type(characters);
    }
}

/// Whether a press at a canvas pixel lands on a text field: 0 no, 1 a text
/// field, 2 a number field. The page asks while handling the press, so it
/// can focus its hidden input inside the gesture (a phone opens its
/// keyboard only then).
EMSCRIPTEN_KEEPALIVE int quiz_field_at(float x, float y) {
    if (!game) return 0;
    const engine::Vector2 at = game->viewport.ToScreen({x, y});
    const engine::Graphic* hit = engine::UI::Raycast(game->world, at);
    const engine::InputField* field =
        hit ? hit->object().GetComponentInParent<engine::InputField>() : nullptr;
    if (!field || !field->IsInteractable()) return 0;
    return field->contentType == engine::InputField::ContentType::IntegerNumber ? 2 : 1;
}

/// Whether a text field has the focus (1) or not (0).
EMSCRIPTEN_KEEPALIVE int quiz_text_focused() {
    return engine::InputField::Focused() ? 1 : 0;
}

/// The page was hidden (1) or shown again (0). Returns 1 when the data
/// folder changed (the game saves when it is paused; no frame follows while
/// the page is hidden, so the page copies it to storage at once).
EMSCRIPTEN_KEEPALIVE int quiz_pause(int paused) {
    if (!game || game->paused == (paused != 0)) return 0;
    game->paused = paused != 0;
    if (game->paused) game->feed.CancelAll();
    if (game->recorder) game->recorder->Paused(game->world, game->paused);
    game->world.SendApplicationPause(game->paused);
    return game->dataWatch.Changed() ? 1 : 0;
}

/// The page is going away (closed, reloaded, navigated from): the game
/// quits, which saves. Returns 1 when the data folder changed (the page then
/// copies it out at once, by the way that lands before the page is gone).
EMSCRIPTEN_KEEPALIVE int quiz_quit() {
    if (!game) return 0;
    game->feed.CancelAll();
    game->world.SendApplicationQuit();
    return game->dataWatch.Changed() ? 1 : 0;
}

/// The browser's reduced-motion preference (prefers-reduced-motion), at
/// start and whenever it changes.
EMSCRIPTEN_KEEPALIVE void quiz_reduced_motion(int reduced) {
    MotionPreference::systemPrefersReduced = reduced != 0;
}

/// The screen's accessible mirror as JSON (see ScreenMirror), read now;
/// valid until the next call. Empty before the game scene is built.
EMSCRIPTEN_KEEPALIVE const char* quiz_mirror() {
    if (!game || !GameStateManager::Instance.Get()) return "";
    game->mirror.Build(game->world);
    return game->mirror.json().c_str();
}

/// Presses button `index` of the last quiz_mirror(); 0 when the screen has
/// moved on and it can no longer be pressed.
EMSCRIPTEN_KEEPALIVE int quiz_mirror_press(int index) {
    return game && game->mirror.Press(index) ? 1 : 0;
}

/// The name of the focused text field (its caption), for the page's hidden
/// input; empty when no field has the focus.
EMSCRIPTEN_KEEPALIVE const char* quiz_text_field_name() {
    const engine::InputField* field = engine::InputField::Focused();
    return field ? field->accessibleName.c_str() : "";
}

/// Runs one frame of `seconds` and builds its draw list. Returns flags: 1 the
/// data folder changed in it (the page then copies it to storage), 2 the
/// draw list differs from the last one (the page paints it), 4 the content
/// cannot be loaded: no frame was run, and none can be (the reason is
/// printed).
EMSCRIPTEN_KEEPALIVE int quiz_frame(float seconds) {
    if (!game) return 0;
    // From the second frame on the game scene may be built.
    if (game->frames++ >= 1 && !LoadContent()) return 4;
    FitScreen();  // the game may change its screen size
    // A script's touches go into the page's feed and reach the engine with
    // the real ones; a recording reads the frame's input once it is all in.
    if (game->script) {
        // A script plays on game time in even frames, as it does headless.
        seconds = scenario::kReplayFrameSeconds;
        if (!game->script->BeforeFrame(game->world)) {
            std::printf("quizduel: %s\n", game->script->message().c_str());
            game->trace = game->script->TraceHtml();
            game->script.reset();
        }
    }
    if (game->reload) {
        if (!game->contentChanged.empty()) game->reload->Reload(game->contentChanged);
        game->contentChanged.clear();
        game->reload->KeepBanner();
    }
    game->feed.Apply(game->world.input());
    if (game->recorder) {
        seconds = scenario::kReplayFrameSeconds;
        game->recorder->BeforeFrame(game->world);
    }
    game->drawChanged = false;  // set by the drawing step
    game->world.Step(std::clamp(seconds, 0.0f, kMaxFrameSeconds));
    ReportState();
    return (game->dataWatch.Changed() ? 1 : 0) | (game->drawChanged ? 2 : 0);
}

/// Work that the first frames do without, done by the page after a frame
/// is on the screen, in the wait for the next: the content files after the
/// first frame, the sound clips' samples (and the page's copy of them) once
/// the game scene has drawn a frame. One piece a call; returns 1 while some
/// is left for later calls.
EMSCRIPTEN_KEEPALIVE int quiz_between_frames() {
    if (!game || game->clipsSent || game->contentState == Game::Content::Failed) return 0;
    if (game->contentState == Game::Content::NotLoaded) {
        LoadContent();
        return 1;
    }
    if (!GameStateManager::Instance.Get()) return 1;  // the game scene is not built yet
    GameSounds::Install();
    game->audio.SendClips();
    game->clipsSent = true;
    return 0;
}

/// ?development=1: the content files the page polls on the server, one a
/// line, as "questions.json" or "LevelScriptable/Level-1.json" (paths below
/// the served content folder); empty in a released game.
EMSCRIPTEN_KEEPALIVE const char* quiz_content_files() {
    static std::string lines;
    lines.clear();
    if (game && game->reload)
        for (const std::string& name : game->contentFiles) lines += name + "\n";
    return lines.c_str();
}

/// Room for `bytes` of a content file's text (UTF-8, no terminator) that
/// the page copies in before quiz_content_file; none in a released game or
/// past the largest file the loaders read.
EMSCRIPTEN_KEEPALIVE char* quiz_content_buffer(int bytes) {
    if (!game || !game->reload || bytes < 0 ||
        static_cast<std::size_t>(bytes) > tile_level_files::kMaxLevelFileBytes)
        return nullptr;
    game->contentText.assign(static_cast<std::size_t>(bytes), '\0');
    return game->contentText.data();
}

/// The served text of content file `name` (one quiz_content_files named)
/// changed: the buffer's text replaces the game's copy and the content is
/// reloaded before the next frame, as the desktop game's --watch does.
/// Returns 0 when refused: a released game, or a name not on the list (the
/// page names no other path).
EMSCRIPTEN_KEEPALIVE int quiz_content_file(const char* name) {
    if (!game || !game->reload || !name) return 0;
    const auto& files = game->contentFiles;
    if (std::find(files.begin(), files.end(), name) == files.end()) return 0;
    try {
        engine::ReplaceFile(std::string(kContentFolder) + "/" + name, game->contentText);
    } catch (const engine::FileNotDurable&) {
        // In place: the page's memory has no power cut to survive.
    } catch (const engine::FileError& e) {
        engine::Log::Error(std::string(name) + ": cannot take the served file: " + e.what());
        return 0;
    }
    game->contentChanged.emplace_back(name);
    return 1;
}

/// 1 once the game scene is built (the boot scene has handed over): its
/// first frame shows the main menu, or where a script starts.
EMSCRIPTEN_KEEPALIVE int quiz_game_scene_built() {
    return GameStateManager::Instance.Get() ? 1 : 0;
}

/// The frame rate the game asks for (0: as fast as the display shows).
EMSCRIPTEN_KEEPALIVE int quiz_target_frame_rate() {
    return engine::TargetFrameRate();
}

EMSCRIPTEN_KEEPALIVE const float* quiz_draw_numbers() {
    return game ? game->draw.numbers().data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE int quiz_draw_count() {
    return game ? static_cast<int>(game->draw.numbers().size()) : 0;
}
EMSCRIPTEN_KEEPALIVE const char* quiz_draw_text(int id) {
    return game->draw.text(id).c_str();
}
EMSCRIPTEN_KEEPALIVE const char* quiz_texture_name(int id) {
    return game->draw.textureName(id).c_str();
}

/// What a finger would do next (see TestProbe), with game screen points
/// turned into canvas pixels.
EMSCRIPTEN_KEEPALIVE const char* quiz_probe() {
    if (!game) return "{}";
    game->probeLine = game->probe.Next(game->world);
    return game->probeLine.c_str();
}

/// The canvas pixel of a game screen point, as "x y".
EMSCRIPTEN_KEEPALIVE const char* quiz_to_canvas(float x, float y) {
    static char buffer[64];
    const engine::Vector2 at = game ? game->viewport.ToDrawable({x, y}) : engine::Vector2{};
    std::snprintf(buffer, sizeof buffer, "%.2f %.2f", static_cast<double>(at.x),
                  static_cast<double>(at.y));
    return buffer;
}

}  // extern "C"

// The page drives the frames; main has nothing to do but keep the runtime.
int main() {
    return 0;
}
