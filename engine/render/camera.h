#pragma once
#include "engine/math/color.h"
#include "engine/math/ray.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace engine {

class World;

/// A perspective camera looking along its object's +z, with y up. It draws
/// to the whole screen, so its aspect is the world's screen width / height.
///
/// Screen points are pixels with the origin at the bottom left; the z of a
/// screen point is the depth along the camera's forward axis in world units.
/// Points behind the camera (depth <= 0) come out mirrored through the
/// centre, as a projection does; callers that care test the depth.
class Camera : public Component {
  public:
    /// The tag that makes a camera the main one.
    static constexpr const char* kMainCameraTag = "MainCamera";

    float fieldOfView = 60;  ///< vertical, degrees
    /// The screen height in pixels that `fieldOfView` spans, about the
    /// screen's centre; 0 spans the whole height. With it set, a screen of
    /// any shape sees the scene at the same size in pixels: a taller one
    /// shows more above and below, a wider one more at the sides, and the
    /// middle stays where a screen of that height put it.
    int fieldOfViewHeight = 0;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};

    /// Screen width / height; 1 while the screen has no height.
    float aspect() const;
    /// tan(half the vertical angle the whole screen height spans).
    float tanHalfViewHeight() const;
    int pixelWidth() const;
    int pixelHeight() const;

    /// World point -> (pixel x, pixel y, depth).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// (pixel x, pixel y, depth) -> the world point at that depth.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// The ray from the near plane through a pixel, with a unit direction.
    Ray ScreenPointToRay(Vector2 screen) const;

    /// The first active and enabled camera whose object is tagged
    /// "MainCamera", in the active scene and then in the kept one; nullptr
    /// when there is none. Looked up on every call (through the scenes'
    /// lists of cameras, so it touches cameras only), so the answer follows
    /// tag and activity changes at once.
    static Camera* Main(World& world);

  private:
    /// The view-space direction through a pixel, scaled to depth 1.
    Vector3 ViewDirectionAtDepthOne(Vector2 screen) const;
};

}  // namespace engine
