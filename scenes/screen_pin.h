#pragma once
#include <optional>

#include "engine/loop/world.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace scenes {

/// Keeps a 3D object at one point of the screen whatever shape the screen
/// takes, as a UI element anchored to a corner stays there: the point
/// `offset` pixels from `anchor` (a fraction of the safe area, (1, 1) its top
/// right, or of the whole screen), `depth` world units along the view of
/// `camera` standing at its resting pose. A landscape screen (wider than
/// tall, as the UI's LandscapePlace decides) may have a point of its own.
/// Places the object at start and again whenever the screen changes; between
/// changes it leaves the object alone (and does not follow the camera's
/// sway).
class ScreenPin : public engine::Component {
  public:
    struct Point {
        engine::Vector2 anchor{0.5f, 0.5f};
        engine::Vector2 offset;
        /// Whether `anchor` is a fraction of the safe area, as a UI
        /// element's is, or of the whole screen, about whose centre the 3D
        /// stage keeps its place.
        bool withinSafeArea = true;
    };

    // Set by the scene assembly.
    engine::Ref<engine::Camera> camera;
    engine::Vector3 viewPosition;
    engine::Quaternion viewRotation;
    Point point;
    /// Used instead of `point` on a landscape screen, when set.
    std::optional<Point> landscape;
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
