#pragma once
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/text.h"

/// The money display. While enabled it moves the player's money by every
/// answer event's amount (up for a right answer, down for a wrong one, never
/// below 0) and shows it, with a short punch of the label's parent each time.
/// The money changes in memory; the next save stores it.
class ResourcePanelUI : public engine::Component {
  public:
    // Set by the scene assembly.
    /// Shows the money; its parent object is the part that is punched.
    engine::Ref<engine::Text> MoneyText;

  protected:
    /// Subscribes, then shows the money.
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnCorrectAnswer(int betAmount);
    void OnWrongAnswer(int betAmount);
    void SetText();
    /// A punch already running is not stopped: the new one starts from the
    /// scale as it is now.
    void ShakeObject();
};
