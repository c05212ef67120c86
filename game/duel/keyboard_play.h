#pragma once
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/button.h"

class SwipeManager;

/// Plays the game from a keyboard, in the window and the browser alike:
/// Left or A answers the top card no, Right or D yes (the card is dragged
/// out as a finger would drag it); Space or Enter presses the shown screen's
/// main button; Escape opens the player settings, or closes them when open.
/// Keys do nothing while a text field has the focus (its typing is its own).
/// One per game scene.
class KeyboardPlay : public engine::Component {
  public:
    // Set by the scene assembly.
    /// The card deck whose top card the arrows answer.
    engine::Ref<SwipeManager> Deck;
    /// Each screen's main button (play, spin, the bet's confirm, next,
    /// retry); Space and Enter click the first one that is shown.
    std::vector<engine::Ref<engine::Button>> MainButtons;
    /// The buttons that close the settings, then those that open them:
    /// Escape clicks the first shown close button, else the first shown
    /// open button.
    std::vector<engine::Ref<engine::Button>> SettingsCloseButtons;
    std::vector<engine::Ref<engine::Button>> SettingsOpenButtons;

  protected:
    void OnUpdate() override;

  private:
    void AnswerTopCard(bool yes);
    /// Clicks the first button of `buttons` that is shown; false if none is.
    static bool ClickFirstShown(const std::vector<engine::Ref<engine::Button>>& buttons);
};
