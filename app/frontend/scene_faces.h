#pragma once
#include <vector>

#include "app/frontend/screen_viewport.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {
class Renderer;
class World;
}  // namespace engine

namespace frontend {

/// The main camera's values captured once per frame for projecting many
/// points: the camera's own projection (see Camera::WorldToScreenPoint)
/// with its transform read once instead of once per point.
struct ViewProjector {
    engine::Vector3 position;
    engine::Quaternion inverseRotation;
    float tanHalfFov = 1;
    float aspect = 1;
    float nearPlane = 0.3f;
    float width = 1;
    float height = 1;
    ScreenViewport viewport;

    /// World point -> drawable point and depth along the view axis.
    engine::Vector2 Project(engine::Vector3 world, float& depth) const;
};

/// One face to draw: a parallelogram in world space.
struct WorldFace {
    engine::Vector3 origin;  // world point at (u, v) = (0, 0)
    engine::Vector3 edgeU;   // world vector to (1, 0)
    engine::Vector3 edgeV;   // world vector to (0, 1)
    float shade = 1;         // light on it, 0..1
    bool flat = true;        // draws its slots inset (cube faces do not)
};

struct FaceItem {
    float depth;
    engine::Renderer* renderer;
    WorldFace face;
};

/// What the scene's renderers show this frame, as the window and the web
/// front end both paint it: every enabled renderer of the active and the kept
/// scene as faces (a flat quad, or the faces of a cube turned to the camera,
/// shaded by the main light), farthest first. Buffers are reused frame to
/// frame; the items are valid until the next Gather.
class SceneFaces {
  public:
    /// How far each further material slot of a flat mesh sits inside the
    /// one before, as a fraction of the mesh's size on every side.
    static constexpr float kSlotInset = 0.04f;

    /// Gathers the faces seen by the main camera; false (and no items) when
    /// there is no main camera.
    bool Gather(engine::World& world, const ScreenViewport& viewport);

    const ViewProjector& projector() const { return projector_; }
    const std::vector<FaceItem>& items() const { return items_; }

  private:
    void Queue(engine::Renderer& renderer);

    ViewProjector projector_;
    std::vector<engine::Renderer*> renderers_;
    std::vector<FaceItem> items_;
    // The main light of this frame.
    bool hasLight_ = false;
    engine::Vector3 toLight_;
    float lightIntensity_ = 0;
};

}  // namespace frontend
