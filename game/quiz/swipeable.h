#pragma once
#include <optional>
#include <string>
#include <utility>

#include "engine/math/vector.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/pointer_handler.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

/// One 3D picture card of the deck. The player presses it, drags it sideways
/// and lets go: far enough right is a yes, far enough left a no, otherwise it
/// slides back into the stack. While dragged it follows the pointer sideways,
/// tilts, fills its progress bar, colours its frame once past the release
/// threshold and fades in the deck manager's yes or no label. An accepted
/// card flies off and announces on SwipeManager::OnSwipeCard whether the side
/// matches its answer.
///
/// Sits on the root of the card template beside a BoxCollider. The deck
/// manager deals, stacks and enables the cards; only the enabled one can be
/// pressed. The yes/no labels are shared and reached through the deck
/// manager's instance.
class Swipeable : public engine::Component, public engine::PointerHandler {
  public:
    // Set by the scene assembly (the card template).
    /// The card's main renderer; material slot 0 is the frame.
    engine::Ref<engine::Renderer> _renderer;
    /// The progress filler; its material's "_BaseMap" offset and colour show the drag.
    engine::Ref<engine::Renderer> _fillerRenderer;

    Swipeable();

    bool Answer() const { return _answer; }
    void SetAnswer(bool answer) { _answer = answer; }
    /// What the card's answer record names: the level it was dealt in, the
    /// question's sentence and the picture (see CardAnswer).
    void SetRecord(int level, std::string question, std::string picture) {
        _level = level;
        _question = std::move(question);
        _picture = std::move(picture);
    }
    /// The question's sentence and the picture of that record (empty for a
    /// card the deck did not deal).
    const std::string& RecordedQuestion() const { return _question; }
    const std::string& RecordedPicture() const { return _picture; }
    /// The local position the card returns to.
    engine::Vector3 InitialPosition() const { return _initialPosition; }
    void SetInitialPosition(engine::Vector3 position) { _initialPosition = position; }
    /// The world Euler angles the card returns to.
    engine::Vector3 InitialRotation() const { return _initialRotation; }
    void SetInitialRotation(engine::Vector3 eulerAngles) { _initialRotation = eulerAngles; }

    /// Lowers the card by its stack index (0.0005 per place along local y)
    /// and records the result as the resting local position.
    void SetInitialPosition(int index);
    /// Records the card's current world rotation as the one to return to.
    void SetInitialRotation();
    /// Makes the card pressable or not. Before the card's start step (when it
    /// finds its collider) this does nothing. The first time it makes the card
    /// pressable starts the card's answer time.
    void SetColliderActivate(bool isActive);

    /// Moves the card sideways: local x becomes the world pointer's x minus
    /// the world pointer's x at the press.
    void SetPositionOnDrag(engine::Vector3 mousePosition);
    /// Tilts, colours and labels the card for a screen pointer position,
    /// measured from the screen position of the press. A position level with
    /// the press changes nothing.
    void SetRotationOnDrag(engine::Vector3 mousePosition);
    /// Puts the card back at rest at once, as if no drag had happened: its
    /// place and turn in the deck, no answer label, the bar and the frame in
    /// their resting colours. The tutorial hand's demonstration ends here.
    void ReturnToRest();

    /// Drag distance in pixels at which a release counts (a seventh of the
    /// screen width, from the start step on).
    float ReleasedThreshold() const { return _realeasedThreshold; }
    /// Drag distance in pixels of the last drag update.
    float ReleasePoint() const { return _releasePoint; }

    /// True while the card can be pressed (its collider is on).
    bool IsTouchable() const { return _collider && _collider->enabled(); }
    /// Answers the card from the keyboard: it is pressed at its centre on the
    /// screen, dragged past the release threshold to the right (yes) or the
    /// left (no) over a few frames and let go, through the same steps as a
    /// finger's drag, so every rule of a drag holds. Nothing happens unless
    /// the card can be pressed; from the press on it cannot be again.
    void SwipeWithKey(bool yes);

    void OnPointerPress(const engine::PointerEvent& event) override;
    void OnPointerDrag(const engine::PointerEvent& event) override;
    void OnPointerRelease(const engine::PointerEvent& event) override;

  protected:
    void OnStart() override;
    /// Stops every tween of the world, without completing any: a card is
    /// disabled only when the deck is destroyed at the end of a level.
    void OnDisable() override;

  private:
    /// The pointer in the world, in the plane parallel to the screen through
    /// the card (main camera). Without a main camera: the card's own position.
    engine::Vector3 GetMousePosition();
    /// The world point under screen point `screen` in that plane.
    engine::Vector3 WorldPointAt(engine::Vector3 screen);
    /// A press and one drag update at a screen point, the pointer's or a key's.
    void PressAt(engine::Vector3 screen);
    void DragTo(engine::Vector3 screen);
    /// The end of a drag, by a finger or the keyboard: accepted past the
    /// threshold, otherwise the card goes back.
    void Release();
    engine::Routine KeySwipe(bool yes);
    /// The main camera, looked up again only when the one kept is gone or
    /// switched off: a drag runs every frame, and the kept one is a single
    /// handle check.
    const engine::Camera* MainCamera();
    engine::Vector3 PointerScreenPosition() const;
    void ResetPosition();
    void ResetRotation();
    void SetPositionAccepted();
    void SetTextActivation(bool isYesActive, bool isNoActive);
    void SetOppacityText(float percentage, bool isYesColor);
    void SetFillerOffset(float offset);
    /// The bar and the frame in the colours they had before any drag.
    void ClearDragColours();

    /// Tells CardAnswers the card was answered, rightly or not.
    void RecordAnswer(bool right) const;

    /// The bar's and the frame's colours before the first drag changed them.
    struct RestColours {
        engine::Color filler;
        engine::Color frame;
    };
    std::optional<RestColours> _restColours;

    engine::Ref<engine::BoxCollider> _collider;
    engine::Ref<engine::Camera> _mainCamera;
    bool _answer = false;
    int _level = 0;
    std::string _question;
    std::string _picture;
    /// Game time the card first became pressable, and of its last release.
    std::optional<double> _touchableSince;
    double _releasedAt = 0;
    engine::Vector3 _initialPosition;
    engine::Vector3 _initialRotation;
    float _realeasedThreshold = 0;
    float _releasePoint = 0;
    engine::Vector3 _initialTouchPosition;
    engine::Vector3 _initialMousePosition;
};
