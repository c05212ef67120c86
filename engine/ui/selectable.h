#pragma once
#include <string>

#include "engine/scene/component.h"

namespace engine {

/// Base of UI controls the player can operate (button, slider, input field).
class Selectable : public Component {
  public:
    bool interactable = true;
    /// What the control is called where it shows no text of its own (an icon
    /// button, a field named by a caption beside it): read by assistive
    /// tools and by test scripts, never drawn. Empty: the visible label.
    std::string accessibleName;

    /// Interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
};

}  // namespace engine
