#include "app/scenario/scenario_runner.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/scenario/scenario_names.h"
#include "app/scenario/scene_queries.h"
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

constexpr std::size_t kMaxScriptBytes = std::size_t{1} << 20;
constexpr double kDefaultDragSeconds = 0.2;
constexpr double kSwipeSeconds = 1.0 / 6.0;
// How far past the release threshold a swipe drags the card.
constexpr float kSwipeOvershoot = 60;
// Game time is summed from float frame times: a wait may end this much early.
constexpr double kTimeSlack = 1e-4;

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}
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
        default:
            return "expect";
    }
}

}  // namespace

std::optional<std::string> ReadScriptFile(const std::string& path, std::string& error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = path + ": cannot read the script: no such file";
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = path + ": cannot read the script: not a regular file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the script: cannot open it";
        return std::nullopt;
    }
    std::string text(kMaxScriptBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes) {
        error = path + ": cannot read the script: larger than 1 MiB";
        return std::nullopt;
    }
    return text;
}

ScenarioRunner::ScenarioRunner(std::string fileName, Script script)
    : fileName_(std::move(fileName)), script_(std::move(script)) {
    engine::Log::SetSink([this](const engine::LogLine& line) {
        log_.push_back(line);
        std::fprintf(stderr, "%s%s\n", line.level == engine::LogLevel::Error ? "error: " : "",
                     line.text.c_str());
    });
    if (script_.error) {
        finished_ = failed_ = true;
        failure_ = fileName_ + ":" + std::to_string(script_.error->line) + ": expected " +
                   script_.error->expected + ", found " + script_.error->found;
    }
}

ScenarioRunner::~ScenarioRunner() {
    engine::Log::SetSink({});
}

std::string ScenarioRunner::message() const {
    if (failed_) return failure_;
    // The game ended (a closed window, a time limit) with lines still to run.
    if (!finished_ && index_ < script_.steps.size())
        return fileName_ + ":" + std::to_string(script_.steps[index_].line) +
               ": expected the script to run to its end, found the game closed";
    return "scenario passed: " + std::to_string(checks_) + " checks";
}

bool ScenarioRunner::BeforeFrame(engine::World& world) {
    while (!finished_) {
        if (index_ >= script_.steps.size()) {
            finished_ = true;
            break;
        }
        const Step& step = script_.steps[index_];
        Progress p;
        if (!started_) {
            started_ = true;
            p = quit_ && !step.IsCheck()
                    ? Fail(step, "only checks after quit", Quote(CommandOf(step.kind)))
                    : Begin(step, world);
        } else {
            p = Continue(step, world);
        }
        if (p == Progress::NeedsFrame) return true;
        if (p == Progress::Failed) break;
        ++index_;
        started_ = false;
    }
    finished_ = true;
    return false;
}

ScenarioRunner::Progress ScenarioRunner::Fail(const Step& step, std::string expected,
                                              std::string found) {
    failed_ = true;
    failure_ =
        fileName_ + ":" + std::to_string(step.line) + ": expected " + expected + ", found " + found;
    return Progress::Failed;
}

ScenarioRunner::Progress ScenarioRunner::StartPath(engine::Vector2 from, engine::Vector2 to,
                                                   double seconds, engine::World& world) {
    path_ = {from, to, world.time().time, seconds, false};
    world.input().PressPointer(from);
    return Progress::NeedsFrame;
}

ScenarioRunner::Progress ScenarioRunner::ContinuePath(engine::World& world) {
    if (path_.released) return Progress::Done;
    const double elapsed = world.time().time - path_.start;
    if (path_.seconds > 0 && elapsed + kTimeSlack < path_.seconds) {
        const float f = static_cast<float>(elapsed / path_.seconds);
        world.input().MovePointer({path_.from.x + (path_.to.x - path_.from.x) * f,
                                   path_.from.y + (path_.to.y - path_.from.y) * f});
        return Progress::NeedsFrame;
    }
    world.input().ReleasePointer(path_.to);
    path_.released = true;
    return Progress::NeedsFrame;
}

ScenarioRunner::Progress ScenarioRunner::StartSwipe(const Step& step, engine::World& world) {
    Swipeable* card = game_ ? TouchableCard(*game_) : nullptr;
    if (!card)
        return Fail(step, "a touchable card", "none in " + StateName(game_ ? &*game_ : nullptr));
    bool right = step.flag;
    if (step.kind == Kind::Answer) right = card->Answer() == step.flag;
    const float threshold = card->ReleasedThreshold();
    const float distance = step.flagShort ? threshold - 1 : threshold + kSwipeOvershoot;
    const engine::Vector2 from = OnScreen(*game_, *card);
    const engine::Vector2 to{from.x + (right ? distance : -distance), from.y};
    return StartPath(from, to, kSwipeSeconds, world);
}

ScenarioRunner::Progress ScenarioRunner::Begin(const Step& step, engine::World& world) {
    const auto& n = step.numbers;
    const auto at = [&n](std::size_t i) {
        return engine::Vector2{static_cast<float>(n[i]), static_cast<float>(n[i + 1])};
    };
    engine::Input& input = world.input();
    switch (step.kind) {
        case Kind::Wait:
            until_ = world.time().time + n[0];
            return Continue(step, world);
        case Kind::WaitUntilState:
            until_ = world.time().time + n[0];
            return Continue(step, world);
        case Kind::Tap:
            return StartPath(at(0), at(0), 0, world);
        case Kind::Drag:
            return StartPath(at(0), at(2), n.size() > 4 ? n[4] : kDefaultDragSeconds, world);
        case Kind::Press:
            input.PressPointer(at(0));
            return Progress::NeedsFrame;
        case Kind::Move:
            input.MovePointer(at(0));
            return Progress::NeedsFrame;
        case Kind::Release:
            input.ReleasePointer(at(0));
            return Progress::NeedsFrame;
        case Kind::Click: {
            const std::vector<engine::Button*> buttons = ButtonsLabelled(world, step.text);
            if (buttons.size() != 1)
                return Fail(step, "one active button " + Quote(step.text),
                            buttons.empty() ? "none" : std::to_string(buttons.size()));
            const engine::Vector2 centre = CentreOf(*buttons.front());
            return StartPath(centre, centre, 0, world);
        }
        case Kind::Swipe:
        case Kind::Answer:
            return StartSwipe(step, world);
        case Kind::Type: {
            engine::InputField* field = engine::InputField::Focused();
            if (!field) return Fail(step, "a focused input field", "none");
            field->Type(step.text);
            return Progress::NeedsFrame;
        }
        case Kind::Key: {
            const engine::Key key = *KeyByName(step.text);
            // A focused field takes its editing keys, as the window gives them.
            if (engine::InputField* field = engine::InputField::Focused()) {
                if (key == engine::Key::Backspace) field->Backspace();
                if (key == engine::Key::Enter) field->Submit();
                if (key == engine::Key::Escape) field->DeactivateInputField();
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
            quit_ = true;
            return Progress::Done;
        default:
            return Check(step, world);
    }
}

ScenarioRunner::Progress ScenarioRunner::Continue(const Step& step, engine::World& world) {
    switch (step.kind) {
        case Kind::Wait:
            return world.time().time + kTimeSlack >= until_ ? Progress::Done : Progress::NeedsFrame;
        case Kind::WaitUntilState: {
            const std::string now = StateName(game_ ? &*game_ : nullptr);
            if (now == step.text) return Progress::Done;
            if (world.time().time + kTimeSlack >= until_)
                return Fail(
                    step, "state " + step.text + " within " + Number(step.numbers[0]) + " s", now);
            return Progress::NeedsFrame;
        }
        case Kind::Tap:
        case Kind::Drag:
        case Kind::Click:
        case Kind::Swipe:
        case Kind::Answer:
            return ContinuePath(world);
        default:
            return Progress::Done;  // one-frame actions: their frame has run
    }
}

ScenarioRunner::Progress ScenarioRunner::Check(const Step& step, engine::World& world) {
    ++checks_;
    const std::string expected_n = step.numbers.empty() ? "" : Whole(step.numbers[0]);
    auto result = [&](bool ok, std::string expected, std::string found) {
        if (!ok) return Fail(step, std::move(expected), std::move(found));
        logSeen_ = log_.size();
        return Progress::Done;
    };
    switch (step.kind) {
        case Kind::ExpectState: {
            const std::string now = StateName(game_ ? &*game_ : nullptr);
            return result(now == step.text, "state " + step.text, now);
        }
        case Kind::ExpectMoney: {
            if (!GlobalVariables::GameData)
                return result(false, "money " + expected_n, "no game data");
            const int money = GlobalVariables::GameData->Player.Money;
            return result(money == step.numbers[0], "money " + expected_n, std::to_string(money));
        }
        case Kind::ExpectLevel: {
            const LevelManager* levels = LevelManager::Instance.Get();
            if (!levels) return result(false, "level " + expected_n, "no level manager");
            return result(levels->_levelNumber == step.numbers[0], "level " + expected_n,
                          std::to_string(levels->_levelNumber));
        }
        case Kind::ExpectLabel:
        case Kind::ExpectNoLabel: {
            const std::vector<std::string> labels = ActiveLabels(world);
            const bool shown = std::find(labels.begin(), labels.end(), step.text) != labels.end();
            if (step.kind == Kind::ExpectNoLabel)
                return result(!shown, "no label " + Quote(step.text), "it shown");
            std::string found;
            for (const std::string& l : labels) {
                if (l.empty()) continue;
                if (found.size() > 300) {
                    found += ", ...";
                    break;
                }
                found += found.empty() ? Quote(l) : ", " + Quote(l);
            }
            return result(shown, "label " + Quote(step.text),
                          found.empty() ? "no labels" : "only " + found);
        }
        case Kind::ExpectSavedLevel:
        case Kind::ExpectSavedMoney: {
            const bool level = step.kind == Kind::ExpectSavedLevel;
            const std::string what = (level ? "saved level " : "saved money ") + expected_n;
            try {
                const auto saved = Dovra::SaveLoadManager::DataManager().LoadData<GameData>(
                    SaveLoadController::kFileName);
                if (!saved) return result(false, what, "an empty save");
                const int value = level ? saved->LevelNumber : saved->Player.Money;
                return result(value == step.numbers[0], what, std::to_string(value));
            } catch (const std::exception& e) {
                return result(false, what, e.what());
            }
        }
        case Kind::ExpectLog: {
            for (std::size_t i = logSeen_; i < log_.size(); ++i)
                if (log_[i].text.find(step.text) != std::string::npos) return result(true, "", "");
            return result(
                false, "a log line with " + Quote(step.text),
                logSeen_ == log_.size() ? "no new lines" : Quote(log_.back().text) + " last");
        }
        default:
            return Progress::Done;
    }
}

}  // namespace scenario
