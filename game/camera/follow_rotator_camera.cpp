#include "game/camera/follow_rotator_camera.h"

#include "engine/loop/world.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "game/util/utility.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

void FollowRotatorCamera::UpdateCamera(Transform* target, Transform& camera, Transform* pivot,
                                       float deltaTime) {
    if (!target) return;
    EasePivot(pivot, followSpeed, deltaTime);
    camera.SetPosition(EaseVector(camera.position(), target->position(), followSpeed * deltaTime));
    RotatorCamera::Spin(camera, rotateSpeed, angleLerpSpeed, rotateOffset, deltaTime, offsetLerping,
                        xValue, spin, spinning);
    UpdateFOV(camera);
}
