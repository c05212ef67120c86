#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/frontend/pointer_feed.h"
#include "app/picture/picture.h"
#include "app/scenario/scenario_script.h"
#include "app/scenario/trace.h"
#include "engine/base/log.h"
#include "engine/loop/world.h"
#include "engine/ui/rect_transform.h"
#include "scenes/game_scene.h"

namespace scenario {

/// Reads a script file: at most 1 MiB, and only a regular file (a fifo or a
/// device is refused before anything is read from it, so it cannot block). On failure returns
/// nothing and sets `error` to a line naming the file.
std::optional<std::string> ReadScriptFile(const std::string& path, std::string& error);

/// Plays a parsed script against a running game, one frame at a time, for
/// any front end: call BeforeFrame before every world step, with the frame
/// time the front end uses; game time decides the waits.
///
/// The script's first line runs once the game scene is up (the boot scene
/// has handed over and every at-start step of the game scene has run, so the
/// game is in MAIN_MENU). Actions wait for their target and checks retry
/// every frame, each up to its line's timeout; a failure names the file, the
/// line, the expectation and the last value found.
///
/// While it lives, the runner records the log (and still writes every line to
/// standard error) for `expect log`, and the sounds and haptics the game asks
/// for (whatever plays them) for `expect sound` and `expect haptic`.
class ScenarioRunner {
  public:
    /// `fileName` names the script in failure lines.
    ScenarioRunner(std::string fileName, Script script);
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    /// The game scene just built: what the script's actions and checks use.
    void Attach(const scenes::GameSceneObjects& objects) { game_ = objects; }

    /// The front end's pointer feed: the script's touches go in there beside
    /// the real ones, and reach the engine the same way, when the front end
    /// applies the feed after BeforeFrame. Without one the runner applies a
    /// feed of its own at the end of BeforeFrame.
    void UseFeed(frontend::PointerFeed& feed) { sharedFeed_ = &feed; }

    /// For a world without a game scene (tests of the runner itself): the
    /// script starts on the first frame.
    void StartWithoutGameScene() { ready_ = true; }

    /// Ends the run, failed, once this much game time has passed since the
    /// first frame (at most, and by default, kMaxScriptSeconds).
    void SetTimeLimit(double seconds);

    /// Where the frame's pictures come from, for `expect screenshot` and the
    /// trace. Without a source a screenshot check fails and a trace holds no
    /// pictures.
    void SetPictures(picture::PictureSource source) { pictures_ = std::move(source); }
    /// Where the trace's pictures come from when set: vector drawings of
    /// the frame (screenshot checks still compare the picture source's).
    void SetVectorPictures(std::shared_ptr<picture::VectorPictures> source) {
        vectors_ = std::move(source);
    }
    /// For a front end that paints and encodes pictures itself (the
    /// browser's canvas): the frame as a PNG file in base64 ("" when there is
    /// none), for the trace only. Used when there is no picture source.
    void SetPngPictures(std::function<std::string(engine::World&)> source) {
        pngPictures_ = std::move(source);
    }
    /// A screenshot check whose picture is missing or differs writes the
    /// frame as its picture and passes, instead of failing.
    void SetUpdateScreenshots(bool update) { updateScreenshots_ = update; }
    /// A trace of every line goes to `path` when the run ends; with no path
    /// and `onFailure`, a failed run's trace goes beside the script as
    /// NAME.trace.html. The actual and difference pictures of a failed
    /// screenshot check go beside the trace.
    void SetTrace(std::string path, bool onFailure) {
        tracePath_ = std::move(path);
        traceOnFailure_ = onFailure;
        trace_.SetKeepAll(!tracePath_.empty());
    }
    /// The trace written when the run ended; empty when none was.
    const std::string& traceWritten() const { return traceWritten_; }
    /// Keeps a trace of every line for TraceHtml, without writing any file
    /// (a front end that hands the page over itself: the browser's download).
    void KeepTrace() { traceKept_ = true; }
    /// The trace page as it stands (once finished(), the whole run).
    std::string TraceHtml() const;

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
    // Game time is summed from float frame times: a wait may end this much early.
    static constexpr double kTimeSlack = 1e-4;
    enum class Progress { NeedsFrame, Done, Failed };
    /// A check's verdict this frame and what it found.
    struct Verdict {
        bool holds = false;
        std::string expected, found;
    };
    /// Why a named control cannot be acted on yet ("" when it can).
    struct Target {
        engine::Vector2 centre{};
        std::string notReady;
    };

    bool Play(engine::World& world);
    frontend::PointerFeed& feed() { return sharedFeed_ ? *sharedFeed_ : ownFeed_; }
    bool WaitForGameScene(engine::World& world);
    Progress Begin(const Step& step, engine::World& world);
    Progress Continue(const Step& step, engine::World& world);
    Progress Fail(const Step& step, const std::string& expected, const std::string& found);
    /// Fails with a whole line of its own after "FILE:LINE: ".
    Progress FailWith(const Step& step, const std::string& message);
    Progress ContinueScreenshot(const Step& step, engine::World& world);
    /// The frame's picture, painted at most once a frame; null without one.
    const picture::Picture* CurrentPicture(engine::World& world);
    /// The same for the trace: at most Trace::kMostPictureSide a side.
    const picture::Picture* TracePicture(engine::World& world);
    /// Keeps the frame's picture in the trace, from whichever source there is.
    int KeepTracePicture(engine::World& world);
    bool Tracing() const { return !tracePath_.empty() || traceOnFailure_ || traceKept_; }
    void TraceBegin(const Step& step, engine::World& world);
    void TraceEnd(const Step& step, engine::World& world, bool failed);
    void WriteTrace();
    std::string ScriptFolder() const;
    /// Where the trace and the pictures of a failed check go.
    std::string OutputFolder() const;
    /// Fails with the step's expectation once its timeout has passed.
    Progress WaitOrFail(const Step& step, engine::World& world, const std::string& expected,
                        const std::string& found);
    Verdict Evaluate(const Step& step, engine::World& world);
    /// `expect sound|no-sound|haptic|no-haptic` over the names recorded
    /// since index `seen` (the last passed check). A match found sets
    /// `heardUpTo_` just past it.
    Verdict Heard(const Step& step, const std::vector<std::string>& names, std::size_t seen,
                  const std::string& what);
    Target FindButton(const Step& step, engine::World& world);
    Target FindField(const Step& step, engine::World& world);
    /// Starts a press at `from`, moves to `to` over `seconds`, then releases.
    Progress StartPath(engine::Vector2 from, engine::Vector2 to, double seconds,
                       engine::World& world);
    Progress ContinuePath(engine::World& world);
    Progress StartSwipe(const Step& step, engine::World& world);
    /// Notes where every named control is, for the "still" test of the next frame.
    void NoteBounds(engine::World& world);
    bool Still(const engine::Component& control) const;

    std::string fileName_;
    Script script_;
    frontend::PointerFeed* sharedFeed_ = nullptr;
    frontend::PointerFeed ownFeed_;
    std::optional<scenes::GameSceneObjects> game_;
    std::size_t index_ = 0;
    bool ready_ = false;    // the game scene is up: the script runs
    bool started_ = false;  // the step at index_ has begun
    bool finished_ = false;
    bool failed_ = false;
    bool quit_ = false;
    int checks_ = 0;
    std::string failure_;

    double timeLimit_ = kMaxScriptSeconds;
    std::optional<double> endTime_;  // game time at which the run fails

    // The step under way.
    double begun_ = 0;  // game time when it began
    double until_ = 0;  // wait: game time to reach; wait-until: the deadline
    bool pathStarted_ = false;
    struct Path {
        engine::Vector2 from, to;
        double start = 0, seconds = 0;
        bool released = false;
    } path_;

    // Screen rectangles of the controls a click or a focus looked at, as the
    // last frame left them.
    struct Bounds {
        engine::Ref<engine::Component> control;
        engine::Rect rect;
    };
    std::vector<Bounds> bounds_, lastBounds_;

    std::vector<engine::LogLine> log_;
    std::size_t logSeen_ = 0;                    // lines before this were there at the last check
    std::vector<std::string> sounds_, haptics_;  // by their script names
    // Names before these were there at the last sound (haptic) check. A
    // passed `expect sound` counts them as seen only up to the one it found,
    // so the next one can find a later sound of the same action.
    std::size_t soundsSeen_ = 0, hapticsSeen_ = 0;
    std::size_t heardUpTo_ = 0;

    picture::PictureSource pictures_;
    std::shared_ptr<picture::VectorPictures> vectors_;
    long vectorFrame_ = -1;
    int vectorKept_ = -1;  // of vectorFrame_
    std::function<std::string(engine::World&)> pngPictures_;
    long pngFrame_ = -1;
    int pngKept_ = -1;  // of pngFrame_
    bool updateScreenshots_ = false;
    long frame_ = 0;  // BeforeFrame calls so far
    long pictureFrame_ = -1;
    std::optional<picture::Picture> picture_;  // of pictureFrame_
    long tracePictureFrame_ = -1;
    std::optional<picture::Picture> tracePicture_;
    std::string expectedPath_;  // the screenshot check's file, loaded once a step
    std::optional<picture::Picture> expected_;
    std::string expectedError_;

    std::string tracePath_;
    bool traceOnFailure_ = false;
    bool traceKept_ = false;
    std::string traceWritten_;
    bool traceDone_ = false;
    Trace trace_;
    TraceEntry entry_;  // the line under way
    // The log lines, sounds and haptics before these went to earlier entries.
    std::size_t traceLog_ = 0, traceSounds_ = 0, traceHaptics_ = 0;
};

}  // namespace scenario
