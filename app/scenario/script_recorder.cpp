/*
 * Turns live input into script lines kept on a replay clock. The recording hooks first go through
 * Ready, which starts the clock and writes the opening checks once the game scene is up, and then
 * pass their line to Add. Add compares the game's time with replayAt_, the point the replay would
 * have reached, and writes a wait only for the gap. Script puts header, lines and closing checks
 * together without changing the recording, so it can be called repeatedly.
 */
#include "app/scenario/script_recorder.h"

#include <cstdio>

#include "app/scenario/scenario_names.h"
#include "app/scenario/scene_queries.h"
#include "game/persistence/global_variables.h"
#include "game/persistence/level_manager.h"

namespace scenario {
namespace {

// Exact enough for the position the engine saw: a float round-trips in 9
// significant digits.
std::string Point(engine::Vector2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g %.9g", static_cast<double>(p.x),
                  static_cast<double>(p.y));
    return text;
}

// A quoted script argument: only `"` and `\` need escaping; control
// characters cannot be written in a script line and are left out.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would be
        // negative and be dropped as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) continue;
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

int Money() {
    return GlobalVariables::GameData ? GlobalVariables::GameData->Player.Money : 0;
}

int Level() {
    const LevelManager* levels = LevelManager::Instance.Get();
    return levels ? levels->_levelNumber : 0;
}

}  // namespace

ScriptRecorder::ScriptRecorder(std::string header, float frameSeconds)
    : header_(std::move(header)), frameSeconds_(frameSeconds) {}

bool ScriptRecorder::Ready(const engine::World& world) {
    if (start_) return true;
    // Until this holds, the callers drop their input, since a replay has nothing to play it on.
    if (!GameSceneStarted(world, game_ ? &*game_ : nullptr)) return false;
    start_ = world.time().time;
    lines_.push_back("expect state " + StateName(&*game_));
    lines_.push_back("expect level " + std::to_string(Level()));
    lines_.push_back("expect money " + std::to_string(Money()));
    return true;
}

std::string ScriptRecorder::WaitTo(double at) const {
    // Waits end on the first frame at or past their time; printed to the
    // microsecond, far inside a frame.
    char text[64];
    std::snprintf(text, sizeof text, "wait %.6f", at - replayAt_);
    // Six decimals are always printed, so the loop stops at the point at the latest: "wait
    // 0.500000" becomes "wait 0.5", and "wait 10.000000" becomes "wait 10." and then "wait 10".
    std::string line = text;
    while (line.back() == '0') line.pop_back();
    if (line.back() == '.') line.pop_back();
    return line;
}

void ScriptRecorder::Add(const engine::World& world, std::string line, bool takesFrame) {
    const double at = world.time().time - *start_;
    // The margin absorbs rounding in the summed frame times. A press at 0.5 s writes "wait 0.5"
    // and moves replayAt_ to about 0.5167, so a move one frame later needs no wait.
    if (at > replayAt_ + 1e-6) {
        lines_.push_back(WaitTo(at));
        replayAt_ = at;
    }
    lines_.push_back(std::move(line));
    if (takesFrame) replayAt_ += frameSeconds_;
}

void ScriptRecorder::BeforeFrame(const engine::World& world) {
    if (!Ready(world)) return;
    const engine::Input& input = const_cast<engine::World&>(world).input();
    const engine::Vector2 at = input.pointerPosition();
    if (input.GetPointerDown())
        Add(world, "press " + Point(at), true);
    else if (input.GetPointerUp())
        Add(world, "release " + Point(at), true);
    else if (input.GetPointer() && at != lastPointer_)
        Add(world, "move " + Point(at), true);
    // Kept up while nothing is pressed too, so a pointer held still after its press writes no
    // move.
    lastPointer_ = at;
    for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k) {
        const auto key = static_cast<engine::Key>(k);
        // A key without a script name cannot be written down and is passed over.
        if (input.GetKeyDown(key) && !KeyName(key).empty()) Add(world, "key " + KeyName(key), true);
    }
}

void ScriptRecorder::Typed(const engine::World& world, const std::string& text) {
    if (Ready(world)) Add(world, "type " + Quoted(text), true);
}

void ScriptRecorder::FieldKey(const engine::World& world, engine::Key key) {
    if (Ready(world) && !KeyName(key).empty()) Add(world, "key " + KeyName(key), true);
}

void ScriptRecorder::Paused(const engine::World& world, bool paused) {
    if (Ready(world)) Add(world, paused ? "pause" : "resume", false);
}

std::string ScriptRecorder::Script(const engine::World& world) const {
    std::string out = header_;
    for (const std::string& line : lines_) out += line + "\n";
    if (!start_ || !game_) return out + "# the game scene never came up\n";
    const double end = world.time().time - *start_;
    if (end > replayAt_ + 1e-6) out += WaitTo(end) + "\n";
    out += "expect state " + StateName(&*game_) + "\n";
    out += "expect level " + std::to_string(Level()) + "\n";
    out += "expect money " + std::to_string(Money()) + "\n";
    return out;
}

}  // namespace scenario
