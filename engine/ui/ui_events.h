#pragma once
#include "engine/input/pointer_event.h"

namespace engine {

// UI elements implement these beside Component (multiple inheritance).
//
// When the primary pointer goes down, the topmost raycast-target graphic
// under it is found (UI::Raycast); from that graphic's object up through its
// ancestors, the nearest object with a pointer-down handler gets
// OnPointerDown, and the nearest objects with a drag handler and with a
// pointer-up handler are remembered. While the press is held, each frame in
// which the pointer moved sends OnDrag to the drag object; when it ends,
// OnPointerUp goes to the pointer-up object, wherever the pointer is. All
// handlers of the chosen object that are active and enabled at that moment
// are called, in component order; a destroyed object gets nothing more.

class UIPointerDownHandler {
  public:
    virtual ~UIPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};

class UIDragHandler {
  public:
    virtual ~UIDragHandler() = default;
    virtual void OnDrag(const PointerEvent& event) = 0;
};

class UIPointerUpHandler {
  public:
    virtual ~UIPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

}  // namespace engine
