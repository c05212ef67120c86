/*
 * Turns a table of shown and missed counts into one logit shift per card, then applies that shift
 * to a player's chance. Read adds up the rows of each card and of the whole file first, since a
 * shift is measured against the overall miss rate and so can't be known before the last row.
 * Chance only looks a shift up and changes nothing.
 */
#include "app/sim/card_difficulty.h"

#include <cmath>

#include "app/sim/csv_rows.h"
#include "app/sim/sha256.h"
#include "app/sim/tally.h"
#include "engine/platform/file_read.h"

namespace sim {
namespace {

constexpr std::size_t kMostCardsBytes = std::size_t{64} << 20;

// Half a miss in one more showing: a card never (or always) missed gets a
// large but finite shift.
double Logit(std::uint64_t missed, std::uint64_t shown) {
    // With 0 missed of 1 shown the rate is 0.5 / 2 = 0.25 and the logit about -1.10, where the
    // plain rate of 0 would give minus infinity.
    const double rate = (static_cast<double>(missed) + 0.5) / (static_cast<double>(shown) + 1.0);
    return std::log(rate / (1 - rate));
}

}  // namespace

CardDifficulty CardDifficulty::Read(const std::string& path) {
    engine::FileRead file = engine::ReadSmallFile(path, kMostCardsBytes);
    if (!file.ok()) throw std::runtime_error(file.error);
    CardDifficulty cards;
    Sha256 hash;
    hash.Add(file.bytes);
    cards.sha256_ = hash.HexDigest();
    CsvTable table(path, std::move(file.bytes), Tally::kCardsHeader);
    std::map<std::pair<std::string, std::string>, CardCounts> counts;
    CardCounts all;
    while (const auto row = table.Next()) {
        const std::string& where = table.where();
        WholeField((*row)[0], 1, 1000000, where);
        if ((*row)[3] != "yes" && (*row)[3] != "no")
            throw CsvFailure(where + ": answer \"" + (*row)[3] + "\" is not yes or no");
        const std::uint64_t shown = WholeField((*row)[4], 1, std::uint64_t{1} << 50, where);
        const std::uint64_t missed = WholeField((*row)[5], 0, shown, where);
        CardCounts& c = counts[{(*row)[1], (*row)[2]}];
        c.shown += shown;
        c.missed += missed;
        all.shown += shown;
        all.missed += missed;
    }
    const double average = Logit(all.missed, all.shown);
    for (const auto& [card, c] : counts) cards.shift_[card] = Logit(c.missed, c.shown) - average;
    return cards;
}

float CardDifficulty::Chance(const std::string& question, const std::string& picture,
                             float chance) const {
    const auto found = shift_.find({question, picture});
    if (found == shift_.end() || !(chance > 0 && chance < 1)) return chance;
    const double p = static_cast<double>(chance);
    // Subtracted, because the shift is of the miss rate: a chance of 0.75 (logit 1.10) on a card
    // with shift 1.10 becomes 0.5.
    const double logit = std::log(p / (1 - p)) - found->second;
    return static_cast<float>(1 / (1 + std::exp(-logit)));
}

}  // namespace sim
