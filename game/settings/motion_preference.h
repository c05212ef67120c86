#pragma once

/// Whether the game draws its motions (the roulette's spin, the wheel, the
/// tutorial hand, the coin flight) or shows them at their end states. The
/// game's timings do not depend on it: only what is drawn changes.
///
/// Two sources: the browser's reduced-motion preference, set by the page at
/// start, and the player's REDUCE MOTION switch in the settings. Either one
/// reduces.
struct MotionPreference {
    static inline bool systemPrefersReduced = false;
    static inline bool playerChoseReduced = false;
    static bool Reduced() { return systemPrefersReduced || playerChoseReduced; }
};
