#pragma once
#include <string>

#include "engine/routines/routine.h"
#include "engine/scene/handle.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "game/game_flow/game_state_adapter.h"
#include "game/game_flow/game_state_dependency.h"

/// What the end screens show once a level is over, and when. The screen of
/// LEVEL_COMPLETE or LEVEL_FAIL comes in with its state, as always; its
/// content (everything on it but the dimming) waits until the last coin
/// still flying has landed, then shows (coins that cannot land, stopped
/// when the deck went with a level ended early, are taken away then), with a line for what the
/// level earned counted up from 0. What the level earned is the money now less the money when the
/// level started (a resume from the settings is no start), so it can be negative. Only what is
/// shown: no state, money or timing of the game depends on it.
///
/// Put it on an object that is active from the start, so that it hears
/// the first level's start.
class LevelResultReveal : public Dovra::GameStatesFactory::GameStateDependency {
  public:
    // Set by the scene assembly.
    /// The flying coins' layer: the content waits until it is empty.
    engine::Ref<engine::Object> _coinLayer;
    /// Per end screen, the content to hold back and the earnings line.
    engine::Ref<engine::Object> _completeContent;
    engine::Ref<engine::Text> _completeEarnedText;
    engine::Ref<engine::Object> _failContent;
    engine::Ref<engine::Text> _failEarnedText;

    /// The earnings line for `coins` won (or lost, when negative).
    static std::string Format(int coins);
    /// Longest wait for the coins (a coin's whole flight); the counting up's
    /// length.
    static constexpr double kMostCoinWaitSeconds = 1.0;
    static constexpr double kCountUpSeconds = 0.6;

    void OnStateChangeCallback(GameStates state) override;

  private:
    void Reveal(const engine::Ref<engine::Object>& content, const engine::Ref<engine::Text>& line);
    engine::Routine RevealSequence(engine::Ref<engine::Object> content,
                                   engine::Ref<engine::Text> line, int earned);

    GameStates _last = GameStates::MAIN_MENU;
    int _startMoney = 0;
};
