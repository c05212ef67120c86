/*
 * Copies each announced category's name into a label. Add and Remove name the same object and
 * method, so disabling takes away exactly the listener that enabling added.
 */
#include "game/quiz/category_text.h"

#include <string>

#include "game/quiz/level_events.h"

void CategoryText::OnEnable() {
    CategorySelectorEvents::OnQuestionCategorySelect.Add(
        this, &CategoryText::OnQuestionCategorySelectEvent);
}

void CategoryText::OnDisable() {
    CategorySelectorEvents::OnQuestionCategorySelect.Remove(
        this, &CategoryText::OnQuestionCategorySelectEvent);
}

void CategoryText::OnQuestionCategorySelectEvent(QuestionCategory selectedCategory) {
    if (_categoryText) _categoryText->text = std::string(QuestionCategoryName(selectedCategory));
}
