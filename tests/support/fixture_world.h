#pragma once
#include <filesystem>
#include <string>

#include "engine/loop/random.h"
#include "engine/loop/world.h"
#include "engine/platform/log.h"
#include "engine/platform/resources.h"
#include "tests/support/recording_haptics.h"

namespace testing_support {

/// A world for behaviour tests: fixed frame time (1/60 s), a captured log,
/// recorded haptics, a fresh temporary data folder, a fixed random seed and a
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
    ~FixtureWorld();
    FixtureWorld(const FixtureWorld&) = delete;
    FixtureWorld& operator=(const FixtureWorld&) = delete;

    RecordingHaptics haptics;  // before the world: outlives its teardown
    engine::LogCapture log;
    engine::World world;

    /// Runs one frame / n frames / frames for at least `seconds`.
    void Frame() { world.Step(kFrameTime); }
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

    const std::filesystem::path& dataFolder() const { return dataFolder_; }

  private:
    std::filesystem::path dataFolder_;
    engine::Vector2 pointer_;
};

}  // namespace testing_support
