#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/events/event.h"

/// One card the player answered, as the analytics record and the balance
/// tools see it.
struct CardAnswer {
    /// The level number the card was dealt in (1 for the first level).
    int level;
    /// The question's sentence.
    std::string question;
    /// The card's picture as a player sees it: the emoji itself for an
    /// "emoji:" texture, otherwise the texture's name (CardPictureName).
    std::string picture;
    /// The card's correct answer (true: yes).
    bool answerYes;
    /// Whether the player's swipe matched it.
    bool right;
    /// Whole milliseconds of game time from the card first becoming
    /// touchable to the release that answered it.
    std::int64_t touchableToReleaseMs;
};

/// Raised once per answered card, after the side it went to has been judged
/// and before SwipeManager::OnSwipeCard, so a listener sees the answer before
/// anything the answer causes (the coins, the level's end).
struct CardAnswers {
    static inline engine::Event<const CardAnswer&> OnCardAnswered;
};

/// A picture's name as CardAnswer gives it: a texture "emoji:X" is X.
inline std::string CardPictureName(std::string_view textureName) {
    constexpr std::string_view kEmoji = "emoji:";
    if (textureName.starts_with(kEmoji)) textureName.remove_prefix(kEmoji.size());
    return std::string(textureName);
}
