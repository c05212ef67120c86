#include "game/camera/follow_camera_pro.h"

#include "engine/loop/world.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "game/util/utility.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

void FollowCameraPro::UpdateCamera(Transform* target, Transform& camera, Transform* pivot,
                                   float deltaTime) {
    if (!target) return;
    EasePivot(pivot, followSpeed, deltaTime);
    const Vector3 towards = target->position() - camera.position();
    dir = towards.Length() > 1e-5f ? towards.Normalized() : Vector3{};
    camera.SetPosition(
        EaseVector(camera.position(), target->position() - dir, followSpeed * deltaTime));
    Utility::FollowRotation(camera, *target, lookOffset, lookSpeed);
    UpdateFOV(camera);
}
