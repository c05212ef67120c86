#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/loop/world.h"
#include "scenes/game_scene.h"

namespace scenario {

/// The frame time of a headless replay, which a recorded game steps by too.
constexpr float kReplayFrameSeconds = 1.0f / 60.0f;

/// Writes down what a player does as a scenario script that replays it
/// headless: every press, move (while pressed) and release of the primary
/// pointer and every key as the engine receives them, the text typed into a
/// field, pauses and resumes, and the game time between them; it starts at
/// the frame a script would start (the game scene up, in MAIN_MENU) with
/// checks of the level and money it starts from, and ends with checks of
/// the state, level and money at the end.
///
/// The recorded game must step by the replay's fixed frame time: a replay
/// plays each press, move, release, key and type line in a frame of its own,
/// and the recorder writes the waits so that every line lands on the frame
/// it was recorded in (lines recorded in one frame go to the frames after
/// it).
class ScriptRecorder {
  public:
    /// `header`: comment lines put at the top (how to replay it).
    explicit ScriptRecorder(std::string header = {}, float frameSeconds = kReplayFrameSeconds);

    /// The game scene just built.
    void Attach(const scenes::GameSceneObjects& objects) { game_ = objects; }

    /// Reads this frame's input: call after every input source has fed the
    /// frame, just before World::Step.
    void BeforeFrame(const engine::World& world);
    /// Text typed into the focused field, which the field takes directly.
    void Typed(const engine::World& world, const std::string& text);
    /// An editing key (Backspace, Enter, Escape) that went to the focused field.
    void FieldKey(const engine::World& world, engine::Key key);
    /// The application was paused or resumed.
    void Paused(const engine::World& world, bool paused);

    /// The script as recorded so far, ending with the wait to the game's
    /// time now and the checks of its state, level and money.
    std::string Script(const engine::World& world) const;

  private:
    bool Ready(const engine::World& world);
    /// Adds a line recorded now; `takesFrame`: its replay spends a frame on it.
    void Add(const engine::World& world, std::string line, bool takesFrame);
    std::string WaitTo(double at) const;

    std::string header_;
    float frameSeconds_;
    std::optional<scenes::GameSceneObjects> game_;
    std::optional<double> start_;  // game time of the first frame a script would play
    double replayAt_ = 0;          // where the replay stands after the last line
    engine::Vector2 lastPointer_;
    std::vector<std::string> lines_;
};

}  // namespace scenario
