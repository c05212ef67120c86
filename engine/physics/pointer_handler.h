#pragma once
#include "engine/input/pointer_event.h"

namespace engine {

/// Implemented by components that want the primary pointer's press on
/// their object's box collider (multiple inheritance beside Component):
///
///   class Card : public engine::Component, public engine::PointerHandler { ... };
///
/// A press on the collider (ray from the main camera) calls OnPointerPress
/// on every handler of the collider's object; every following frame while
/// that press is held calls OnPointerDrag, and the end of the press calls
/// OnPointerRelease, wherever the pointer is by then and even if the
/// collider was disabled meanwhile. Only handlers that are active and
/// enabled at the moment of the call receive it; a destroyed object gets
/// nothing more. Calls happen in the input step of the frame, each with the
/// pointer's event (phase Began, then Moved or Stationary every frame, then
/// Ended; `hit` is not set).
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerPress(const PointerEvent& /*event*/) {}
    virtual void OnPointerDrag(const PointerEvent& /*event*/) {}
    virtual void OnPointerRelease(const PointerEvent& /*event*/) {}
};

}  // namespace engine
