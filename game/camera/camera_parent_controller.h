#pragma once
#include "engine/scene/component.h"

/// The free camera rig's root: its pan tuning, which the first launch copies
/// into the save data as the camera defaults.
class CameraParentController : public engine::Component {
  public:
    // Editor-set (the scene assembly fills these before the creation step).
    /// Not used by the rig; the first launch stores it as the saved camera move factor.
    float CameraMoveFactor = 0;

    /// World units the rig pans for a drag across the full screen width.
    float MoveFactor() const { return _moveFactor; }
    /// For the scene assembly: the editor-set starting value of the pan factor.
    void SetMoveFactor(float moveFactor) { _moveFactor = moveFactor; }

  private:
    float _moveFactor = 0.5f;
};
