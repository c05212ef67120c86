#pragma once
#include <map>

#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/quiz/level_events.h"
#include "game/quiz/question_category.h"

/// The category wheel of the category screen. The spin button starts a spin
/// with a random speed that brakes by a random amount every frame; the label
/// shows the category under the wheel's angle while it turns. When the spin
/// ends the game moves on to BETTING (only if it is still in CATEGORY: the
/// opponent roulette may have moved on already) and the category is announced
/// on OnQuestionCategorySelect. The wheel is this component's own transform.
///
/// A spin cut short (the wheel's screen hidden, or this component disabled)
/// ends silently and gives the button back, so the wheel works on every level.
class CategorySelector : public engine::Component, public CategorySelectorEvents {
  public:
    // Set by the scene assembly.
    engine::Ref<engine::Button> _turnButton;
    /// Shows the name of the category under the wheel.
    engine::Ref<engine::Text> _selectedCategoryText;

    QuestionCategory SelectedCategory() const { return _selectedCategory; }
    void SetSelectedCategory(QuestionCategory category) { _selectedCategory = category; }

    /// The equal-share sector table (each category's end angle), filled at
    /// start; informational only, the spin uses the quarter mapping.
    const std::map<QuestionCategory, float>& QuestionCategorySelection() const {
        return _questionCategorySelection;
    }
    /// The category a wheel angle (degrees, already taken modulo 360) stands
    /// for: Common below 90 (and for negative angles) and from 270 on, Unique
    /// from 90, Meme from 180. Not a number: `current`.
    static QuestionCategory CategoryForAngle(float angle, QuestionCategory current);

    /// Starts a spin; the button's click listener.
    void OnTurnButtonClicked();
    bool IsSpinning() const { return static_cast<bool>(_spin); }

  protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

  private:
    void CreateQuestionCategory();
    void SetCategoryText();
    void LogDictionary() const;
    engine::Routine RotateInTime(float initialSpeed);
    static void SetButtonInteractable(const engine::Ref<engine::Button>& button,
                                      bool isInteractable);
    const char* SelectedCategoryText() const;
    void SetSelectedCategory(float currentWheelRotation);
    void FinishSpin();

    std::map<QuestionCategory, float> _questionCategorySelection;
    QuestionCategory _selectedCategory = QuestionCategory::Common;
    engine::RoutineHandle _spin;
};
