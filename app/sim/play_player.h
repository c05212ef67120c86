#pragma once
#include <memory>
#include <string>

#include "app/sim/card_difficulty.h"
#include "app/sim/run_info.h"
#include "app/sim/tally.h"
#include "content/game_content.h"

namespace sim {

/// Plays player `index` of `population` through the real game, headless,
/// in this process, with a fresh data folder in memory (a new install, and
/// no disk touched). The game keeps its state in static members: call once a
/// process (a fresh fork).
/// With `cards`, the player's chance on each card is shifted by that card's
/// difficulty. Returns false with `error` set when the game got stuck (no level ended
/// in ten minutes of game time).
bool PlayPlayer(const std::shared_ptr<const content::GameContent>& content,
                const Population& population, const CardDifficulty* cards, std::uint64_t index,
                PlayerResult& result, std::string& error);

}  // namespace sim
