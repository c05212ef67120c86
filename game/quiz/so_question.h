#pragma once
#include <string>

#include "game/quiz/question_category.h"
#include "game/quiz/texture_bool_dictionary.h"

/// The content of one level: the sentence shown above the cards and the
/// pictures that become the level's cards, each with its answer.
///
/// Plain data loaded with the scene's content and never changed while the
/// game runs; the deck manager holds its list through shared pointers to
/// const and only reads. The category is informational: the level index alone
/// decides which question a level uses.
struct SO_Question {
    // Qualified: the member shares its type's name.
    ::QuestionCategory QuestionCategory = ::QuestionCategory::Common;
    std::string QuestionDescription;
    TextureBoolDictionary ImageList;
};
