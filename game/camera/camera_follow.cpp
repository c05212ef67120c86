#include "game/camera/camera_follow.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

void CameraFollow::SetOffsetAndAngle() {
    _currentSpeed = Speed;
    engine::Transform& self = transform();
    if (const engine::Object* target = Target.Get()) {
        const engine::Vector3 desired = target->transform().position() + PositionOffset -
                                        self.forward() * _zoomOutOffsetCurrent;
        const engine::Vector3 at = self.position();
        const float t = engine::Clamp01(_currentSpeed);
        self.SetPosition({engine::Lerp(at.x, desired.x, t), engine::Lerp(at.y, desired.y, t),
                          engine::Lerp(at.z, desired.z, t)});
    }
    self.SetLocalRotation(engine::Quaternion::Euler(Angles));
}

void CameraFollow::SetOffsetAndAngleFromEditor() {
    for (int i = 0; i < 50; ++i) SetOffsetAndAngle();
}

void CameraFollow::SetCameraZoomMinValue(float value) {
    ZoomOutCurrentValue = 1;
    _zoomMinValue = value;
    _zoomOutOffsetCurrent = engine::Lerp(value, _zoomMaxValue, 1);
}

void CameraFollow::Zoom(float value) {
    const float f = std::fabs(engine::Clamp01(value));
    ZoomOutCurrentValue = f;
    _zoomOutOffsetCurrent = engine::Lerp(_zoomMinValue, _zoomMaxValue, f);
}

void CameraFollow::ZoomPinch(float value) {
    IsAtTheZoomOutMapView = value >= 1;
    const float f = std::fabs(engine::Clamp01(value));
    float distance = _zoomMaxValue * f;
    if (distance < _zoomMinValue)
        distance = _zoomMinValue;
    else if (distance > _zoomMaxValue)
        distance = _zoomMaxValue;
    _zoomOutOffsetCurrent = distance;
    ZoomOutCurrentValue = f;
}

void CameraFollow::ZoomOutToMapView() {
    IsAtTheZoomOutMapView = true;
    _zoomOutOffsetCurrent = _zoomMaxValue;
    ZoomOutCurrentValue = 1;
}
