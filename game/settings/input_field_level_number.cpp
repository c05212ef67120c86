#include <cerrno>
#include <cstdlib>

#include "engine/base/log.h"
#include "engine/loop/world.h"
#include "game/persistence/global_variables.h"
#include "game/settings/input_field_base.h"
#include "game/settings/settings_panel_controller.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

bool InputFieldLevelNumber::ParseLevelNumber(const std::string& value, int& levelNumber) {
    std::size_t from = 0, to = value.size();
    while (from < to && IsBlank(value[from])) ++from;
    while (to > from && IsBlank(value[to - 1])) --to;
    const std::string trimmed = value.substr(from, to - from);
    if (trimmed.empty()) return false;
    std::size_t digits = (trimmed[0] == '+' || trimmed[0] == '-') ? 1 : 0;
    if (digits == trimmed.size()) return false;
    for (std::size_t i = digits; i < trimmed.size(); ++i)
        if (trimmed[i] < '0' || trimmed[i] > '9') return false;
    errno = 0;
    const long long parsed = std::strtoll(trimmed.c_str(), nullptr, 10);
    if (errno == ERANGE || parsed > INT32_MAX || parsed < INT32_MIN) return false;
    // Levels start at 1: a lower number names no level, so it is refused
    // like a text that does not parse instead of being stored.
    if (parsed < 1) return false;
    levelNumber = static_cast<int>(parsed);
    return true;
}

void InputFieldLevelNumber::OnValueChanged(std::string value) {
    auto* panel = world().FindComponent<SettingsPanelController>(true);
    if (panel) panel->ReloadTheScene = true;
    int levelNumber = 0;
    if (ParseLevelNumber(value, levelNumber)) {
        GlobalVariables::StartingLevelFromSettingsPanel = levelNumber;
        if (panel) panel->LevelNumberTypedSinceOpening = true;
    } else {
        engine::Log::Info("Format error");
    }
}
