#include "game/camera/follow_camera_pro_axis.h"

#include "engine/loop/world.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "game/util/utility.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

void FollowCameraProAxis::UpdateCamera(Transform* target, Transform& camera, Transform* pivot,
                                       float deltaTime) {
    if (!target) return;
    EasePivot(pivot, followSpeed, deltaTime);
    const Vector3 at = camera.position(), aim = target->position();
    const Vector3 goal{(_axis & X) ? aim.x : at.x, (_axis & Y) ? aim.y : at.y,
                       (_axis & Z) ? aim.z : at.z};
    camera.SetPosition(EaseVector(at, goal, followSpeed * deltaTime));
    TurnTowards(camera, LookOffsetRotation(), lookSpeed * deltaTime);
    UpdateFOV(camera);
}
