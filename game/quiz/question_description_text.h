#pragma once
#include <string>

#include "engine/scene/handle.h"
#include "engine/ui/text.h"
#include "game/persistence/scene_reset_controller.h"

/// The question sentence above the cards. Sits on the deck manager's question
/// panel, which is switched on at every level start, so each enable shows the
/// sentence of the level being started. Every level reset restores the
/// label's margins.
class QuestionDescriptionText : public SceneResetController {
  public:
    // Set by the scene assembly. Declared X, Z, Y, W; applied as the label's
    // (left, top, right, bottom) = (X, Y, Z, W).
    engine::Ref<engine::Text> _selectedQuestionText;
    float _marginX = 0;
    float _marginZ = 0;
    float _marginY = 0;
    float _marginW = 0;

    void OnSceneReset() override;

  protected:
    /// Shows the current question's sentence; leaves the label as it is when
    /// the deck manager has no question for the level.
    void OnEnable() override;

  private:
    void SetText(const std::string& text);
};
