#include "game/camera/smooth_camera_rotate.h"

#include "engine/loop/world.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "game/util/utility.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

void SmoothCameraRotate::UpdateCamera(Transform* target, Transform& camera, Transform* /*pivot*/,
                                      float /*deltaTime*/) {
    if (!target) return;
    const float frameTime = camera.object().world().time().deltaTime;
    const float wantedAngle = target->eulerAngles().y;
    const float wantedHeight = target->position().y + height;
    float angle = camera.eulerAngles().y;
    float currentHeight = camera.position().y;
    float delta = engine::WrapDegrees(wantedAngle - angle);
    if (delta > 180) delta -= 360;
    angle += delta * engine::Clamp01(rotationDamping * frameTime);
    currentHeight = engine::Lerp(currentHeight, wantedHeight, heightDamping * frameTime);
    Vector3 at =
        target->position() - Quaternion::Euler(0, angle, 0) * Vector3::Forward() * distance;
    at.y = currentHeight;
    camera.SetPosition(at);
    camera.SetRotation(Quaternion::LookRotation(target->position() - at));
}
