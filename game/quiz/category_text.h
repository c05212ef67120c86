#pragma once
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/text.h"
#include "game/quiz/question_category.h"

/// Shows the category the wheel announced, in a label of its own. Hears the
/// announcements only while enabled.
class CategoryText : public engine::Component {
  public:
    // Set by the scene assembly.
    engine::Ref<engine::Text> _categoryText;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnQuestionCategorySelectEvent(QuestionCategory selectedCategory);
};
