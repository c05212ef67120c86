/*
 * Plays a parsed script against the running game frame by frame and turns the first line that
 * fails into a message. BeforeFrame calls Play, which carries out steps until one needs a frame:
 * Begin starts a step, and Continue takes it up again in later frames, retrying targets and checks
 * until the step's timeout. Pointer gestures run as a path of press, moves and release through the
 * mouse feed. Log lines, sounds and haptics are gathered by listeners, and marks that move forward
 * as checks pass keep a later check from matching what an earlier one used up.
 */
#include "app/scenario/scenario_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/scenario/output_text.h"
#include "app/scenario/scenario_names.h"
#include "app/scenario/scene_queries.h"
#include "engine/audio/audio.h"
#include "engine/platform/file_read.h"
#include "engine/platform/haptics.h"
#include "engine/ui/input_field.h"
#include "game/game_flow/game_state_manager.h"
#include "game/persistence/data_manager.h"
#include "game/persistence/global_variables.h"
#include "game/persistence/level_manager.h"
#include "game/persistence/save_load_controller.h"
#include "game/quiz/swipeable.h"

namespace scenario {
namespace {

using Kind = Step::Kind;

// 1 << 20 bytes is 1 MiB; the message for a file that is too large names this size in words, so
// the two must change together.
constexpr std::size_t kMaxScriptBytes = std::size_t{1} << 20;
// Used when a drag line gives its four coordinates but no fifth number.
constexpr double kDefaultDragSeconds = 0.2;
constexpr double kSwipeSeconds = 1.0 / 6.0;
// How far past the release threshold a swipe drags the card.
constexpr float kSwipeOvershoot = 60;

std::string Quote(const std::string& s) {
    return ShownQuoted(s);
}
// Prints with the stream's six significant digits, so 2.5 stays "2.5" and 3.0 becomes "3". A count
// such as 1234567 would turn into "1.23457e+06", which is why counts go through Whole.
std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
std::string Whole(double v) {
    return std::to_string(static_cast<long long>(v));
}

const char* CommandOf(Kind kind) {
    switch (kind) {
        case Kind::Wait:
            return "wait";
        case Kind::WaitUntilState:
            return "wait-until";
        case Kind::Tap:
            return "tap";
        case Kind::Press:
            return "press";
        case Kind::Move:
            return "move";
        case Kind::Release:
            return "release";
        case Kind::Drag:
            return "drag";
        case Kind::Click:
            return "click";
        case Kind::Focus:
            return "focus";
        case Kind::Swipe:
            return "swipe";
        case Kind::Answer:
            return "answer";
        case Kind::Type:
            return "type";
        case Kind::Key:
            return "key";
        case Kind::Pause:
            return "pause";
        case Kind::Resume:
            return "resume";
        case Kind::Quit:
            return "quit";
        case Kind::Timeout:
            return "timeout";
        // The checks share the word "expect". The one caller asks about steps that are not checks,
        // so this is a fallback.
        default:
            return "expect";
    }
}

}  // namespace

std::optional<std::string> ReadScriptFile(const std::string& path, std::string& error) {
    engine::FileRead read = engine::ReadSmallFile(path, kMaxScriptBytes);
    if (read.ok()) return std::move(read.bytes);
    const std::string prefix = path + ": cannot read the script: ";
    switch (read.status) {
        case engine::FileRead::Status::Missing:
            error = prefix + "no such file";
            break;
        case engine::FileRead::Status::NotRegular:
            error = prefix + "not a regular file";
            break;
        case engine::FileRead::Status::TooLarge:
            error = prefix + "larger than 1 MiB";
            break;
        default:
            // The prefix already names the path, so as many characters as "path: " takes are
            // dropped from the reader's own text: 7 for "a.txt". The min keeps substr from
            // throwing when that text is shorter.
            error = prefix + read.error.substr(std::min(read.error.size(), path.size() + 2));
            break;
    }
    return std::nullopt;
}

ScenarioRunner::ScenarioRunner(std::string fileName, Script script)
    : fileName_(std::move(fileName)), script_(std::move(script)) {
    // These listeners are process-wide and capture `this`, so the runner must stay at its address
    // until the destructor clears them.
    engine::Log::SetSink([this](const engine::LogLine& line) {
        log_.push_back(line);
        std::fprintf(stderr, "%s%s\n", line.level == engine::LogLevel::Error ? "error: " : "",
                     line.text.c_str());
    });
    engine::Audio::SetPlayListener([this](std::string_view name) { sounds_.emplace_back(name); });
    engine::Haptics::SetListener([this](bool vibrate, engine::HapticType type) {
        haptics_.push_back(HapticName(vibrate, type));
    });
    // A script that did not parse makes a runner that is finished from the start: Play returns
    // false on its first call and no step runs, while message() gives the parse error.
    if (script_.error) {
        finished_ = failed_ = true;
        failure_ = fileName_ + ":" + std::to_string(script_.error->line) + ": expected " +
                   script_.error->expected + ", found " + script_.error->found;
    }
}

ScenarioRunner::~ScenarioRunner() {
    // Cleared because the lambdas hold `this`; a sound or log line after this point would
    // otherwise write into a destroyed object.
    engine::Log::SetSink({});
    engine::Audio::SetPlayListener({});
    engine::Haptics::SetListener({});
}

void ScenarioRunner::SetTimeLimit(double seconds) {
    // Has to be set before the first frame, since Play turns the limit into endTime_ once and does
    // not look at it again for the deadline.
    timeLimit_ = std::clamp(seconds, 0.0, kMaxScriptSeconds);
}

std::string ScenarioRunner::message() const {
    if (failed_) return failure_;
    // The game ended (a closed window, a time limit) with lines still to run.
    if (!finished_ && index_ < script_.steps.size())
        return fileName_ + ":" + std::to_string(script_.steps[index_].line) +
               ": expected the script to run to its end, found the game closed";
    return "scenario passed: " + std::to_string(checks_) + " checks";
}

bool ScenarioRunner::WaitForGameScene(engine::World& world) {
    // Once true, ready_ stays true, so a later change of scene or state does not hold the script
    // up again.
    if (!ready_ && GameSceneStarted(world, game_ ? &*game_ : nullptr)) ready_ = true;
    return ready_;
}

bool ScenarioRunner::BeforeFrame(engine::World& world) {
    ++frame_;
    const bool more = Play(world);
    // BeforeFrame may be called again after the script has ended; traceDone_ makes sure the trace
    // is written once.
    if (finished_ && !traceDone_) {
        traceDone_ = true;
        WriteTrace();
    }
    // A feed of the runner's own is applied here; a front end's with its
    // real input, right after this.
    if (!sharedFeed_) {
        // Applied after Play, so that a press or move queued by a step reaches the game's input in
        // this same frame.
        ownFeed_.SetScreen(world.screen());
        ownFeed_.Apply(world.input());
    }
    return more;
}

bool ScenarioRunner::Play(engine::World& world) {
    if (finished_) return false;
    const double now = world.time().time;
    // The limit counts from the first frame played, in game time, and so includes the wait for the
    // game scene.
    if (!endTime_) endTime_ = now + timeLimit_;
    // Tested before the steps go on, so a script still waiting at the limit fails here even if its
    // own timeout has time left. A script with no steps left is not failed.
    if (now + kTimeSlack >= *endTime_ && index_ < script_.steps.size()) {
        if (!ready_)
            Fail(script_.steps[index_], "the game scene in MAIN_MENU",
                 StateName(game_ ? &*game_ : nullptr) + " after " + Number(timeLimit_) + " s");
        else
            Fail(script_.steps[index_],
                 "the script to end within " + Number(timeLimit_) + " s of game time",
                 "it still at this line");
        // A step that has not begun has no TraceBegin to match, so its end is not traced.
        if (started_) TraceEnd(script_.steps[index_], world, true);
        finished_ = true;
        return false;
    }
    if (!WaitForGameScene(world)) return true;
    // Once per frame and ahead of the steps: Still compares against the bounds this call moves
    // into lastBounds_.
    NoteBounds(world);
    // Steps that finish at once follow each other within one frame; the loop leaves the frame when
    // a step asks for another one.
    while (!finished_) {
        if (index_ >= script_.steps.size()) {
            finished_ = true;
            break;
        }
        const Step& step = script_.steps[index_];
        Progress p;
        if (!started_) {
            started_ = true;
            begun_ = world.time().time;
            // Shared by the steps that use a path and by `type`, so it must be cleared before each
            // step begins.
            pathStarted_ = false;
            TraceBegin(step, world);
            // After quit, an action has no running game to act on and fails without a wait; checks
            // may still look at what the game left, such as its save.
            p = quit_ && !step.IsCheck()
                    ? Fail(step, "only checks after quit", Quote(CommandOf(step.kind)))
                    : Begin(step, world);
        } else {
            p = Continue(step, world);
        }
        // started_ stays true here, so the next frame goes to Continue with the same step and the
        // same begun_.
        if (p == Progress::NeedsFrame) return true;
        TraceEnd(step, world, p == Progress::Failed);
        // index_ stays at the failed step, and the steps after it are not run.
        if (p == Progress::Failed) break;
        ++index_;
        started_ = false;
    }
    finished_ = true;
    return false;
}

ScenarioRunner::Progress ScenarioRunner::Fail(const Step& step, const std::string& expected,
                                              const std::string& found) {
    // Fail records the message but leaves finished_ alone; it is Play that ends the script when it
    // sees Progress::Failed.
    failed_ = true;
    failure_ =
        fileName_ + ":" + std::to_string(step.line) + ": expected " + expected + ", found " + found;
    return Progress::Failed;
}

ScenarioRunner::Progress ScenarioRunner::FailWith(const Step& step, const std::string& message) {
    failed_ = true;
    failure_ = fileName_ + ":" + std::to_string(step.line) + ": " + message;
    return Progress::Failed;
}

ScenarioRunner::Progress ScenarioRunner::WaitOrFail(const Step& step, engine::World& world,
                                                    const std::string& expected,
                                                    const std::string& found) {
    // After quit the game is gone: nothing can change any more.
    if (quit_) return Fail(step, expected, found);
    // The timeout runs from the step's first try, not from the last one: begun at 10 s with a
    // timeout of 5 s, it is tried again until 15 s of game time, less the slack.
    if (world.time().time + kTimeSlack < begun_ + step.timeout) return Progress::NeedsFrame;
    return Fail(step, expected, found + " (waited " + Number(step.timeout) + " s)");
}

void ScenarioRunner::NoteBounds(engine::World& world) {
    // The bounds of the frame before move to lastBounds_, and the older list is emptied and filled
    // again. Clearing before the swap would lose the bounds that Still needs.
    std::swap(bounds_, lastBounds_);
    bounds_.clear();
    for (engine::Scene* scene : {world.activeScene(), &world.keptScene()}) {
        if (!scene) continue;
        for (engine::Button* b : scene->FindComponents<engine::Button>())
            if (b->isActiveAndEnabled()) bounds_.push_back({b, ScreenRectOf(*b)});
        for (engine::InputField* f : scene->FindComponents<engine::InputField>())
            if (f->isActiveAndEnabled()) bounds_.push_back({f, ScreenRectOf(*f)});
    }
}

bool ScenarioRunner::Still(const engine::Component& control) const {
    const engine::Rect now = ScreenRectOf(control);
    // The rectangles must be exactly equal, so even a slow slide counts as moving. A control that
    // was not listed in the frame before is not still either, which makes a new button wait at
    // least one frame before it is pressed.
    for (const Bounds& b : lastBounds_)
        if (b.control.Get() == &control)
            return b.rect.x == now.x && b.rect.y == now.y && b.rect.width == now.width &&
                   b.rect.height == now.height;
    return false;
}

namespace {

// The controls named `name` that a press could reach now, and, when there
// is not exactly one, what stands in the way.
template <class T>
std::pair<T*, std::string> OneReachable(engine::World& world, const std::vector<T*>& named) {
    // Each stage narrows the list and gives its own reason when nothing is left: by name,
    // interactable, centre on the screen, one alone, not covered. Of three controls with the same
    // name, the one that is interactable and on the screen is chosen; two such controls give "2".
    if (named.empty()) return {nullptr, "none"};
    std::vector<T*> usable;
    for (T* c : named)
        if (c->IsInteractable()) usable.push_back(c);
    if (usable.empty())
        return {nullptr, named.size() == 1 ? "one not interactable"
                                           : std::to_string(named.size()) + " not interactable"};
    const engine::Rect screen{0, 0, static_cast<float>(world.screen().width),
                              static_cast<float>(world.screen().height)};
    std::vector<T*> shown;
    for (T* c : usable)
        if (screen.Contains(CentreOf(*c))) shown.push_back(c);
    if (shown.empty())
        return {nullptr, usable.size() == 1 ? "it off the screen" : "them off the screen"};
    if (shown.size() > 1) return {nullptr, std::to_string(shown.size())};
    if (!ReceivesPressAtCentre(world, *shown.front()))
        return {nullptr, "it covered by another element"};
    return {shown.front(), ""};
}

}  // namespace

ScenarioRunner::Target ScenarioRunner::FindButton(const Step& step, engine::World& world) {
    const auto [button, why] = OneReachable(world, ButtonsNamed(world, step.text));
    if (!button) return {{}, why};
    // A press goes to the centre measured now, so a control still sliding could have left that
    // point by the time of the release.
    if (!Still(*button)) return {{}, "it still moving"};
    return {CentreOf(*button), ""};
}

ScenarioRunner::Target ScenarioRunner::FindField(const Step& step, engine::World& world) {
    const auto [field, why] = OneReachable(world, FieldsNamed(world, step.text));
    if (!field) return {{}, why};
    if (!Still(*field)) return {{}, "it still moving"};
    return {CentreOf(*field), ""};
}

ScenarioRunner::Progress ScenarioRunner::StartPath(engine::Vector2 from, engine::Vector2 to,
                                                   double seconds, engine::World& world) {
    pathStarted_ = true;
    // The press takes a frame of its own; the moves and the release follow from ContinuePath,
    // measured from this start time.
    path_ = {from, to, world.time().time, seconds, false};
    feed().MouseDown(from);
    return Progress::NeedsFrame;
}

ScenarioRunner::Progress ScenarioRunner::ContinuePath(engine::World& world) {
    if (path_.released) return Progress::Done;
    const double elapsed = world.time().time - path_.start;
    if (path_.seconds > 0 && elapsed + kTimeSlack < path_.seconds) {
        // The pointer moves in a straight line at constant speed. For a drag of 0.2 s from x = 100
        // to x = 300, 0.05 s gives f = 0.25 and x = 150.
        const float f = static_cast<float>(elapsed / path_.seconds);
        feed().MouseMove({path_.from.x + (path_.to.x - path_.from.x) * f,
                          path_.from.y + (path_.to.y - path_.from.y) * f});
        return Progress::NeedsFrame;
    }
    // The release lands exactly on the end point, however the frames fell. One more frame is asked
    // for so that the game sees the release before the next step begins. A tap, with 0 seconds,
    // presses in one frame, releases in the next and is done in the third.
    feed().MouseUp(path_.to);
    path_.released = true;
    return Progress::NeedsFrame;
}

ScenarioRunner::Progress ScenarioRunner::StartSwipe(const Step& step, engine::World& world) {
    Swipeable* card = game_ ? TouchableCard(*game_) : nullptr;
    // Nothing is pressed yet, so the search for a card is repeated each frame until the step's
    // timeout.
    if (!card)
        return WaitOrFail(step, world, "a touchable card",
                          "none in " + StateName(game_ ? &*game_ : nullptr));
    bool right = step.flag;
    // With the flag set the card goes to the side of its own answer, right for true and left for
    // false; with the flag unset it goes to the opposite side.
    if (step.kind == Kind::Answer) right = card->Answer() == step.flag;
    const float threshold = card->ReleasedThreshold();
    // A short swipe stops one unit before the threshold, so the card is let go without passing it.
    // With a threshold of 200 the distance is 199 for a short swipe and 260 for a full one.
    const float distance = step.flagShort ? threshold - 1 : threshold + kSwipeOvershoot;
    const engine::Vector2 from = OnScreen(*game_, *card);
    const engine::Vector2 to{from.x + (right ? distance : -distance), from.y};
    return StartPath(from, to, kSwipeSeconds, world);
}

ScenarioRunner::Progress ScenarioRunner::Begin(const Step& step, engine::World& world) {
    const auto& n = step.numbers;
    // Takes the coordinates as pairs, so at(0) is the first point and at(2) the second one of a
    // drag.
    const auto at = [&n](std::size_t i) {
        return engine::Vector2{static_cast<float>(n[i]), static_cast<float>(n[i + 1])};
    };
    engine::Input& input = world.input();
    switch (step.kind) {
        case Kind::Wait:
        case Kind::WaitUntilState:
            // until_ must be set before Continue is called, which compares the clock with it; a
            // wait of 0 s is done in the same frame.
            until_ = world.time().time + n[0];
            return Continue(step, world);
        case Kind::Timeout:
            return Progress::Done;  // read by the parser into the lines after it
        case Kind::Tap:
            return StartPath(at(0), at(0), 0, world);
        case Kind::Drag:
            return StartPath(at(0), at(2), n.size() > 4 ? n[4] : kDefaultDragSeconds, world);
        case Kind::Press:
            feed().MouseDown(at(0));
            return Progress::NeedsFrame;
        case Kind::Move:
            feed().MouseMove(at(0));
            return Progress::NeedsFrame;
        case Kind::Release:
            feed().MouseUp(at(0));
            return Progress::NeedsFrame;
        case Kind::Key: {
            const engine::Key key = *KeyByName(step.text);
            // A focused field takes its editing keys, as the window gives them.
            if (engine::InputField* field = engine::InputField::Focused()) {
                if (key == engine::Key::Backspace) field->Backspace();
                if (key == engine::Key::Enter) field->Submit();
                if (key == engine::Key::Escape) field->DeactivateInputField();
                // These keys end here, so the game does not also receive an Escape or Enter meant
                // for the field; other keys go on to PressKey even with a field focused.
                if (key == engine::Key::Backspace || key == engine::Key::Enter ||
                    key == engine::Key::Escape)
                    return Progress::NeedsFrame;
            }
            input.PressKey(key);
            return Progress::NeedsFrame;
        }
        case Kind::Pause:
        case Kind::Resume:
            world.SendApplicationPause(step.kind == Kind::Pause);
            return Progress::Done;
        case Kind::Quit:
            world.SendApplicationQuit();
            // From here Play lets checks alone through, and WaitOrFail fails at once where it
            // would have waited.
            quit_ = true;
            return Progress::Done;
        default:
            // The waiting actions and the checks: their first try is this frame.
            return Continue(step, world);
    }
}

ScenarioRunner::Progress ScenarioRunner::Continue(const Step& step, engine::World& world) {
    switch (step.kind) {
        case Kind::Wait:
            return world.time().time + kTimeSlack >= until_ ? Progress::Done : Progress::NeedsFrame;
        case Kind::WaitUntilState: {
            const std::string now = StateName(game_ ? &*game_ : nullptr);
            // The state is compared before the deadline, so a state reached in the very last frame
            // still counts.
            if (now == step.text) return Progress::Done;
            if (world.time().time + kTimeSlack >= until_)
                return Fail(
                    step, "state " + step.text + " within " + Number(step.numbers[0]) + " s", now);
            return Progress::NeedsFrame;
        }
        case Kind::Click:
        case Kind::Focus: {
            // Once the press has been made, the target is not looked up again: a button that
            // vanishes or moves under the pointer does not fail the step.
            if (pathStarted_) return ContinuePath(world);
            const bool click = step.kind == Kind::Click;
            const Target target = click ? FindButton(step, world) : FindField(step, world);
            if (!target.notReady.empty())
                return WaitOrFail(
                    step, world,
                    (click ? "one active button " : "one text field ") + Quote(step.text),
                    target.notReady);
            return StartPath(target.centre, target.centre, 0, world);
        }
        case Kind::Swipe:
        case Kind::Answer:
            return pathStarted_ ? ContinuePath(world) : StartSwipe(step, world);
        case Kind::Tap:
        case Kind::Drag:
            return ContinuePath(world);
        case Kind::Type: {
            if (pathStarted_) return Progress::Done;  // its frame has run
            engine::InputField* field = engine::InputField::Focused();
            if (!field) return WaitOrFail(step, world, "a focused input field", "none");
            field->Type(step.text);
            // `type` has no path; it borrows the flag to remember that the text is in, so the next
            // frame ends the step and does not type it twice.
            pathStarted_ = true;
            return Progress::NeedsFrame;
        }
        case Kind::ExpectScreenshot:
            return ContinueScreenshot(step, world);
        default:
            if (!step.IsCheck()) return Progress::Done;  // one-frame actions: their frame has run
            const Verdict v = Evaluate(step, world);
            if (!v.holds) return WaitOrFail(step, world, v.expected, v.found);
            ++checks_;
            // A check that passes here uses up the log so far, whatever it checked, so a later log
            // check sees just the lines written after it.
            logSeen_ = log_.size();
            // Moves just past the sound that matched, not to the end. After "pickup" and "putback"
            // in one frame, a check for "pickup" leaves "putback" for the next line.
            if (step.kind == Kind::ExpectSound) soundsSeen_ = heardUpTo_;
            if (step.kind == Kind::ExpectNoSound) soundsSeen_ = sounds_.size();
            if (step.kind == Kind::ExpectHaptic) hapticsSeen_ = heardUpTo_;
            if (step.kind == Kind::ExpectNoHaptic) hapticsSeen_ = haptics_.size();
            return Progress::Done;
    }
}

ScenarioRunner::Verdict ScenarioRunner::Evaluate(const Step& step, engine::World& world) {
    const std::string expected_n = step.numbers.empty() ? "" : Whole(step.numbers[0]);
    // The int is compared with the script's number as a double, so the match is exact. It reads
    // numbers[0], so it is for the kinds that carry a number.
    const auto number = [&](const std::string& what, int value) {
        return Verdict{value == step.numbers[0], what + " " + expected_n, std::to_string(value)};
    };
    switch (step.kind) {
        case Kind::ExpectState: {
            const std::string now = StateName(game_ ? &*game_ : nullptr);
            return {now == step.text, "state " + step.text, now};
        }
        case Kind::ExpectMoney:
            // A missing object makes the check fail with a reason, and Continue tries it again
            // until the timeout, by which time the object may exist.
            if (!GlobalVariables::GameData) return {false, "money " + expected_n, "no game data"};
            return number("money", GlobalVariables::GameData->Player.Money);
        case Kind::ExpectLevel: {
            const LevelManager* levels = LevelManager::Instance.Get();
            if (!levels) return {false, "level " + expected_n, "no level manager"};
            return number("level", levels->_levelNumber);
        }
        case Kind::ExpectCardsLeft:
            return number("cards-left", game_ ? CardsLeft(*game_) : 0);
        case Kind::ExpectLabel:
        case Kind::ExpectNoLabel: {
            const std::vector<std::string> labels = ActiveLabels(world);
            // The whole text of a label must match, unlike the log check, where a part of the line
            // is enough.
            const bool shown = std::find(labels.begin(), labels.end(), step.text) != labels.end();
            if (step.kind == Kind::ExpectNoLabel)
                return {!shown, "no label " + Quote(step.text), "it shown"};
            std::string found;
            for (const std::string& l : labels) {
                if (l.empty()) continue;
                // The length is tested before a label is added, so the list may pass 300 bytes by
                // one label before it is cut.
                if (found.size() > 300) {
                    found += ", ...";
                    break;
                }
                found += found.empty() ? Quote(l) : ", " + Quote(l);
            }
            return {shown, "label " + Quote(step.text),
                    found.empty() ? "no labels" : "only " + found};
        }
        case Kind::ExpectSavedLevel:
        case Kind::ExpectSavedMoney: {
            const bool level = step.kind == Kind::ExpectSavedLevel;
            const std::string what = level ? "saved level" : "saved money";
            try {
                // Asked for anew on each try, so a save written while the step waits can still
                // make it pass. An error from the load becomes the "found" text and does not end
                // the run.
                const auto saved = Dovra::SaveLoadManager::DataManager().LoadData<GameData>(
                    SaveLoadController::kFileName);
                if (!saved) return {false, what + " " + expected_n, "an empty save"};
                return number(what, level ? saved->LevelNumber : saved->Player.Money);
            } catch (const std::exception& e) {
                return {false, what + " " + expected_n, Quote(e.what())};
            }
        }
        case Kind::ExpectLog: {
            for (std::size_t i = logSeen_; i < log_.size(); ++i)
                if (log_[i].text.find(step.text) != std::string::npos) return {true, "", ""};
            // log_ cannot be empty when back() is called: logSeen_ differs from its size, so at
            // least one line has come since the mark.
            return {false, "a log line with " + Quote(step.text),
                    logSeen_ == log_.size() ? "no new lines" : Quote(log_.back().text) + " last"};
        }
        case Kind::ExpectSound:
        case Kind::ExpectNoSound:
            return Heard(step, sounds_, soundsSeen_, "sound");
        case Kind::ExpectHaptic:
        case Kind::ExpectNoHaptic:
            return Heard(step, haptics_, hapticsSeen_, "haptic");
        default:
            return {true, "", ""};
    }
}

ScenarioRunner::Verdict ScenarioRunner::Heard(const Step& step,
                                              const std::vector<std::string>& names,
                                              std::size_t seen, const std::string& what) {
    std::string found;
    bool named = false;
    for (std::size_t i = seen; i < names.size(); ++i) {
        // The first match sets the mark, and later repeats of the name stay unheard. The loop
        // still runs on, because the failure message lists the other names too.
        if (!named && names[i] == step.text) {
            named = true;
            heardUpTo_ = i + 1;
        }
        if (found.size() < 300) found += (found.empty() ? "" : ", ") + names[i];
    }
    if (found.empty()) found = "no " + what;
    if (step.kind == Kind::ExpectNoSound || step.kind == Kind::ExpectNoHaptic)
        return {seen == names.size(), "no " + what, found};
    return {named, what + " " + step.text, found};
}

}  // namespace scenario
