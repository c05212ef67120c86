#pragma once
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/recording_audio.h"
#include "engine/base/log.h"
#include "engine/input/scripted_touches.h"
#include "engine/loop/random.h"
#include "engine/loop/world.h"
#include "engine/platform/recording_haptics.h"
#include "engine/platform/resources.h"
#include "tests/support/temp_folder.h"

namespace testing_support {

/// A world for behaviour tests: fixed frame time (1/60 s), a captured log,
/// recorded haptics and sounds, a fresh temporary data folder, a fixed random seed and a
/// scripted pointer. Anything the scene's components write into must be
/// declared before the fixture, so that it outlives the world's teardown.
///
///   FixtureWorld w;
///   auto& o = w.world.CreateObject("card");
///   w.Frames(3);
///   w.Drag({100, 500}, {400, 500}, 10);
class FixtureWorld {
  public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    explicit FixtureWorld(std::uint32_t seed = 12345);
    FixtureWorld(const FixtureWorld&) = delete;
    FixtureWorld& operator=(const FixtureWorld&) = delete;

    engine::RecordingHaptics haptics;  // before the world: outlives its teardown
    engine::RecordingAudio audio;
    engine::LogCapture log;
    engine::World world;

    /// Runs one frame / n frames / frames for at least `seconds`.
    void Frame() {
        fingers_.Apply(world.input());
        world.Step(kFrameTime);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void RunFor(double seconds);

    // Scripted pointer: each call runs the frames it describes.
    /// Presses at `at` and runs one frame.
    void Press(engine::Vector2 at);
    /// Moves the held pointer to `to` in `frames` even steps, one frame each.
    void MoveTo(engine::Vector2 to, int frames = 1);
    /// Releases at the current position and runs one frame.
    void Release();
    /// Press, move over `frames` frames, release.
    void Drag(engine::Vector2 from, engine::Vector2 to, int frames = 10);
    /// Press and release at one point (two frames).
    void Tap(engine::Vector2 at);
    /// Presses a key for the next frame and runs it.
    void Key(engine::Key key);

    // Scripted fingers (several at once): each call runs one frame per step.
    // The first finger down while none is is also the primary pointer.
    /// Puts a finger down and runs one frame; returns its touch id.
    int FingerDown(engine::Vector2 at);
    /// Moves fingers together to their goals in `frames` even steps.
    void MoveFingers(std::initializer_list<std::pair<int, engine::Vector2>> goals, int frames = 1);
    /// Lifts a finger and runs one frame (its Ended shows in that frame).
    void FingerUp(int touchId);
    engine::ScriptedTouches& fingers() { return fingers_; }

    const std::filesystem::path& dataFolder() const { return dataFolder_.path(); }

  private:
    TempFolder dataFolder_;
    engine::Vector2 pointer_;
    engine::ScriptedTouches fingers_;
};

}  // namespace testing_support
