#pragma once
#include "engine/math/vector.h"

namespace engine {

/// A rotation as a unit quaternion (x, y, z, w).
///
/// Euler angles are degrees applied about z, then x, then y, each about the
/// fixed axes (the rotation is Ry * Rx * Rz) and are read back in [0, 360).
/// World space is left-handed with y up and +z forward, so a positive turn
/// about y swings +z toward +x.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    /// +z along `forward`, up as close to `up` as possible. A zero forward
    /// gives the identity; a forward parallel to `up` turns straight to it.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    /// Spherical interpolation the short way; t is clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    /// Turns from `from` toward `to` by at most `maxDegrees`.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

    /// The Euler angles of this rotation, each in [0, 360).
    Vector3 EulerAngles() const;
    Quaternion Normalized() const;
    Quaternion Inverse() const { return {-x, -y, -z, w}; }

    constexpr Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(Vector3 v) const;
};

constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
/// The angle in degrees between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);
/// Same rotation within the platform tolerance (q and -q are the same rotation).
bool SameRotation(const Quaternion& a, const Quaternion& b);

}  // namespace engine
