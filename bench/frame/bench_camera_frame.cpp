// One PLAYING frame of the assembled game scene with the target camera
// easing every frame: its target sways a little, so the behaviour really
// moves the rig, turns it and eases the field of view, while the top card is
// held and dragged. Such a frame creates nothing, so it must allocate
// nothing (allocs_per_frame, counted over the frames alone), and the camera
// step must stay a small part of it: camera_share_pct is the time of the
// camera component's step over the time of the whole frame, in percent.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>

#include "content/game_content.h"
#include "engine/loop/random.h"
#include "engine/loop/world.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/data_folder.h"
#include "engine/scene/object.h"
#include "game/camera/base_camera_state.h"
#include "game/camera/camera_manager.h"
#include "game/camera/target_camera_controller.h"
#include "game/duel/score_manager.h"
#include "game/game_flow/game_state_manager.h"
#include "game/persistence/data_manager.h"
#include "game/persistence/global_variables.h"
#include "game/persistence/save_load_controller.h"
#include "game/quiz/level_events.h"
#include "game/quiz/swipe_manager.h"
#include "game/quiz/swipeable.h"
#include "scenes/game_scene.h"
#include "support/alloc_counter.h"

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
using Clock = std::chrono::steady_clock;

content::GameContent SixCards() {
    content::GameContent c;
    content::Question q{content::Category::Common, "Does it swim?", {}};
    const char* pictures[] = {"🐟", "🐈", "🐬", "🐓", "🦆", "🐎"};
    for (int i = 0; i < 6; ++i)
        q.pictures.push_back({std::string("emoji:") + pictures[i], i % 2 == 0});
    c.questions = {q};
    c.opponents = {{"Robo", "emoji:🤖", {0.4f, 0.5f, 0.7f, 1}},
                   {"Foxy", "emoji:🦊", {0.9f, 0.5f, 0.2f, 1}}};
    c.levels = {{"1", {0.1f, 0.2f, 0.3f, 1}, {"emoji:🐻"}}};
    return c;
}

/// The game scene played up to a held drag of the top card, with the save's
/// tutorial done, in a data folder of its own.
class CameraPlayingScene {
  public:
    CameraPlayingScene()
        : folder_(std::filesystem::temp_directory_path() /
                  ("quizduel-bench-camera-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
        engine::SetPersistentDataFolder(folder_.string());
        engine::Random::Seed(1);
        GameData save(0, 0, {}, {}, 0, {}, {}, 0, 0);
        save.Player.TutorialFinished = true;
        Dovra::SaveLoadManager::DataManager().SaveData(save, SaveLoadController::kFileName);

        world_.RegisterScene(
            scenes::kGameSceneBuildIndex, scenes::kGameSceneName,
            [this](engine::Scene& scene) { game_ = scenes::BuildGameScene(scene, content_, {}); });
        world_.LoadSceneNow(scenes::kGameSceneBuildIndex);
        Run(0.1);
        game_.states->ChangeState(GameStates::CATEGORY);
        Run(2.6);
        game_.betButton->Click();
        Run(1.2);

        // Looked up once: the frame loop keeps plain references.
        driver_ = world_.FindComponent<TargetCameraController>();
        target_ = driver_->Target.Get();
        behaviour_ = driver_->BehaviourFor(game_.cameras->GetCameraState());
        targetHome_ = target_->transform().position();
        lookHome_ = behaviour_->LookOffset();

        Swipeable* top = TopCard();
        const engine::Vector3 at = game_.camera->WorldToScreenPoint(top->transform().position());
        press_ = {at.x, at.y};
        world_.input().PressPointer(press_);
        world_.Step(kFrameTime);
        for (int i = 0; i < 120; ++i) Frame(false);
    }
    ~CameraPlayingScene() {
        world_.input().ReleasePointer(press_);
        ClearLevelEventsForTests();
        Singleton<SwipeManager>::ResetForTests();
        Singleton<ScoreManager>::ResetForTests();
        GlobalVariables::GameData.reset();
        behaviour_->SetLookOffset(lookHome_);
        CameraManager::OnCameraStateChange.Clear();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    /// One frame: the pointer sways within the release threshold and, with
    /// `targetSways`, the camera's target sways a few centimetres, so both
    /// keep moving; with `turning` the look offset sways by a degree as well.
    void Frame(bool turning, bool targetSways = true) {
        const float phase = static_cast<float>(frame_++) * 0.2f;
        world_.input().MovePointer({press_.x + 60.0f * std::sin(phase), press_.y});
        if (targetSways)
            target_->transform().SetPosition(targetHome_ +
                                             engine::Vector3{0.05f * std::sin(phase), 0, 0});
        if (turning) behaviour_->SetLookOffset(lookHome_ + engine::Vector3{0, std::sin(phase), 0});
        world_.Step(kFrameTime);
    }

    /// The camera component's step once more, as its late update runs it.
    void CameraStep() { driver_->Step(kFrameTime); }

    bool Dragging() const { return TopCard() && world_.input().GetPointer(); }
    bool CameraRuns() const { return behaviour_ && game_.cameras->GetCameraState() == Running; }

  private:
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrameTime + 0.5); ++i)
            world_.Step(kFrameTime);
    }
    Swipeable* TopCard() const {
        for (const auto& card : game_.deck->SwipeableList())
            if (card && card->object().GetComponent<engine::BoxCollider>()->enabled())
                return card.Get();
        return nullptr;
    }

    std::filesystem::path folder_;
    content::GameContent content_ = SixCards();
    engine::World world_;
    scenes::GameSceneObjects game_;
    TargetCameraController* driver_ = nullptr;
    engine::Object* target_ = nullptr;
    BaseCameraState* behaviour_ = nullptr;
    engine::Vector3 targetHome_;
    engine::Vector3 lookHome_;
    engine::Vector2 press_;
    int frame_ = 0;
};

void RunCameraFrames(benchmark::State& state, bool turning, bool targetSways) {
    CameraPlayingScene scene;
    // Settled as it is when the measured frames start.
    if (!targetSways)
        for (int i = 0; i < 600; ++i) scene.Frame(false, false);
    std::uint64_t allocations = 0;
    Clock::duration frames{}, camera{};
    // What two back-to-back clock readings cost, the least of many tries.
    Clock::duration clockCost = Clock::duration::max();
    for (int i = 0; i < 1000; ++i) {
        const Clock::time_point a = Clock::now();
        clockCost = std::min(clockCost, Clock::now() - a);
    }
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        const Clock::time_point start = Clock::now();
        scene.Frame(turning, targetSways);
        frames += Clock::now() - start;
        allocations += bench::AllocationCount() - before;

        // The camera step timed on its own: run once more right after the
        // frame, from the state the frame left, so it does the same work; the
        // clock's own cost is taken off. (Not paused around: pausing costs
        // more than the step and leaves it running cold; the counters use
        // their own clock, the library's Time column includes this step.)
        const Clock::time_point cameraStart = Clock::now();
        scene.CameraStep();
        camera += Clock::now() - cameraStart - clockCost;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / iterations;
    state.counters["camera_share_pct"] = 100.0 * std::chrono::duration<double>(camera).count() /
                                         std::chrono::duration<double>(frames).count();
    state.counters["camera_step_ns"] =
        std::chrono::duration<double, std::nano>(camera).count() / iterations;
    state.counters["dragging"] = scene.Dragging() ? 1 : 0;
    state.counters["camera_runs"] = scene.CameraRuns() ? 1 : 0;
}

void BM_FramePlayingCamera(benchmark::State& state) {
    RunCameraFrames(state, state.range(0) != 0, true);
}
BENCHMARK(BM_FramePlayingCamera)->ArgName("turning")->Arg(0)->Arg(1);

void BM_FramePlayingCameraStillTarget(benchmark::State& state) {
    RunCameraFrames(state, false, false);
}
BENCHMARK(BM_FramePlayingCameraStillTarget);

}  // namespace
