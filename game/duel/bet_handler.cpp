#include "game/duel/bet_handler.h"

#include <cmath>
#include <limits>

#include "game/game_flow/game_state_manager.h"

namespace {

/// The whole part, toward zero (37.9 -> 37), kept within the int range.
int32_t WholePart(float value) {
    if (std::isnan(value)) return 0;
    const double whole = std::trunc(static_cast<double>(value));
    if (whole <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (whole >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(whole);
}

}  // namespace

engine::Slider* BetHandler::BetSlider() const {
    return _betSlider ? _betSlider->FindSlider() : nullptr;
}

void BetHandler::OnEnable() {
    if (_betButton) _betButton->onClick.Add(this, &BetHandler::OnBetButtonPressed);
    if (engine::Slider* slider = BetSlider()) _betSlider->ValueChange(slider->value());
}

void BetHandler::OnDisable() {
    if (_betButton) _betButton->onClick.Remove(this, &BetHandler::OnBetButtonPressed);
}

void BetHandler::OnBetButtonPressed() {
    if (engine::Slider* slider = BetSlider()) SetBetValue(WholePart(slider->value()));
    if (GameStateManager* manager = GameStateManager::Instance.Get())
        manager->ChangeState(GameStates::PLAYING);
}
