#pragma once
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

class CameraFollow;

/// A level's zoom range for the free camera (a data asset).
struct LevelSpecificPropertiesScriptable {
    // Editor-set on the asset.
    float CameraZoomMinValue = 0;
    float CameraZoomMaxValue = 20;
};

/// On a level's content: each time it is enabled, the free camera takes the
/// level's zoom range and starts fully zoomed out in it. Does nothing when
/// the scene uses the target camera. A level without one keeps the range
/// it found.
class LevelSpecificProperties : public engine::Component {
  public:
    // Editor-set (the scene assembly fills this before the creation step).
    /// The level's range; not owned, it must outlive the component.
    const LevelSpecificPropertiesScriptable* Properties = nullptr;

  protected:
    void OnEnable() override;

  private:
    engine::Ref<CameraFollow> _cameraFollow;
};
