#include "engine/math/quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {
namespace {

struct Matrix3 {
    float m[3][3];
};

// Columns are the rotated x, y and z axes.
Quaternion FromMatrix(const Matrix3& r) {
    const auto& m = r.m;
    float trace = m[0][0] + m[1][1] + m[2][2];
    Quaternion q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s, 0.25f * s};
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2;
        q = {0.25f * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[2][1] - m[1][2]) / s};
    } else if (m[1][1] > m[2][2]) {
        float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2;
        q = {(m[0][1] + m[1][0]) / s, 0.25f * s, (m[1][2] + m[2][1]) / s, (m[0][2] - m[2][0]) / s};
    } else {
        float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2;
        q = {(m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25f * s, (m[1][0] - m[0][1]) / s};
    }
    return q.Normalized();
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    if (n.SqrLength() == 0) return Identity();
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    // Ry * Rx * Rz from the half angles directly: the axes are unit already.
    const float hx = ex * kDegToRad * 0.5f, hy = ey * kDegToRad * 0.5f, hz = ez * kDegToRad * 0.5f;
    const Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
    const Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
    const Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
    return qy * qx * qz;
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrLength() == 0) return Identity();
    Vector3 r = Cross(up, f);
    if (r.SqrLength() < 1e-12f) return FromToRotation({0, 0, 1}, f);
    r = r.Normalized();
    Vector3 u = Cross(f, r);
    return FromMatrix({{{r.x, u.x, f.x}, {r.y, u.y, f.y}, {r.z, u.z, f.z}}});
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized(), b = to.Normalized();
    float d = Dot(a, b);
    if (d >= 1.0f - 1e-6f) return Identity();
    if (d <= -1.0f + 1e-6f) {
        // Half a turn about any axis perpendicular to `from`.
        Vector3 axis = Cross({1, 0, 0}, a);
        if (axis.SqrLength() < 1e-6f) axis = Cross({0, 1, 0}, a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Cross(a, b);
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Clamp01(t);
    float cosTheta = Dot(a, b);
    if (cosTheta < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    float wa, wb;
    if (cosTheta > 0.9995f) {
        wa = 1 - t;
        wb = t;
    } else {
        float theta = std::acos(cosTheta);
        float sinTheta = std::sin(theta);
        wa = std::sin((1 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                      a.w * wa + b.w * wb}
        .Normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0) return to;
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::EulerAngles() const {
    // Read in double: near straight up or down the yaw and roll come from
    // matrix entries scaled by cos(pitch), and float rounding there would
    // turn a pitch of 89.9 degrees into a different rotation.
    const Quaternion n = Normalized();
    const double x_ = n.x, y_ = n.y, z_ = n.z, w_ = n.w;
    const double m02 = 2 * (x_ * z_ + w_ * y_), m22 = 1 - 2 * (x_ * x_ + y_ * y_);
    const double m10 = 2 * (x_ * y_ + w_ * z_), m11 = 1 - 2 * (x_ * x_ + z_ * z_);
    const double m12 = 2 * (y_ * z_ - w_ * x_);
    const double m20 = 2 * (x_ * z_ - w_ * y_), m00 = 1 - 2 * (y_ * y_ + z_ * z_);
    // cos(pitch) from the two entries that carry it, so the pitch keeps its
    // precision where asin would flatten out.
    const double cosX = std::sqrt(m02 * m02 + m22 * m22);
    const double ex = std::atan2(-m12, cosX);
    double ey, ez;
    if (cosX > 1e-6) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Exactly straight up or down: only yaw and roll together are
        // defined, so the roll folds into the yaw.
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    constexpr double kToDeg = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(static_cast<float>(ex * kToDeg)),
            WrapDegrees(static_cast<float>(ey * kToDeg)),
            WrapDegrees(static_cast<float>(ez * kToDeg))};
}

Quaternion Quaternion::Normalized() const {
    float len = std::sqrt(Dot(*this, *this));
    if (len < 1e-12f) return Identity();
    return {x / len, y / len, z / len, w / len};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q{x, y, z};
    Vector3 t = Cross(q, v) * 2.0f;
    return v + t * w + Cross(q, t);
}

float Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRadToDeg;
}

bool SameRotation(const Quaternion& a, const Quaternion& b) {
    return std::fabs(Dot(a, b)) > 1.0f - 1e-6f;
}

}  // namespace engine
