#pragma once
#include <cstdint>
#include <map>

namespace sim {

/// Money held -> how many players held it: one coin a bucket, so adding
/// histograms of shards is exact.
using MoneyHistogram = std::map<std::int64_t, std::uint64_t>;

/// The smallest money with at least `share` of the players at or below it
/// (the nearest-rank quantile); 0 for an empty histogram. Header-only: the
/// simulator's levels.csv and the report of real play both use it.
inline std::int64_t MoneyQuantile(const MoneyHistogram& histogram, double share) {
    std::uint64_t total = 0;
    for (const auto& [money, players] : histogram) total += players;
    if (total == 0) return 0;
    // Rank ceil(share * total), at least 1.
    std::uint64_t rank = static_cast<std::uint64_t>(share * static_cast<double>(total));
    if (static_cast<double>(rank) < share * static_cast<double>(total)) ++rank;
    if (rank == 0) rank = 1;
    std::uint64_t seen = 0;
    for (const auto& [money, players] : histogram) {
        seen += players;
        if (seen >= rank) return money;
    }
    return histogram.rbegin()->first;
}

}  // namespace sim
