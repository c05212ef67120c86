#include "game/camera/rotator_camera.h"

#include "engine/loop/world.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "game/util/utility.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

void RotatorCamera::Spin(Transform& camera, float rotateSpeed, float angleLerpSpeed,
                         Vector3 rotateOffset, float deltaTime, Vector3& offsetLerping,
                         float& xValue, float& spin, bool& spinning) {
    const Vector3 e = camera.localEulerAngles();
    if (!spinning) {
        spin = e.y;
        spinning = true;
    }
    offsetLerping.z = rotateOffset.z;
    // A plain ease of the angle's value, not the short way round.
    xValue = engine::Lerp(e.x, rotateOffset.x, angleLerpSpeed * deltaTime);
    offsetLerping.x = xValue;
    offsetLerping.y = rotateOffset.y;
    Utility::ObjectRotator(camera, rotateSpeed, Utility::Axis::Y, offsetLerping, spin);
}

void RotatorCamera::UpdateCamera(Transform* /*target*/, Transform& camera, Transform* /*pivot*/,
                                 float deltaTime) {
    Spin(camera, rotateSpeed, angleLerpSpeed, rotateOffset, deltaTime, offsetLerping, xValue, spin,
         spinning);
    UpdateFOV(camera);
}
