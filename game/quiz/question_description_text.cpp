#include "game/quiz/question_description_text.h"

#include "game/quiz/swipe_manager.h"

void QuestionDescriptionText::OnEnable() {
    SwipeManager* deck = SwipeManager::GetInstance();
    if (!deck) return;
    if (const SO_Question* question = deck->GetCurrentQuestion())
        SetText(question->QuestionDescription);
}

void QuestionDescriptionText::OnSceneReset() {
    if (_selectedQuestionText)
        _selectedQuestionText->margins = {_marginX, _marginY, _marginZ, _marginW};
}

void QuestionDescriptionText::SetText(const std::string& text) {
    if (_selectedQuestionText) _selectedQuestionText->text = text;
}
