#pragma once
#include <cstdint>

namespace report {

/// A share with its 95 % interval.
struct Interval {
    double low = 0, high = 0;
};

/// The Wilson score interval of `hits` in `tries` at 95 %, as shares
/// ([0, 1] when there were no tries).
Interval WinRateInterval(std::uint64_t hits, std::uint64_t tries);

/// A difference of two shares, b - a, with its 95 % interval (Newcombe's
/// hybrid score interval, from the two Wilson intervals): sound near 0 and
/// 1, where win rates of this game live.
struct Difference {
    double value = 0;
    Interval interval;
    bool known = false;  ///< false when either share has no tries
    /// The interval leaves out 0.
    bool Significant() const { return known && (interval.low > 0 || interval.high < 0); }
};
Difference ShareDifference(std::uint64_t hitsA, std::uint64_t triesA, std::uint64_t hitsB,
                           std::uint64_t triesB);

struct LevelFigures;
struct ReportData;
/// Win rate of level b minus that of level a.
Difference WinRateDifference(const LevelFigures& a, const LevelFigures& b);
/// Reach share (of each run's players) of b's level minus a's.
Difference ReachDifference(const ReportData& runA, const LevelFigures& a, const ReportData& runB,
                           const LevelFigures& b);

/// hits / tries, 0 when there were no tries.
double Share(std::uint64_t hits, std::uint64_t tries);

}  // namespace report
