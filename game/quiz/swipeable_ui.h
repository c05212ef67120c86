#pragma once
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_events.h"

/// The flat swipe card: a UI image on a screen-space canvas, dragged sideways
/// by the UI pointer events, tilting about the screen's axis, and released to
/// answer yes (right) or no (left) on SwipeManager::OnSwipeCard, like the 3D
/// card. No filler, frame colour or labels. No screen of this game deals them;
/// whoever places one sets its answer.
///
/// Sits on an object with a RectTransform and an Image; the image's
/// raycast-target flag decides whether the card can be pressed. On a
/// screen-space canvas world x and y are pixels, so the card's x compares
/// with half the screen width directly.
class SwipeableUI : public engine::Component,
                    public engine::UIPointerDownHandler,
                    public engine::UIDragHandler,
                    public engine::UIPointerUpHandler {
  public:
    bool Answer() const { return _answer; }
    void SetAnswer(bool answer) { _answer = answer; }

    /// Makes the card touchable or not (when it has an image).
    void SetRaycastTarget(bool canRaycastable);

    /// Drag distance of the last drag update, as a fraction of half the
    /// screen width; a release counts from _realeasedThreshold on.
    float ReleasePoint() const { return _releasePoint; }
    static constexpr float kReleasedThreshold = 0.25f;

    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;

  protected:
    /// Finds the card's rectangle and image and records where it rests.
    void OnCreate() override;

  private:
    void SetPositionWithClick(engine::Vector3 currentPosition);
    void SetRotationWithClick(engine::Vector3 currentPosition);
    void SetPositionAccepted();
    void SetRotationAccepted();
    void ResetPosition();
    void ResetRotation();
    bool ReleasedToTheRight() const;
    float HalfWidth() const;

    engine::Ref<engine::RectTransform> _swipeTransform;
    engine::Ref<engine::Image> _swipeImage;
    engine::Vector3 _initialPosition;
    engine::Vector3 _pointerDownPosition;
    float _releasePoint = 0;
    float _realeasedThreshold = kReleasedThreshold;
    bool _answer = false;
};
