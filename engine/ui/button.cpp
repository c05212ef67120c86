#include "engine/ui/button.h"

#include "engine/scene/object.h"

namespace engine {

void Button::Click() {
    if (!IsInteractable()) return;
    onClick.Raise();
    onAnyClick.Raise();
}

void Button::OnPointerDown(const PointerEvent& /*event*/) {
    pressed_ = true;
}

void Button::OnPointerUp(const PointerEvent& event) {
    const bool wasPressed = pressed_;
    pressed_ = false;
    // Over this button again: the element now under the pointer belongs to
    // this button and not to a button nested inside it.
    const Object* hit = event.hit;
    const Button* owner = hit ? hit->GetComponentInParent<Button>() : nullptr;
    if (wasPressed && owner == this) Click();
}

}  // namespace engine
