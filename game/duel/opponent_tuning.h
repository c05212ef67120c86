#pragma once
#include <vector>

/// How the opponent answers (the score bar draws its answers). The scene
/// assembly copies it from the content's tuning; the defaults are the game
/// as it plays without one.
struct OpponentTuning {
    /// The chance (0..1) that the opponent answers a card right, by its
    /// standing before the card.
    double firstAnswerChance = 0.8;  // no right answer yet
    double aheadChance = 0.15;
    double evenChance = 0.25;
    double behindChance = 0.6;
    /// Up to level index lastLevelIndex the opponent scores at most maxScore
    /// right answers. The first entry that holds for a level counts; past
    /// the last there is no ceiling.
    struct Ceiling {
        int lastLevelIndex;
        int maxScore;
    };
    std::vector<Ceiling> earlyCeiling = {{2, 6}, {9, 7}};
};
