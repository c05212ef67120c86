#pragma once
#include "engine/loop/world.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace scenes {

/// Keeps a 3D object at one point of the screen's safe area whatever shape
/// the screen takes, as a UI element anchored to a corner stays there: the
/// point `offset` pixels from `anchor` (a fraction of the safe area, (1, 1)
/// its top right), `depth` world units along the view of `camera` standing
/// at its resting pose. Places the object at start and again whenever the
/// screen changes; between changes it leaves the object alone (and does not
/// follow the camera's sway).
class ScreenPin : public engine::Component {
  public:
    // Set by the scene assembly.
    engine::Ref<engine::Camera> camera;
    engine::Vector3 viewPosition;
    engine::Quaternion viewRotation;
    engine::Vector2 anchor{0.5f, 0.5f};
    engine::Vector2 offset;
    float depth = 1;

    /// Where the object goes on `screen`.
    engine::Vector3 PlaceFor(const engine::Screen& screen) const;

  protected:
    void OnStart() override { Follow(); }
    void OnUpdate() override { Follow(); }

  private:
    void Follow();

    bool placed_ = false;
    engine::Screen placedFor_;
};

}  // namespace scenes
