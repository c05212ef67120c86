/*
 * Computes shares, their 95 % intervals and the differences between two shares, and finds a
 * level's figures by number; both report-level differences go through ShareDifference, which
 * builds its interval from two WinRateInterval results.
 */
#include "app/report/statistics.h"

#include <algorithm>
#include <cmath>

#include "app/report/report_data.h"

namespace report {

double Share(std::uint64_t hits, std::uint64_t tries) {
    return tries ? static_cast<double>(hits) / static_cast<double>(tries) : 0;
}

Interval WinRateInterval(std::uint64_t hits, std::uint64_t tries) {
    if (tries == 0) return {0, 1};
    const double z = 1.959963984540054, n = static_cast<double>(tries);
    const double p = Share(hits, tries);
    // With 0 hits in 10 tries, centre and half both come to about 0.139, so the interval runs from
    // 0 to about 0.28. The clamps below absorb rounding past 0 or 1.
    const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    const double half = z / (1 + z * z / n) * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n));
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

Difference ShareDifference(std::uint64_t hitsA, std::uint64_t triesA, std::uint64_t hitsB,
                           std::uint64_t triesB) {
    Difference d;
    if (triesA == 0 || triesB == 0) return d;
    const double a = Share(hitsA, triesA), b = Share(hitsB, triesB);
    const Interval ia = WinRateInterval(hitsA, triesA), ib = WinRateInterval(hitsB, triesB);
    d.known = true;
    d.value = b - a;
    // The difference is smallest with b at its low end and a at its high end; the upper limit
    // takes the opposite ends.
    d.interval.low = d.value - std::hypot(b - ib.low, ia.high - a);
    d.interval.high = d.value + std::hypot(ib.high - b, a - ia.low);
    return d;
}

Difference WinRateDifference(const LevelFigures& a, const LevelFigures& b) {
    return ShareDifference(a.wins, a.attempts, b.wins, b.attempts);
}

Difference ReachDifference(const ReportData& runA, const LevelFigures& a, const ReportData& runB,
                           const LevelFigures& b) {
    return ShareDifference(a.reached, runA.players, b.reached, runB.players);
}

const LevelFigures& LevelLookup::Of(int level) const {
    // Levels are sorted and rising: a binary search.
    const auto it =
        std::lower_bound(run_->levels.begin(), run_->levels.end(), level,
                         [](const LevelFigures& l, int wanted) { return l.level < wanted; });
    // The reference points into the run or at none_, so it must not outlive either.
    return it != run_->levels.end() && it->level == level ? *it : none_;
}

}  // namespace report
