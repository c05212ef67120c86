#include "game/duel/enemy_selection_controller.h"

#include <algorithm>
#include <numeric>

#include "engine/loop/random.h"
#include "game/game_flow/game_state_manager.h"
#include "game/quiz/game_sounds.h"
#include "game/settings/motion_preference.h"

void EnemySelectionController::OnStart() {
    // The slots show heads before the first roulette.
    ChangeSelectedEnemy(true);
}

void EnemySelectionController::OnCategoryState() {
    if (_sequence) StopRoutine(_sequence);
    _sequence = StartRoutine(ChangeSequence());
}

void EnemySelectionController::ChangeSelectedEnemy(bool show) {
    const std::size_t n = _enemySelectorList.size();
    if (n == 0) return;
    // Every head draws its own key; a stable sort by key keeps ties in list order.
    _keys.resize(n);
    for (auto& key : _keys) key = engine::Random::Value();
    _order.resize(n);
    std::iota(_order.begin(), _order.end(), std::size_t{0});
    std::stable_sort(_order.begin(), _order.end(),
                     [&](std::size_t a, std::size_t b) { return _keys[a] < _keys[b]; });

    // The first three of the drawn order, repeats of a picture dropped.
    std::size_t heads[3];
    std::size_t count = 0;
    for (std::size_t i = 0; i < std::min<std::size_t>(3, n); ++i) {
        const std::size_t candidate = _order[i];
        const bool repeat = std::any_of(heads, heads + count, [&](std::size_t h) {
            return _enemySelectorList[h] == _enemySelectorList[candidate];
        });
        if (!repeat) heads[count++] = candidate;
    }

    // A content error (fewer than three different heads) still fills the
    // middle slot, so the selected index always names the head shown there.
    const std::size_t middle = heads[std::min<std::size_t>(2, count - 1)];
    if (show) ShowHeads(heads, count, middle);

    // The first occurrence of the middle picture, as a lookup by picture finds it.
    const auto first =
        std::find(_enemySelectorList.begin(), _enemySelectorList.end(), _enemySelectorList[middle]);
    _selectedEnemyIndex = static_cast<int32_t>(first - _enemySelectorList.begin());
}

void EnemySelectionController::ShowHeads(const std::size_t* heads, std::size_t count,
                                         std::size_t middle) {
    if (count >= 2 && _headImageLeft) _headImageLeft->sprite = _enemySelectorList[heads[0]];
    if (count >= 3 && _headImageRight) _headImageRight->sprite = _enemySelectorList[heads[1]];
    if (_headImageMiddle) _headImageMiddle->sprite = _enemySelectorList[middle];
}

engine::Routine EnemySelectionController::ChangeSequence() {
    int rollCount = 7;
    // With reduced motion the slots are drawn (and the sounds play) as
    // always, but only the last draw is shown: the heads stand still until
    // they show the opponent.
    const bool still = MotionPreference::Reduced();
    do {
        co_await engine::WaitSeconds{0.25};
        ChangeSelectedEnemy(!still || rollCount == 1);
        GameSounds::Play("roulette");
        --rollCount;
    } while (rollCount > 0);
    co_await engine::WaitSeconds{0.8};

    _sequence = {};
    GameStateManager* manager = GameStateManager::Instance.Get();
    if (manager && manager->CheckGameState(GameStates::CATEGORY))
        manager->ChangeState(GameStates::BETTING);
    OnEnemySelected.Raise(SelectedEnemyIndex());
}
