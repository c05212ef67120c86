#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/loop/world.h"
#include "engine/scene/handle.h"
#include "engine/ui/button.h"
#include "scenes/game_scene.h"

namespace app_web {

/// What the canvas shows, as the page's accessible mirror needs it: the
/// buttons a press would reach, each by the name a screen reader reads, the
/// question, the picture of the card to answer and the level's result as
/// text. The page builds real
/// buttons from it, so a player who cannot see the canvas can still play.
class ScreenMirror {
  public:
    void Attach(const scenes::GameSceneObjects& objects) { objects_ = objects; }

    /// Reads the screen as it stands. Returns whether the mirror differs
    /// from the last Build (the page then rebuilds its elements).
    bool Build(engine::World& world);

    /// One line of JSON, keys sorted: {"answer":false,"buttons":["PLAY",..],
    /// "card":"","question":"..","result":".."}; "answer" is true while a card waits
    /// to be answered (the page offers YES and NO, the keyboard's answers)
    /// and "card" is its picture (an emoji as itself).
    const std::string& json() const { return json_; }

    /// Clicks button `index` of the last Build, when it can still be
    /// pressed; false otherwise (the screen moved on meanwhile).
    bool Press(int index);

    /// The name a screen reader gives a button: the scene's accessible name
    /// and the caption shown on it ("SOUND: ON"), or whichever is present,
    /// or else the object's name as words.
    static std::string NameOf(const engine::Button& button);

  private:
    std::optional<scenes::GameSceneObjects> objects_;
    std::vector<engine::Ref<engine::Button>> buttons_;
    std::string json_;
};

}  // namespace app_web
