#pragma once
#include <array>
#include <cstddef>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/loop/random.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

/// Small shared helpers: shuffling, colour and number conversions, point
/// lists along paths, per-frame rotation smoothing and a fill-bar marker.
/// Stateless; never instantiated.
///
/// The rotation helpers ease by the frame time of the transform's world, so
/// call them once per frame (from an update step); they allocate nothing.
class Utility {
  public:
    Utility() = delete;

    /// A coordinate axis. Helpers taking one ignore (or do nothing for) any
    /// other value, as each one says.
    enum class Axis { X = 0, Y = 1, Z = 2 };

    /// Reorders `list` in place, every order equally likely, drawing from the
    /// global random generator. Works with any list that has std::size and
    /// operator[] (std::vector, std::array, plain arrays, spans).
    template <class List>
    static void Shuffle(List& list) {
        for (std::size_t i = 0; i < std::size(list); ++i) {
            const int j =
                engine::Random::Range(static_cast<int>(i), static_cast<int>(std::size(list)));
            using std::swap;
            swap(list[i], list[static_cast<std::size_t>(j)]);
        }
    }

    /// The component-wise mean. An empty list gives NaN in every component.
    static engine::Color CombineColors(std::span<const engine::Color> aColors);
    /// Maps OldValue linearly from OldRange (x..y) to NewRange; no clamping and
    /// no guard for an empty OldRange (the result is then infinite or NaN).
    static float Remap(float OldValue, engine::Vector2 OldRange, engine::Vector2 NewRange);
    /// r, g, b scaled by 2^HDRIntensity; alpha is always 1.
    static engine::Color ConvertHDRColor(float HDRIntensity, engine::Color color);
    /// An angle read back in [0, 360) brought into (-180, 180].
    static float ConvertAngle(float angle);

    // Point lists: smoothPoints + 1 points for t = i / smoothPoints, i = 0 ..
    // smoothPoints (so 0 gives one NaN point and a negative count none). The
    // end transform's world position is read for every point. The curved
    // paths bulge up by bazierCurveHeight along a path on the world z axis:
    // their control points sit at x = 0. One allocation per call; not meant
    // for every frame.
    static std::vector<engine::Vector3> CalculateBeziarCurve(engine::Vector3 StartPosition,
                                                             const engine::Transform& EndPosition,
                                                             int smoothPoints,
                                                             float bazierCurveHeight);
    static std::vector<engine::Vector3> CalculateCubicBeziarCurve(
        engine::Vector3 StartPosition, const engine::Transform& EndPosition, int smoothPoints,
        float bazierCurveHeight);
    static std::vector<engine::Vector3> CalculateLinearCurve(engine::Vector3 StartPosition,
                                                             const engine::Transform& EndPosition,
                                                             int smoothPoints);
    static std::vector<engine::Vector3> CalculateLinearCurve(engine::Vector3 StartPosition,
                                                             engine::Vector3 EndPosition,
                                                             int smoothPoints);

    /// "999", "1K", "2.5M", "-1.5K", "1B": the number divided by the largest
    /// threshold it reaches, with that threshold's suffix.
    static std::string AbbreviateNumber(float number);

    /// Turns `trans` toward the world point `target`, with the chosen axis of
    /// the direction zeroed first. No guard for a zero direction: the goal is
    /// then the identity rotation.
    static void LookAt(engine::Transform& trans, engine::Vector3 target, float speed, Axis axis);
    /// Turns `trans` toward the world rotation `target`.
    static void LookAt(engine::Transform& trans, engine::Quaternion target, float speed);
    /// Turns `trans` toward `target`'s position (chosen axis zeroed), then by
    /// `offset` Euler degrees in the look rotation's own frame. Leaves the
    /// rotation alone when the direction is zero.
    static void LookAt(engine::Transform& trans, const engine::Transform& target,
                       engine::Vector3 offset, float speed, Axis axis);
    /// Turns `trans` toward `target`'s world rotation turned by `offset`.
    static void FollowRotation(engine::Transform& trans, const engine::Transform& target,
                               engine::Vector3 offset, float speed);
    /// Spins the local rotation about one axis at `speed` degrees per second;
    /// any other axis value does nothing.
    static void ObjectRotator(engine::Transform& trans, float speed, Axis axis);
    /// As above, on top of a fixed `offset` (Euler degrees): the two other
    /// axes take the offset's values, and the spinning axis shows the offset
    /// plus the spin. The transform is taken to show what this helper last
    /// left on it, so the spin is its angle minus the offset: the offset
    /// counts once, at speed 0 the rotation stays put, and the turn per call
    /// is speed times the frame time whatever the offset.
    static void ObjectRotator(engine::Transform& trans, float speed, Axis axis,
                              engine::Vector3 offset);
    /// As above, with the spin kept by the caller in `spin` (degrees, in
    /// [0, 360) after the call), so that an offset first met shows at once on
    /// top of the transform's angle. Callers that start a spin set `spin` to
    /// the angle the transform shows before any offset.
    static void ObjectRotator(engine::Transform& trans, float speed, Axis axis,
                              engine::Vector3 offset, float& spin);

    /// Puts `edgeRect` at the filled end of a bar: along X (or Y) at the fill
    /// image's width (or height) times fillAmount minus endMargin, keeping the
    /// other coordinate and zeroing local z. Z or any other axis: nothing.
    static void FollowAnchoredPosition(engine::RectTransform& edgeRect, float fillAmount,
                                       const engine::RectTransform& fillAmountImage,
                                       float endMargin, Axis axis);

  private:
    /// Threshold → suffix, ascending.
    static constexpr std::array<std::pair<int, std::string_view>, 3> abbrevations{{
        {1000, "K"},
        {1000000, "M"},
        {1000000000, "B"},
    }};

    static engine::Vector3 CalculateBazierCurve(float t, engine::Vector3 start, engine::Vector3 mid,
                                                engine::Vector3 end);
    static engine::Vector3 CalculateCubicCurve(float t, engine::Vector3 start, engine::Vector3 mid1,
                                               engine::Vector3 mid2, engine::Vector3 end);
    static engine::Vector3 CalculateLinearCurve(float t, engine::Vector3 start,
                                                engine::Vector3 end);
};
