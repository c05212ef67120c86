#include "app/sim/play_player.h"

#include <cmath>
#include <utility>

#include "app/game/headless_run.h"
#include "app/sim/player_stream.h"
#include "engine/base/log.h"
#include "engine/loop/random.h"
#include "engine/platform/data_folder.h"
#include "game/persistence/global_variables.h"
#include "game/persistence/level_manager.h"

namespace sim {
namespace {

// A level that has not ended in this much game time never will.
constexpr double kStuckSeconds = 600;

int LevelNumber() {
    const LevelManager* levels = LevelManager::Instance.Get();
    return levels ? levels->_levelNumber : 0;
}

std::int64_t Money() {
    return GlobalVariables::GameData ? GlobalVariables::GameData->Player.Money : 0;
}

}  // namespace

bool PlayPlayer(const std::shared_ptr<const content::GameContent>& content,
                const Population& population, std::uint64_t index, PlayerResult& result,
                std::string& error) {
    const PlayerDraw draw =
        DrawPlayer(population.seed, index, population.accuracyMean, population.accuracySd);
    result = PlayerResult{};
    result.index = index;
    result.accuracy = draw.accuracy;

    engine::Log::SetSink([](const engine::LogLine&) {});  // a million players' logs say nothing
    engine::Random::Seed(draw.gameSeed);
    engine::UseFreshMemoryDataFolder();
    // The released game, as players get it.
    scenes::GameSceneOptions options;
    options.buildType = LevelManager::BuildTypes::RELEASE;
    scenes::BootSceneOptions boot;
    boot.remoteConfigActive = true;
    app::HeadlessGame game(content, options, boot, draw.accuracy);

    int failsInARow = 0;
    double lastEnd = 0;
    std::int64_t lastEndMs = 0;
    std::int64_t money = Money();
    bool resuming = false;  // back from a pause or the settings: the same attempt
    for (;;) {
        const std::optional<GameStates> entered = game.Step();
        const double now = game.world().time().time;
        const std::int64_t nowMs = std::llround(now * 1000);
        // The wallet's moves go to the level being played when they land.
        if (const std::int64_t moved = Money() - money; moved != 0 && !result.levels.empty()) {
            (moved > 0 ? result.levels.back().coinsWon : result.levels.back().coinsLost) +=
                moved > 0 ? moved : -moved;
        }
        money = Money();
        if (now - lastEnd > kStuckSeconds) {
            error = "the game got stuck at level " + std::to_string(LevelNumber()) +
                    " (no level ended in " + std::to_string(static_cast<int>(kStuckSeconds)) +
                    " s of game time)";
            return false;
        }
        if (!entered) continue;
        const GameStates state = *entered;
        if (state == GameStates::PAUSE || state == GameStates::SETTINGS) {
            resuming = true;
            continue;
        }
        const bool resumed = std::exchange(resuming, false);
        if (state == GameStates::MAIN_MENU) continue;
        const int level = LevelNumber();
        if (result.levels.empty() || result.levels.back().level != level) {
            LevelVisit visit;
            visit.level = level;
            visit.moneyOnReaching = Money();
            visit.reachedAtMs = nowMs;
            result.levels.push_back(visit);
            result.lastLevel = level;
        }
        LevelVisit& visit = result.levels.back();
        if (state == GameStates::PLAYING && !resumed) {
            ++visit.attempts;
            ++result.levelsPlayed;
            continue;
        }
        if (state != GameStates::LEVEL_COMPLETE && state != GameStates::LEVEL_FAIL) continue;
        lastEnd = now;
        visit.attemptMs += nowMs - std::exchange(lastEndMs, nowMs);
        result.playMs = nowMs;
        if (state == GameStates::LEVEL_COMPLETE) {
            ++visit.wins;
            ++result.wins;
            failsInARow = 0;
            if (level >= population.levelsMax) break;
        } else {
            ++visit.fails;
            ++result.fails;
            ++failsInARow;
            if (population.quitAfterFails > 0 && failsInARow >= population.quitAfterFails) {
                visit.gaveUp = 1;
                result.gaveUp = 1;
                break;
            }
        }
    }
    result.money = Money();
    return true;
}

}  // namespace sim
