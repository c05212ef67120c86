#pragma once
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/text.h"

/// The result line ("YOU WIN", "GAME IS DRAW", "YOU LOSE") of one end screen.
class LevelEndTextHandler : public engine::Component {
  public:
    // Set by the scene assembly.
    engine::Ref<engine::Text> _levelEndText;

    /// Writes the score keeper's result line for the counts as they stand.
    /// Called by the score keeper when the level ends.
    void SetLevelEndText();
};
