#include "app/game/headless_run.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "app/scenario/script_recorder.h"
#include "engine/audio/recording_audio.h"
#include "engine/platform/recording_haptics.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/duel/level_end_text_handler.h"
#include "game/duel/score_manager.h"
#include "game/game_flow/game_state_factory.h"
#include "game/persistence/global_variables.h"
#include "game/persistence/level_manager.h"
#include "game/persistence/remote_config_controller.h"

namespace app {
namespace {

void PrintState(const engine::World& world, GameStates state) {
    const LevelManager* levels = LevelManager::Instance.Get();
    const int money = GlobalVariables::GameData ? GlobalVariables::GameData->Player.Money : 0;
    std::printf("%7.2f s  level %-3d money %-5d %s", world.time().time,
                levels ? levels->_levelNumber : 0, money,
                Dovra::GameStatesFactory::ToString(state).c_str());
    // At a level's end, the result line as the end screen shows it.
    if (const ScoreManager* score = ScoreManager::instance.Get()) {
        const auto& handler = state == GameStates::LEVEL_COMPLETE ? score->_completeTextHandler
                              : state == GameStates::LEVEL_FAIL
                                  ? score->_failTextHandler
                                  : engine::Ref<LevelEndTextHandler>();
        if (handler && handler->_levelEndText)
            std::printf("  \"%s\"", handler->_levelEndText->text.c_str());
    }
    std::printf("\n");
}

// Linux reports it in /proc; elsewhere the soak lines say 0.
long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    return 0;
}

void PrintSoak(int levelEnds) {
    const LevelManager* levels = LevelManager::Instance.Get();
    std::printf("soak: %d levels ended, level %d, resident memory %ld kB\n", levelEnds,
                levels ? levels->_levelNumber : 0, ResidentKilobytes());
}

// Also the frame a recording in the window or the browser steps by.
constexpr float kFrameSeconds = scenario::kReplayFrameSeconds;

// While the boot scene waits for a remote answer the frames keep to the
// clock, so that the wait (and its timeout) is as long as in a window. With
// no answer on its way a frame takes what it takes: a start without a URL
// never sleeps.
void KeepToTheClockWhileBooting(const engine::World& world) {
    const engine::Scene* scene = world.activeScene();
    if (!scene || scene->buildIndex() != scenes::kBootSceneBuildIndex) return;
    const RemoteConfigController* remote = RemoteConfigController::Instance.Get();
    if (remote && remote->AwaitsRemoteAnswer())
        std::this_thread::sleep_for(std::chrono::duration<float>(kFrameSeconds));
}

// The frame as the window would show it, written through ReplaceFile.
int SaveScreenshot(engine::World& world, const HeadlessRun& limits) {
    std::optional<picture::Picture> shot;
    if (limits.pictures) shot = limits.pictures(world, 0);
    if (!shot) {
        std::fprintf(stderr, "%s: this build paints no pictures without a window\n",
                     limits.screenshot.c_str());
        return 2;
    }
    try {
        picture::SavePng(*shot, limits.screenshot);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: the screenshot cannot be written: %s\n",
                     limits.screenshot.c_str(), e.what());
        return 2;
    }
    std::printf("screenshot saved to %s\n", limits.screenshot.c_str());
    return 0;
}

}  // namespace

HeadlessGame::HeadlessGame(std::shared_ptr<const content::GameContent> content,
                           scenes::GameSceneOptions options, scenes::BootSceneOptions bootOptions,
                           float accuracy, std::optional<engine::Screen> screen)
    : player_(accuracy) {
    if (screen) world_.screen() = *screen;
    options.onGameSceneBuilt = [this](const scenes::GameSceneObjects& objects) {
        player_.Attach(objects);
    };
    scenes::RegisterScenes(world_, std::move(content), std::move(options), std::move(bootOptions));
    world_.LoadSceneNow(scenes::kBootSceneBuildIndex);
}

HeadlessGame::~HeadlessGame() {
    world_.SendApplicationQuit();
}

std::optional<GameStates> HeadlessGame::Step() {
    player_.BeforeFrame(world_);
    world_.Step(kFrameSeconds);
    ++frames_;
    const GameStateManager* states = GameStateManager::Instance.Get();
    if (!states) return std::nullopt;
    const GameStates now = states->GetCurrentGameState();
    if (last_ == now) return std::nullopt;
    last_ = now;
    // A soak of thousands of levels keeps only the current level's records.
    if (now == GameStates::LEVEL_COMPLETE || now == GameStates::LEVEL_FAIL) {
        audio_.Clear();
        haptics_.Clear();
    }
    return now;
}

int RunHeadless(std::shared_ptr<const content::GameContent> content,
                scenes::GameSceneOptions options, const HeadlessRun& limits,
                scenes::BootSceneOptions bootOptions) {
    HeadlessGame game(std::move(content), std::move(options), std::move(bootOptions),
                      limits.accuracy, limits.screen);
    int levelEnds = 0;
    // A level limit replaces the time limit; the time still bounds a stuck game.
    const double seconds = limits.levels > 0 ? 600.0 * limits.levels : limits.seconds;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point runStart = Clock::now();
    Clock::duration playing{}, changing{};
    while (game.world().time().time < seconds) {
        const Clock::time_point frameStart =
            limits.frameTiming ? Clock::now() : Clock::time_point{};
        const std::optional<GameStates> entered = game.Step();
        if (limits.frameTiming) (entered ? changing : playing) += Clock::now() - frameStart;
        if (game.frames() == 1 && limits.frames > 0) {
            std::printf("first frame\n");
            std::fflush(stdout);
        }
        if (limits.frames > 0 && game.frames() >= limits.frames) break;
        if (!limits.screenshot.empty() && game.frames() >= limits.screenshotAfter)
            return SaveScreenshot(game.world(), limits);
        KeepToTheClockWhileBooting(game.world());
        if (!entered) continue;
        PrintState(game.world(), *entered);
        if (*entered == GameStates::LEVEL_COMPLETE || *entered == GameStates::LEVEL_FAIL) {
            ++levelEnds;
            if (limits.levels > 0 && (levelEnds % 100 == 0 || levelEnds == limits.levels))
                PrintSoak(levelEnds);
            if (limits.levels > 0 && levelEnds >= limits.levels) break;
        }
    }
    if (limits.frameTiming) {
        const auto secondsOf = [](Clock::duration d) {
            return std::chrono::duration<double>(d).count();
        };
        const double total = secondsOf(Clock::now() - runStart);
        std::fprintf(
            stderr,
            "frame timing: %d frames, playing %.6f s, changing state %.6f s, whole run %.6f s\n",
            game.frames(), secondsOf(playing), secondsOf(changing), total);
    }
    return 0;
}

int RunScenarioHeadless(std::shared_ptr<const content::GameContent> content,
                        scenes::GameSceneOptions options, scenes::BootSceneOptions bootOptions,
                        scenario::ScenarioRunner& runner, std::optional<engine::Screen> screen) {
    // Headless, sounds and haptics are recorded, not played.
    engine::RecordingAudio audio;
    engine::RecordingHaptics haptics;
    engine::World world;
    if (screen) world.screen() = *screen;
    scenes::RegisterScenes(world, std::move(content), std::move(options), std::move(bootOptions));
    world.LoadSceneNow(scenes::kBootSceneBuildIndex);
    while (runner.BeforeFrame(world)) {
        world.Step(kFrameSeconds);
        KeepToTheClockWhileBooting(world);
    }
    if (!runner.quitSent()) world.SendApplicationQuit();
    return runner.passed() ? 0 : 1;
}

}  // namespace app
