#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/sim/card_difficulty.h"
#include "app/sim/run_info.h"
#include "app/sim/tally.h"
#include "content/game_content.h"

namespace sim {

/// What a pool of worker processes plays.
struct PoolRun {
    std::shared_ptr<const content::GameContent> content;
    Population population;
    /// Per-card difficulty (--cards-from), or none.
    std::shared_ptr<const CardDifficulty> cards;
    Shard shard;
    int jobs = 1;
    /// A progress line on standard error, at most once a second.
    bool progress = true;
};

enum class PoolEnd { Finished, Interrupted, Failed };

/// Makes SIGINT and SIGTERM ask PlayPlayers to stop (it ends its workers
/// and returns Interrupted with every player before the first unfinished
/// one handed over).
void InstallStopHandler();

/// Plays the shard's players, each in a fresh process forked from this one
/// (the game keeps its state in static members), at most `jobs` at a time, and
/// hands every result to `sink` in index order. Failed: a player's game
/// crashed or got stuck (`error` names the player).
PoolEnd PlayPlayers(const PoolRun& run, const std::function<void(const PlayerResult&)>& sink,
                    std::string& error);

}  // namespace sim
