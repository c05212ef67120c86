#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/scenario/scenario_script.h"
#include "engine/base/log.h"
#include "engine/loop/world.h"
#include "scenes/game_scene.h"

namespace scenario {

/// Reads a script file: at most 1 MiB of a regular file. On failure returns
/// nothing and sets `error` to a line naming the file.
std::optional<std::string> ReadScriptFile(const std::string& path, std::string& error);

/// Plays a parsed script against a running game, one frame at a time, for
/// any front end: call BeforeFrame before every world step, with the frame
/// time the front end uses; game time decides the waits.
///
/// While it lives, the runner records the log (and still writes every line to
/// standard error) for `expect log`.
class ScenarioRunner {
  public:
    /// `fileName` names the script in failure lines.
    ScenarioRunner(std::string fileName, Script script);
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    /// The game scene just built: what the script's actions and checks use.
    void Attach(const scenes::GameSceneObjects& objects) { game_ = objects; }

    /// Runs the script up to the point where it needs a frame, feeding this
    /// frame's input. True: step the world and call again. False: the script
    /// has ended (see passed() and message()).
    bool BeforeFrame(engine::World& world);

    bool finished() const { return finished_; }
    bool passed() const { return finished_ && !failed_; }
    int checks() const { return checks_; }
    /// The script sent the application quit (`quit`).
    bool quitSent() const { return quit_; }
    /// "scenario passed: N checks" or "FILE:LINE: expected ..., found ...".
    std::string message() const;

  private:
    enum class Progress { NeedsFrame, Done, Failed };

    Progress Begin(const Step& step, engine::World& world);
    Progress Continue(const Step& step, engine::World& world);
    Progress Check(const Step& step, engine::World& world);
    Progress Fail(const Step& step, std::string expected, std::string found);
    /// Starts a press at `from`, moves to `to` over `seconds`, then releases.
    Progress StartPath(engine::Vector2 from, engine::Vector2 to, double seconds,
                       engine::World& world);
    Progress ContinuePath(engine::World& world);
    Progress StartSwipe(const Step& step, engine::World& world);

    std::string fileName_;
    Script script_;
    std::optional<scenes::GameSceneObjects> game_;
    std::size_t index_ = 0;
    bool started_ = false;
    bool finished_ = false;
    bool failed_ = false;
    bool quit_ = false;
    int checks_ = 0;
    std::string failure_;

    // The step under way.
    double until_ = 0;  // wait: game time to reach; wait-until: the deadline
    struct Path {
        engine::Vector2 from, to;
        double start = 0, seconds = 0;
        bool released = false;
    } path_;

    std::vector<engine::LogLine> log_;
    std::size_t logSeen_ = 0;  // lines before this were there at the last check
};

}  // namespace scenario
