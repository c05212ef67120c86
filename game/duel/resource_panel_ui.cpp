/*
 * Applies answer amounts to the player's money and refreshes its label. Enabling subscribes to
 * both answer events and disabling unsubscribes, so this panel changes no money while disabled.
 * Both handlers and the enable step end in SetText, which updates the label and then punches its
 * parent.
 */
#include "game/duel/resource_panel_ui.h"

#include <string>

#include "engine/loop/world.h"
#include "engine/scene/object.h"
#include "engine/tween/tweens.h"
#include "game/persistence/global_variables.h"
#include "game/quiz/level_events.h"

namespace {

PlayerData* Player() {
    return GlobalVariables::GameData ? &GlobalVariables::GameData->Player : nullptr;
}

}  // namespace

void ResourcePanelUI::OnEnable() {
    ScoreManagerEvents::OnCorrectAnswer.Add(this, &ResourcePanelUI::OnCorrectAnswer);
    ScoreManagerEvents::OnWrongAnswer.Add(this, &ResourcePanelUI::OnWrongAnswer);
    SetText();
}

void ResourcePanelUI::OnDisable() {
    ScoreManagerEvents::OnCorrectAnswer.Remove(this, &ResourcePanelUI::OnCorrectAnswer);
    ScoreManagerEvents::OnWrongAnswer.Remove(this, &ResourcePanelUI::OnWrongAnswer);
}

void ResourcePanelUI::OnCorrectAnswer(int betAmount) {
    if (PlayerData* player = Player()) player->SetMoneyAmount(betAmount);
    SetText();
}

void ResourcePanelUI::OnWrongAnswer(int betAmount) {
    // The amount is a change, not a new total: a wrong answer worth 20 is passed as -20.
    if (PlayerData* player = Player()) player->SetMoneyAmount(-betAmount);
    SetText();
}

void ResourcePanelUI::SetText() {
    // Without save data the label keeps its old text, though the punch still runs.
    if (MoneyText && Player()) MoneyText->text = std::to_string(Player()->Money);
    ShakeObject();
}

void ResourcePanelUI::ShakeObject() {
    if (!MoneyText) return;
    engine::Object* parent = MoneyText->object().parent();
    if (!parent) return;
    world().tweens().PunchScale(parent->transform(), {0.2f, 0.2f, 0.2f}, 0.25f, 10, 1.0f);
}
