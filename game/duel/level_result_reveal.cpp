/*
 * Measures what a level earned and plays it back on the end screen. OnStateChangeCallback notes
 * the money as a level starts; on either end state Reveal hides the content, zeroes its line and
 * starts RevealSequence with the difference. That routine waits for the coin layer to empty, then
 * counts up.
 */
#include "game/duel/level_result_reveal.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/world.h"
#include "game/persistence/global_variables.h"
#include "game/util/object_activation.h"

namespace {

int Money() {
    return GlobalVariables::GameData ? GlobalVariables::GameData->Player.Money : 0;
}

void SetLine(const engine::Ref<engine::Text>& line, int coins) {
    if (!line) return;
    const std::string text = LevelResultReveal::Format(coins);
    if (line->text != text) line->text = text;
}

}  // namespace

std::string LevelResultReveal::Format(int coins) {
    return std::string("COINS ") + (coins < 0 ? "-" : "+") + std::to_string(std::abs(coins));
}

void LevelResultReveal::OnStateChangeCallback(GameStates state) {
    // Must be read before _last is overwritten: SETTINGS followed by PLAYING keeps the old
    // _startMoney.
    const bool resumed = _last == GameStates::SETTINGS || _last == GameStates::PAUSE;
    _last = state;
    if (state == GameStates::PLAYING) {
        if (!resumed) _startMoney = Money();
    } else if (state == GameStates::LEVEL_COMPLETE) {
        Reveal(_completeContent, _completeEarnedText);
    } else if (state == GameStates::LEVEL_FAIL) {
        Reveal(_failContent, _failEarnedText);
    } else if (state != GameStates::SETTINGS && state != GameStates::PAUSE) {
        StopAllRoutines();
    }
}

void LevelResultReveal::Reveal(const engine::Ref<engine::Object>& content,
                               const engine::Ref<engine::Text>& line) {
    // An earlier reveal still running would write to the line as well.
    StopAllRoutines();
    SetActiveIfAlive(content, false);
    SetLine(line, 0);
    // The difference is fixed here, before the wait: 100 at the start and 60 now gives -40.
    StartRoutine(RevealSequence(content, line, Money() - _startMoney));
}

engine::Routine LevelResultReveal::RevealSequence(engine::Ref<engine::Object> content,
                                                  engine::Ref<engine::Text> line, int earned) {
    double waited = 0;
    while (_coinLayer && !_coinLayer->children().empty() && waited < kMostCoinWaitSeconds) {
        co_await engine::NextFrame{};
        waited += world().time().deltaTime;
    }
    if (_coinLayer)
        for (const auto& coin : _coinLayer->children()) world().Destroy(*coin);
    SetActiveIfAlive(content, true);
    double t = 0;  // seconds of the count-up gone by, frame by frame
    while (t < kCountUpSeconds) {
        // For earned = 50, t = 0.3 shows +25.
        SetLine(line, static_cast<int>(std::lround(earned * (t / kCountUpSeconds))));
        co_await engine::NextFrame{};
        t += world().time().deltaTime;
    }
    // The loop stops short of the full amount, so the exact one is written last.
    SetLine(line, earned);
}
