#include "game/settings/toggle_button_reduce_motion.h"

#include "engine/platform/preferences.h"
#include "game/settings/motion_preference.h"

namespace {

void Choose(bool reduced) {
    MotionPreference::playerChoseReduced = reduced;
    // Showing the stored choice (each time the panel opens) writes nothing.
    const char* key = ToggleButtonReduceMotion::kPreferenceKey;
    const int value = reduced ? 1 : 0;
    if (!engine::Preferences::HasKey(key) || engine::Preferences::GetInt(key) != value)
        engine::Preferences::SetInt(key, value);
}

}  // namespace

void ToggleButtonReduceMotion::LoadStoredChoice() {
    MotionPreference::playerChoseReduced = engine::Preferences::GetInt(kPreferenceKey, 0) != 0;
}

void ToggleButtonReduceMotion::OnEnable() {
    // From the other side, one Toggle shows the current choice.
    isOn = !MotionPreference::playerChoseReduced;
    Toggle();
}

void ToggleButtonReduceMotion::OnOnSelected() {
    Choose(true);
}

void ToggleButtonReduceMotion::OnOffSelected() {
    Choose(false);
}
