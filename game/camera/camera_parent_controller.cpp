#include "game/camera/camera_parent_controller.h"

#include <cmath>

#include "engine/loop/world.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "game/camera/camera_follow.h"

namespace {

/// Below this squared movement (pixels squared) the pointer did not move.
constexpr float kNoMovement = 9.9999994e-11f;

}  // namespace

CameraFollow* CameraParentController::Follow() const {
    return _cameraFollow.Get();
}

void CameraParentController::OnStart() {
    GameStateDependency::OnStart();
    _cameraFollow = object().GetComponentInChildren<CameraFollow>(true);
}

void CameraParentController::OnStateChangeCallback(GameStates state) {
    IsSettingsPanelEnable = state == GameStates::SETTINGS;
}

void CameraParentController::MoveWithTouch(TouchPhase phase) {
    if (IsSettingsPanelEnable) return;
    const engine::Vector2 pointer = world().input().pointerPosition();
    switch (phase) {
        case TouchPhase::Began: {
            _currentTouchPosition = pointer;
            _prevTouchPosition = pointer;
            const engine::Vector2 range =
                CameraMoveRange ? CameraMoveRange() : engine::Vector2{10, 50};
            const CameraFollow* follow = _cameraFollow.Get();
            // A zero range counts as fully in rather than dividing by zero.
            const float zoom = follow && follow->_zoomMaxValue != 0
                                   ? follow->_zoomOutOffsetCurrent / follow->_zoomMaxValue
                                   : 0.0f;
            _moveFactor = engine::Lerp(range.x, range.y, zoom);
            break;
        }
        case TouchPhase::Moved:
        case TouchPhase::Stationary: {
            _currentTouchPosition = pointer;
            const engine::Vector2 d = _currentTouchPosition - _prevTouchPosition;
            if (d.x * d.x + d.y * d.y < kNoMovement) return;
            _positionDifferenceTouch = d;
            const float width = static_cast<float>(world().screen().width);
            _positionDifferenceTransform = {d.x * _moveFactor / width, 0,
                                            d.y * _moveFactor / width};
            const CameraFollow* follow = _cameraFollow.Get();
            const engine::Transform& view = follow ? follow->transform() : transform();
            engine::Transform& rig = transform();
            rig.SetPosition(rig.position() - view.right() * _positionDifferenceTransform.x);
            _cameraForwardDirection = view.forward();
            _cameraForwardDirection.y = 0;  // not renormalised: a tilted camera pans slower
            rig.SetPosition(rig.position() -
                            _cameraForwardDirection * _positionDifferenceTransform.z);
            ClampToBounds();
            _prevTouchPosition = _currentTouchPosition;
            break;
        }
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            break;
    }
}

void CameraParentController::InputInterpretor(engine::Vector2 firstTouchPosition,
                                              engine::Vector2 secondTouchPosition,
                                              TouchPhase phase) {
    const float dist = (firstTouchPosition - secondTouchPosition).Length();
    switch (phase) {
        case TouchPhase::Moved:
        case TouchPhase::Stationary: {
            _currentTouchesDistance = dist;
            float step = 0;
            if (_prevTouchesDistance != 0)
                step = (_prevTouchesDistance - dist) * _pinchFactor /
                       static_cast<float>(world().screen().height);
            _pinchResultvalue = step;
            ZoomOutPartial(step);
            _prevTouchesDistance = _currentTouchesDistance;
            break;
        }
        case TouchPhase::Began:
            _prevTouchesDistance = dist;
            _currentTouchesDistance = dist;
            if (CameraFollow* follow = _cameraFollow.Get()) follow->SetIsFirstPinch(true);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            break;
    }
}

void CameraParentController::ZoomOutPartial(float value) {
    CameraFollow* f = _cameraFollow.Get();
    if (!f) return;
    float t = f->_zoomMaxValue != 0 ? f->_zoomOutOffsetCurrent / f->_zoomMaxValue : 0.0f;
    f->ZoomOutCurrentValue = t;
    if (f->_isFirstPinch) {
        // The first step of a gesture starts from the fraction the distance
        // gives, held to 0..1 (a range changed meanwhile may put it outside).
        t = (f->_zoomMaxValue == 0 || t < 0) ? 0 : std::min(t, 1.0f);
        f->ZoomOutCurrentValue = t;
        f->_isFirstPinch = false;
    }
    f->ZoomPinch(t + value);
}

void CameraParentController::ZoomWithWheel(float notches) {
    CameraFollow* f = _cameraFollow.Get();
    if (!f || notches == 0) return;
    // Each turn starts from the distance as it stands (a pinch or a double
    // tap may have moved it since).
    f->SetIsFirstPinch(true);
    ZoomOutPartial(-notches * kWheelStep);
}

void CameraParentController::ZoomFull(engine::Vector3 /*mousePosition*/) {
    CameraFollow* f = _cameraFollow.Get();
    if (!f) return;
    if (f->IsAtTheZoomOutMapView) {
        f->_zoomOutOffsetCurrent = engine::Lerp(f->_zoomMinValue, f->_zoomMaxValue, 0);
        f->ZoomOutCurrentValue = 0;
        // Map view: a double tap on a level object flies the rig over it.
        // The ray is cast only here, never per frame, so the camera lookup
        // (a walk of the scenes) is affordable.
        if (const engine::Camera* main = engine::Camera::Main(world())) {
            const engine::Ray ray = main->ScreenPointToRay(world().input().pointerPosition());
            if (auto hit =
                    engine::Physics::Raycast(world(), ray, engine::Physics::kInfinity, LayerMask)) {
                if (const engine::BoxCollider* collider = hit->collider.Get()) {
                    const engine::Vector3 at = collider->transform().position();
                    engine::Transform& rig = transform();
                    rig.SetPosition(
                        {at.x + f->PositionOffset.x, rig.position().y, at.z + f->PositionOffset.z});
                    ClampToBounds();
                }
            }
        }
        f->IsAtTheZoomOutMapView = false;
    } else if (f->ZoomOutCurrentValue <= 0.5f) {
        ZoomOutFull();
    } else {
        ZoomInFull();
    }
}

void CameraParentController::ZoomInFull() {
    if (CameraFollow* f = _cameraFollow.Get()) {
        f->ZoomOutCurrentValue = 0;
        f->_zoomOutOffsetCurrent = engine::Lerp(f->_zoomMinValue, f->_zoomMaxValue, 0);
    }
}

void CameraParentController::ZoomOutFull() {
    if (CameraFollow* f = _cameraFollow.Get()) {
        f->ZoomOutCurrentValue = 1;
        f->_zoomOutOffsetCurrent = engine::Lerp(f->_zoomMinValue, f->_zoomMaxValue, 1);
    }
}

void CameraParentController::ZoomOutToMapView() {
    if (CameraFollow* f = _cameraFollow.Get()) f->ZoomOutToMapView();
}

void CameraParentController::SetMoveBoundry(float xMin, float xMax, float yMin, float yMax) {
    _xMin = xMin;
    _xMax = xMax;
    _yMin = yMin;
    _yMax = yMax;
    _hasBounds = true;
}

void CameraParentController::ClampToBounds() {
    if (!_hasBounds) return;
    engine::Vector3 p = transform().position();
    if (p.x < _xMin) p.x = _xMin;
    if (p.x > _xMax) p.x = _xMax;
    if (p.z < _yMin) p.z = _yMin;
    if (p.z > _yMax) p.z = _yMax;
    transform().SetPosition(p);
}
