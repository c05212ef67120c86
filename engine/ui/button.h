#pragma once
#include "engine/events/event.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_events.h"

namespace engine {

/// A push button. A press that begins on the button (on a graphic of its
/// object or of a child) and is released over it again clicks it, if the
/// button is interactable at the release. The button needs a raycast-target
/// graphic on its object or below to be pressed at all.
class Button : public Selectable, public UIPointerDownHandler, public UIPointerUpHandler {
  public:
    Event<> onClick;
    /// Raised after any button's onClick (interface sounds listen here).
    static inline Event<> onAnyClick;

    /// Clicks from code (keyboard, tests): raises onClick when interactable.
    void Click();

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

    /// True between a press on this button and its release.
    bool isPressed() const { return pressed_; }

  protected:
    void OnDisable() override { pressed_ = false; }

  private:
    bool pressed_ = false;
};

}  // namespace engine
