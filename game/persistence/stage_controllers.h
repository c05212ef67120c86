#pragma once
#include "engine/scene/component.h"

/// The level-complete screen's next button (bound by the scene assembly).
class StageCompleteController : public engine::Component {
  public:
    void OnLevelCompleteNextButtonClicked();
};

/// The level-fail screen's retry button (bound by the scene assembly).
class StageFailController : public engine::Component {
  public:
    void OnLevelFailRetryButtonClicked();
};

/// Debug keys for desktop testing, each tested on its own every frame (several
/// may fire in one frame, in this order): R resets the level, N goes to the
/// next level, F fails it and W wins it.
class TestLogic : public engine::Component {
  protected:
    void OnUpdate() override;
};
