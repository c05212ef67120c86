#pragma once
#include "engine/scene/handle.h"
#include "engine/scene/object.h"
#include "game/game_flow/game_state_dependency.h"

/// The first-play tutorial overlay's objects, owned by the screen-flow UI
/// (UIManager derives from this class). It lives on the quiz side because the
/// deck manager's tutorial sequence reads the hand's position and switches the
/// arrows; the screen-flow UI shows and hides the overlay as a whole.
class UIManagerTutorial : public Dovra::GameStatesFactory::GameStateDependency {
  public:
    // Set by the scene assembly.
    /// The overlay as a whole.
    engine::Ref<engine::Object> _tutorial;
    /// The hand: a screen-space UI object moved by its own animation, so its
    /// world x is a position in screen pixels.
    engine::Ref<engine::Object> _tutorialHand;
    engine::Ref<engine::Object> _leftArrow;
    engine::Ref<engine::Object> _rightArrow;

    engine::Ref<engine::Object> Tutorial() const { return _tutorial; }
    engine::Ref<engine::Object> TutorialHand() const { return _tutorialHand; }
    engine::Ref<engine::Object> LeftArrow() const { return _leftArrow; }
    engine::Ref<engine::Object> RightArrow() const { return _rightArrow; }

    /// Hides the left arrow, then shows the right one. An unset or destroyed
    /// arrow is skipped.
    void SwitchLeftToRight();
    /// Hides both arrows, whatever was shown before.
    void CloseArrowUI();
};
