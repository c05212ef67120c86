#include "game/util/utility.h"

#include <cmath>
#include <ranges>

#include "engine/loop/world.h"
#include "engine/math/mathf.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"
#include "game/util/number_format.h"

using engine::Color;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

float FrameTime(const Transform& trans) {
    return trans.object().world().time().deltaTime;
}

void SlerpToward(Transform& trans, Quaternion goal, float speed) {
    trans.SetRotation(
        Quaternion::Slerp(trans.rotation(), goal, engine::Clamp01(FrameTime(trans) * speed)));
}

void ZeroAxis(Vector3& v, Utility::Axis axis) {
    switch (axis) {
        case Utility::Axis::X:
            v.x = 0;
            break;
        case Utility::Axis::Y:
            v.y = 0;
            break;
        case Utility::Axis::Z:
            v.z = 0;
            break;
    }
}

// The shared frame of the point lists: `pointAt(t)` for t = i / smoothPoints.
template <class PointAt>
std::vector<Vector3> PointList(int smoothPoints, PointAt pointAt) {
    std::vector<Vector3> points;
    if (smoothPoints < 0) return points;
    points.reserve(static_cast<std::size_t>(smoothPoints) + 1);
    for (int i = 0; i <= smoothPoints; ++i)
        points.push_back(pointAt(static_cast<float>(i) / static_cast<float>(smoothPoints)));
    return points;
}

}  // namespace

Color Utility::CombineColors(std::span<const Color> aColors) {
    Color sum{0, 0, 0, 0};
    for (const Color& c : aColors) sum = sum + c;
    return sum / static_cast<float>(aColors.size());
}

float Utility::Remap(float OldValue, engine::Vector2 OldRange, engine::Vector2 NewRange) {
    return NewRange.x +
           (OldValue - OldRange.x) * (NewRange.y - NewRange.x) / (OldRange.y - OldRange.x);
}

Color Utility::ConvertHDRColor(float HDRIntensity, Color color) {
    const float factor = std::pow(2.0f, HDRIntensity);
    return {color.r * factor, color.g * factor, color.b * factor, 1};
}

float Utility::ConvertAngle(float angle) {
    return angle <= 180 ? angle : angle - 360;
}

Vector3 Utility::CalculateLinearCurve(float t, Vector3 start, Vector3 end) {
    return start + (end - start) * t;
}

Vector3 Utility::CalculateBazierCurve(float t, Vector3 start, Vector3 mid, Vector3 end) {
    const float u = 1 - t;
    return start * (u * u) + mid * (2 * u * t) + end * (t * t);
}

Vector3 Utility::CalculateCubicCurve(float t, Vector3 start, Vector3 mid1, Vector3 mid2,
                                     Vector3 end) {
    const float u = 1 - t;
    return start * (u * u * u) + mid1 * (3 * u * u * t) + mid2 * (3 * u * t * t) +
           end * (t * t * t);
}

std::vector<Vector3> Utility::CalculateBeziarCurve(Vector3 StartPosition,
                                                   const Transform& EndPosition, int smoothPoints,
                                                   float bazierCurveHeight) {
    return PointList(smoothPoints, [&](float t) {
        const Vector3 end = EndPosition.position();
        const Vector3 mid{0, end.y + bazierCurveHeight, (StartPosition.z + end.z) * 0.5f};
        return CalculateBazierCurve(t, StartPosition, mid, end);
    });
}

std::vector<Vector3> Utility::CalculateCubicBeziarCurve(Vector3 StartPosition,
                                                        const Transform& EndPosition,
                                                        int smoothPoints, float bazierCurveHeight) {
    return PointList(smoothPoints, [&](float t) {
        const Vector3 end = EndPosition.position();
        const Vector3 mid1{0, end.y + bazierCurveHeight, StartPosition.z};
        const Vector3 mid2{0, end.y + bazierCurveHeight, end.z};
        return CalculateCubicCurve(t, StartPosition, mid1, mid2, end);
    });
}

std::vector<Vector3> Utility::CalculateLinearCurve(Vector3 StartPosition,
                                                   const Transform& EndPosition, int smoothPoints) {
    return PointList(smoothPoints, [&](float t) {
        return CalculateLinearCurve(t, StartPosition, EndPosition.position());
    });
}

std::vector<Vector3> Utility::CalculateLinearCurve(Vector3 StartPosition, Vector3 EndPosition,
                                                   int smoothPoints) {
    return PointList(smoothPoints,
                     [&](float t) { return CalculateLinearCurve(t, StartPosition, EndPosition); });
}

std::string Utility::AbbreviateNumber(float number) {
    for (const auto& [threshold, suffix] : abbrevations | std::views::reverse) {
        const float t = static_cast<float>(threshold);
        if (std::fabs(number) >= t) return FormatFloat(number / t) + std::string(suffix);
    }
    return FormatFloat(number);
}

void Utility::LookAt(Transform& trans, Vector3 target, float speed, Axis axis) {
    Vector3 direction = target - trans.position();
    ZeroAxis(direction, axis);
    SlerpToward(trans, Quaternion::LookRotation(direction), speed);
}

void Utility::LookAt(Transform& trans, Quaternion target, float speed) {
    SlerpToward(trans, target, speed);
}

void Utility::LookAt(Transform& trans, const Transform& target, Vector3 offset, float speed,
                     Axis axis) {
    Vector3 direction = target.position() - trans.position();
    ZeroAxis(direction, axis);
    if (direction.SqrLength() < 9.99999944e-11f) return;
    SlerpToward(trans, Quaternion::LookRotation(direction) * Quaternion::Euler(offset), speed);
}

void Utility::FollowRotation(Transform& trans, const Transform& target, Vector3 offset,
                             float speed) {
    SlerpToward(trans, target.rotation() * Quaternion::Euler(offset), speed);
}

void Utility::ObjectRotator(Transform& trans, float speed, Axis axis) {
    Vector3 angles = trans.localEulerAngles();
    const float step = FrameTime(trans) * speed;
    switch (axis) {
        case Axis::X:
            angles.x = std::fmod(angles.x + step, 360.0f);
            break;
        case Axis::Y:
            angles.y = std::fmod(angles.y + step, 360.0f);
            break;
        case Axis::Z:
            angles.z = std::fmod(angles.z + step, 360.0f);
            break;
        default:
            return;
    }
    trans.SetLocalEulerAngles(angles);
}

namespace {

float& Component(Vector3& v, Utility::Axis axis) {
    return axis == Utility::Axis::X ? v.x : (axis == Utility::Axis::Y ? v.y : v.z);
}

bool IsAxis(Utility::Axis axis) {
    return axis == Utility::Axis::X || axis == Utility::Axis::Y || axis == Utility::Axis::Z;
}

}  // namespace

void Utility::ObjectRotator(Transform& trans, float speed, Axis axis, Vector3 offset) {
    if (!IsAxis(axis)) return;
    Vector3 local = trans.localEulerAngles();
    float spin = Component(local, axis) - Component(offset, axis);
    ObjectRotator(trans, speed, axis, offset, spin);
}

void Utility::ObjectRotator(Transform& trans, float speed, Axis axis, Vector3 offset, float& spin) {
    if (!IsAxis(axis)) return;
    spin = engine::WrapDegrees(spin + FrameTime(trans) * speed);
    Vector3 angles = offset;
    Component(angles, axis) += spin;
    trans.SetLocalEulerAngles(angles);
}

void Utility::FollowAnchoredPosition(engine::RectTransform& edgeRect, float fillAmount,
                                     const engine::RectTransform& fillAmountImage, float endMargin,
                                     Axis axis) {
    Transform& marker = edgeRect.transform();
    const Vector3 current = marker.localPosition();
    const engine::Rect bar = fillAmountImage.rect();
    switch (axis) {
        case Axis::X:
            marker.SetLocalPosition({bar.width * fillAmount - endMargin, current.y, 0});
            break;
        case Axis::Y:
            marker.SetLocalPosition({current.x, bar.height * fillAmount - endMargin, 0});
            break;
        default:
            break;
    }
}
