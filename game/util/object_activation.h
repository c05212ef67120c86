#pragma once
#include "engine/scene/handle.h"
#include "engine/scene/object.h"

/// Switches `object` on or off; an unset or already destroyed object is
/// skipped, so optional scene references need no check at the call site.
inline void SetActiveIfAlive(const engine::Ref<engine::Object>& object, bool active) {
    if (object) object->SetActive(active);
}
