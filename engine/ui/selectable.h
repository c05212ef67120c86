#pragma once
#include "engine/scene/component.h"

namespace engine {

/// Base of UI controls the player can operate (button, slider, input field).
class Selectable : public Component {
  public:
    bool interactable = true;

    /// Interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
};

}  // namespace engine
