#pragma once
#include <cstdint>
#include <string_view>

/// The categories a question belongs to and the category wheel picks from.
/// The member names double as display text, and the wheel sizes its slices
/// from kQuestionCategoryCount, so the list holds exactly these members.
enum class QuestionCategory : std::int32_t {
    Common = 0,
    Unique = 1,
    Meme = 2,
};

inline constexpr int kQuestionCategoryCount = 3;

/// The member's name as shown to the player ("Common", "Unique", "Meme").
/// A value outside the list reads as its number would in a debugger: empty.
constexpr std::string_view QuestionCategoryName(QuestionCategory category) {
    switch (category) {
        case QuestionCategory::Common:
            return "Common";
        case QuestionCategory::Unique:
            return "Unique";
        case QuestionCategory::Meme:
            return "Meme";
    }
    return {};
}
