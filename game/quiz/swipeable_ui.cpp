/*
 * Drags a flat card sideways with the pointer and, on release, either tweens it back to rest or
 * sends it off screen and raises the swipe result. A press stores the start point, and each drag
 * update derives the card's x, tilt and release fraction from the distance to it. The release then
 * reads that stored fraction to choose the outcome and the card's x to choose the side.
 */
#include "game/quiz/swipeable_ui.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/world.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "game/quiz/level_events.h"

namespace {

constexpr float kMaxTiltDegrees = 20.0f;
constexpr float kAcceptedTiltDegrees = 25.0f;
constexpr float kTweenSeconds = 0.5f;

}  // namespace

void SwipeableUI::OnCreate() {
    _swipeTransform = object().GetComponent<engine::RectTransform>();
    _swipeImage = object().GetComponent<engine::Image>();
    _initialPosition = transform().position();
}

float SwipeableUI::HalfWidth() const {
    return static_cast<float>(world().screen().width / 2);
}

void SwipeableUI::SetRaycastTarget(bool canRaycastable) {
    if (_swipeImage) _swipeImage->raycastTarget = canRaycastable;
}

void SwipeableUI::OnPointerDown(const engine::PointerEvent& event) {
    _pointerDownPosition = {event.position.x, event.position.y, 0};
}

void SwipeableUI::OnDrag(const engine::PointerEvent& event) {
    const engine::Vector3 p{event.position.x, event.position.y, 0};
    SetPositionWithClick(p);
    SetRotationWithClick(p);
}

void SwipeableUI::SetPositionWithClick(engine::Vector3 currentPosition) {
    engine::Transform& t = transform();
    const engine::Vector3 at = t.position();
    // Half the width is added because the offset is measured from the screen's centre: 100 pixels
    // right on a 1080-wide screen puts the card at x 640.
    t.SetPosition({currentPosition.x - _pointerDownPosition.x + HalfWidth(), at.y, at.z});
}

void SwipeableUI::SetRotationWithClick(engine::Vector3 currentPosition) {
    const float dx = _pointerDownPosition.x - currentPosition.x;
    // A level or NaN distance leaves both the tilt and the stored fraction as they were.
    if (dx == 0 || std::isnan(dx)) return;
    const float f = std::fabs(dx) / HalfWidth();
    // Only the tilt is capped; the fraction may exceed 1. On a 1080-wide screen, 135 pixels right
    // gives 135 / 540 = 0.25, a tilt of -5 degrees and just enough to be accepted.
    const float tilt = kMaxTiltDegrees * std::min(f, 1.0f);
    transform().SetEulerAngles({0, 0, dx < 0 ? -tilt : tilt});
    _releasePoint = f;
}

void SwipeableUI::OnPointerUp(const engine::PointerEvent& /*event*/) {
    // Touch goes off before either tween starts, so the card can't be grabbed mid-flight. Only the
    // way back turns it on again.
    SetRaycastTarget(false);
    if (_releasePoint < _realeasedThreshold) {
        ResetPosition();
        ResetRotation();
    } else {
        SetPositionAccepted();
        SetRotationAccepted();
    }
}

void SwipeableUI::ResetPosition() {
    // The tween may outlive the card, so the callback holds a handle and tests it instead of
    // capturing this.
    engine::Ref<SwipeableUI> self(this);
    world().tweens().Move(transform(), _initialPosition, kTweenSeconds).OnComplete([self] {
        if (self) self->SetRaycastTarget(true);
    });
}

void SwipeableUI::ResetRotation() {
    world().tweens().Rotate(transform(), engine::Vector3{0, 0, 0}, kTweenSeconds);
}

bool SwipeableUI::ReleasedToTheRight() const {
    return transform().position().x > HalfWidth();
}

void SwipeableUI::SetPositionAccepted() {
    const bool right = ReleasedToTheRight();
    const float width = static_cast<float>(world().screen().width);
    const engine::Vector3 at = transform().position();
    // Both targets lie one and a half widths from the centre: for 1080, x 2160 or -1080 around
    // 540.
    world().tweens().Move(transform(), {right ? 2 * width : -width, at.y, at.z}, kTweenSeconds);
    // Raised as the flight begins, not when it ends; true when the side matches the answer.
    SwipeManagerEvents::OnSwipeCard.Raise((right && _answer) || (!right && !_answer));
}

void SwipeableUI::SetRotationAccepted() {
    const float z = ReleasedToTheRight() ? -kAcceptedTiltDegrees : kAcceptedTiltDegrees;
    world().tweens().Rotate(transform(), engine::Vector3{0, 0, z}, kTweenSeconds);
}
