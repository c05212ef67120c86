#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The game's data as the content files hold it: plain values, validated by
// the loader (content_loader.h) and turned into scene objects and question
// assets by the scene assembly. Nothing here knows the game's classes.

namespace content {

/// The three question categories, numbered as the game numbers them.
enum class Category : std::int32_t { Common = 0, Unique = 1, Meme = 2 };

/// A colour as (r, g, b, a), each 0..1 (written "#RRGGBB" or "#RRGGBBAA").
struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Rgba&) const = default;
};

/// One card of a question: the picture (a texture name, "emoji:🍎" for an
/// emoji) and whether the answer for it is yes.
struct Picture {
    std::string texture;
    bool answer = false;
};

/// The content of one level's quiz: the sentence above the cards and the
/// cards in the order they are written.
struct Question {
    Category category = Category::Common;
    std::string sentence;
    std::vector<Picture> pictures;
};

/// A computer opponent: its name, its head picture (shown by the roulette
/// and on its figure) and the colour of its figure.
struct Opponent {
    std::string name;
    std::string head;
    Rgba color;
};

/// One level's surroundings: the resource name the level manager uses
/// ("Levels/Level-" + name), the backdrop colour and the viewer figures.
struct Level {
    std::string name;
    Rgba backdrop;
    std::vector<std::string> viewers;
};

/// The duel's numbers ("tuning.json"). Every default is what the game plays
/// without the file.
struct Tuning {
    /// Money a right answer adds and a wrong one takes, whatever was bet.
    int fixedAmount = 20;
    /// The chance (0..1) that the opponent answers a card right, by its
    /// standing before the card: no right answer yet, ahead of the player,
    /// level with the player, behind the player.
    double opponentFirstAnswer = 0.8;
    double opponentAhead = 0.15;
    double opponentEven = 0.25;
    double opponentBehind = 0.6;
    /// In the levels whose index (in levels.json) is at most lastLevelIndex,
    /// the opponent scores at most maxOpponentScore right answers; the first
    /// entry that holds for a level counts, and past the last one there is no
    /// ceiling.
    struct Ceiling {
        int lastLevelIndex = 0;
        int maxOpponentScore = 0;
        bool operator==(const Ceiling&) const = default;
    };
    std::vector<Ceiling> earlyCeiling = {{2, 6}, {9, 7}};
    /// Whether a level the player ends level with the opponent is complete
    /// (true) or failed.
    bool drawCompletesLevel = true;
    bool operator==(const Tuning&) const = default;
};

/// Everything the game scene is built from. Question i is the quiz of level
/// index i, so there is a question for every level.
struct GameContent {
    std::vector<Question> questions;
    std::vector<Opponent> opponents;
    std::vector<Level> levels;
    /// Level index at which the level cycle starts again.
    int repeatStartingLevel = 0;
    Tuning tuning;
};

}  // namespace content
