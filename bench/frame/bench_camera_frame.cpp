// One PLAYING frame of the assembled game scene with the target camera
// easing every frame: its target sways a little, so the behaviour really
// moves the rig, turns it and eases the field of view, while the top card is
// held and dragged. Such a frame creates nothing, so it must allocate
// nothing (allocs_per_frame, counted over the frames alone), and the camera
// step must stay a small part of it: camera_share_pct is the time of the
// camera component's step over the time of the whole frame, in percent.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "content/game_content.h"
#include "engine/loop/world.h"
#include "engine/scene/object.h"
#include "game/camera/base_camera_state.h"
#include "game/camera/camera_manager.h"
#include "game/camera/target_camera_controller.h"
#include "held_card_scene.h"
#include "scenes/game_scene.h"
#include "support/alloc_counter.h"

namespace {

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

/// The held drag with the target camera's own references kept, so a frame
/// can sway its target and look offset.
class CameraPlayingScene {
  public:
    CameraPlayingScene() : scene_(SixCards(), "camera") {
        // Looked up once: the frame loop keeps plain references.
        driver_ = scene_.world().FindComponent<TargetCameraController>();
        target_ = driver_->Target.Get();
        behaviour_ = driver_->BehaviourFor(scene_.game().cameras->GetCameraState());
        targetHome_ = target_->transform().position();
        lookHome_ = behaviour_->LookOffset();
        for (int i = 0; i < 120; ++i) Frame(false);
    }
    ~CameraPlayingScene() {
        behaviour_->SetLookOffset(lookHome_);
        CameraManager::OnCameraStateChange.Clear();
    }

    /// One frame: the pointer sways within the release threshold and, with
    /// `targetSways`, the camera's target sways a few centimetres, so both
    /// keep moving; with `turning` the look offset sways by a degree as well.
    void Frame(bool turning, bool targetSways = true) {
        const float phase = scene_.Sway();
        if (targetSways)
            target_->transform().SetPosition(targetHome_ +
                                             engine::Vector3{0.05f * std::sin(phase), 0, 0});
        if (turning) behaviour_->SetLookOffset(lookHome_ + engine::Vector3{0, std::sin(phase), 0});
        scene_.Step();
    }

    /// The camera component's step once more, as its late update runs it.
    void CameraStep() { driver_->Step(bench::HeldCardScene::kFrameTime); }

    bool Dragging() const { return scene_.Dragging(); }
    bool CameraRuns() const {
        return behaviour_ && scene_.game().cameras->GetCameraState() == Running;
    }

  private:
    bench::HeldCardScene scene_;
    TargetCameraController* driver_ = nullptr;
    engine::Object* target_ = nullptr;
    BaseCameraState* behaviour_ = nullptr;
    engine::Vector3 targetHome_;
    engine::Vector3 lookHome_;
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
    for ([[maybe_unused]] auto _ : state) {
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
