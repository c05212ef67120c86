/*
 * Plays one simulated player from a seeded draw until it stops, and fills a PlayerResult on the
 * way. PlayPlayer first sets the process-wide log sink, random seed and data folder, then builds
 * the game and steps it. Tracker looks at each step twice: wallet moves are booked to the level
 * already open, and only then may an entered state open the next one. Answered cards come in
 * separately, through a listener that lives as long as the tracker.
 */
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
#include "game/quiz/card_answers.h"
#include "game/quiz/swipeable.h"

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

// The question and picture of a card on the table, as CardAnswer names them.
std::pair<std::string, std::string> CardOf(const Swipeable& card) {
    return {card.RecordedQuestion(), card.RecordedPicture()};
}

// What one player's game adds up to, frame by frame and state by state.
class Tracker {
  public:
    Tracker(const Population& population, PlayerResult& result)
        : population_(population), result_(result), money_(Money()) {
        listener_ = CardAnswers::OnCardAnswered.Add([this](const CardAnswer& a) {
            CardCounts& c = result_.cards[{a.level, a.question, a.picture, a.answerYes}];
            ++c.shown;
            c.missed += a.right ? 0 : 1;
        });
    }
    // The listener holds `this`, so it must be gone before the tracker is.
    ~Tracker() { CardAnswers::OnCardAnswered.Remove(listener_); }

    /// The wallet's moves go to the level being played when they land.
    void AfterFrame() {
        const std::int64_t moved = Money() - money_;
        // Taken over even when no level is open yet, so money moved before the first visit is not
        // charged to it later.
        money_ += moved;
        if (moved == 0 || result_.levels.empty()) return;
        (moved > 0 ? result_.levels.back().coinsWon : result_.levels.back().coinsLost) +=
            moved > 0 ? moved : -moved;
    }

    /// A state entered at game time `nowMs`; false once the player stops.
    bool Entered(GameStates state, std::int64_t nowMs) {
        if (state == GameStates::PAUSE || state == GameStates::SETTINGS) {
            resuming_ = true;  // back from there: the same attempt
            return true;
        }
        // Only the first state after a pause or the settings counts as resumed. PLAYING, PAUSE,
        // PLAYING is one attempt; PAUSE, MAIN_MENU, PLAYING starts a new one, as the menu uses the
        // flag up.
        const bool resumed = std::exchange(resuming_, false);
        if (state == GameStates::MAIN_MENU) return true;
        LevelVisit& visit = Visit(LevelNumber(), nowMs);
        if (state == GameStates::PLAYING && !resumed) {
            ++visit.attempts;
            ++result_.levelsPlayed;
        }
        if (state != GameStates::LEVEL_COMPLETE && state != GameStates::LEVEL_FAIL) return true;
        // An attempt lasts from the previous level end to this one, menus and pauses included:
        // ends at 40000 and 95000 ms give the second 55000.
        visit.attemptMs += nowMs - std::exchange(lastEndMs_, nowMs);
        result_.playMs = nowMs;
        if (state == GameStates::LEVEL_COMPLETE) {
            ++visit.wins;
            ++result_.wins;
            failsInARow_ = 0;
            return visit.level < population_.levelsMax;
        }
        ++visit.fails;
        ++result_.fails;
        // 0 means the player never gives up. With 3, the third fail without a win between returns
        // false.
        if (population_.quitAfterFails == 0 || ++failsInARow_ < population_.quitAfterFails)
            return true;
        visit.gaveUp = 1;
        result_.gaveUp = 1;
        return false;
    }

    double lastEndSeconds() const { return static_cast<double>(lastEndMs_) / 1000; }

  private:
    // Only the last visit is compared, so coming back to an earlier level after another one adds a
    // second entry for it. The reference holds until the next push_back.
    LevelVisit& Visit(int level, std::int64_t nowMs) {
        if (result_.levels.empty() || result_.levels.back().level != level) {
            LevelVisit visit;
            visit.level = level;
            visit.moneyOnReaching = Money();
            visit.reachedAtMs = nowMs;
            result_.levels.push_back(visit);
            result_.lastLevel = level;
        }
        return result_.levels.back();
    }

    const Population& population_;
    PlayerResult& result_;
    std::int64_t money_;
    std::int64_t lastEndMs_ = 0;
    int failsInARow_ = 0;
    bool resuming_ = false;
    std::uint64_t listener_ = 0;
};

}  // namespace

bool PlayPlayer(const std::shared_ptr<const content::GameContent>& content,
                const Population& population, const CardDifficulty* cards, std::uint64_t index,
                PlayerResult& result, std::string& error) {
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
    // The callback keeps the bare pointer, so `cards` must outlive the game.
    if (cards)
        game.player().cardChance = [cards](const Swipeable& card, float chance) {
            const auto [question, picture] = CardOf(card);
            return cards->Chance(question, picture, chance);
        };

    Tracker tracker(population, result);
    for (;;) {
        const std::optional<GameStates> entered = game.Step();
        tracker.AfterFrame();
        const double now = game.world().time().time;
        // Measured from the last win or fail, or from 0 before the first: after an end at 1250 s
        // the limit is 1850 s. `result` is then only partly filled.
        if (now - tracker.lastEndSeconds() > kStuckSeconds) {
            error = "the game got stuck at level " + std::to_string(LevelNumber()) +
                    " (no level ended in " + std::to_string(static_cast<int>(kStuckSeconds)) +
                    " s of game time)";
            return false;
        }
        if (entered && !tracker.Entered(*entered, std::llround(now * 1000))) break;
    }
    result.money = Money();
    return true;
}

}  // namespace sim
