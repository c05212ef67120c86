#include "game/camera/base_camera_state.h"

#include <cmath>
#include "engine/loop/world.h"

#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

engine::Camera* BaseCameraState::FindCamera(engine::Transform& camera) {
    cam = camera.object().GetComponentInChildren<engine::Camera>(true);
    return cam.Get();
}

void BaseCameraState::UpdateFOV(engine::Transform& camera) {
    engine::Camera* c = cam.Get();
    if (!c) c = FindCamera(camera);
    if (!c) return;
    currentFOV = c->fieldOfView;
    const float goal = changeFOV ? targetFOV : deafultFOV;
    const float rate = changeFOV ? fOVChangeSpeed : defaultFOVChangeSpeed;
    const float frameTime = camera.object().world().time().deltaTime;
    currentFOV = engine::Lerp(currentFOV, goal, rate * frameTime);
    c->fieldOfView = currentFOV;
}

engine::Quaternion BaseCameraState::LookOffsetRotation() {
    // Exact comparison: the vectors' == allows a small difference.
    if (lookOffset.x != cachedLookOffset.x || lookOffset.y != cachedLookOffset.y ||
        lookOffset.z != cachedLookOffset.z) {
        cachedLookOffset = lookOffset;
        cachedLookRotation = engine::Quaternion::Euler(lookOffset);
    }
    return cachedLookRotation;
}

void BaseCameraState::TurnTowards(engine::Transform& camera, engine::Quaternion goal, float t) {
    const engine::Quaternion now = camera.rotation();
    if (std::fabs(engine::Dot(now, goal)) >= 1.0f - 2e-7f) return;
    camera.SetRotation(engine::Quaternion::Slerp(now, goal, t));
}

void BaseCameraState::EasePivot(engine::Transform* pivot, float followSpeed,
                                float deltaTime) const {
    if (pivot)
        pivot->SetLocalPosition(
            EaseVector(pivot->localPosition(), posOffset, followSpeed * deltaTime));
}
