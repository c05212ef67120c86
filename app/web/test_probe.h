#pragma once
#include <optional>
#include <string>

#include "engine/loop/world.h"
#include "scenes/game_scene.h"

namespace app_web {

/// What a finger would do next, for the browser test (and anyone driving the
/// page from outside): it only reads the scene and never touches input, so
/// the test still plays through real touch events on the canvas.
class TestProbe {
  public:
    void Attach(const scenes::GameSceneObjects& objects) { objects_ = objects; }

    /// One line of JSON: {"state":"MAIN_MENU","action":"tap","x":..,"y":..}
    /// with the point in game screen pixels (origin bottom left); "swipe"
    /// adds "dx", the signed distance that answers the card right; "wait"
    /// when nothing is to be pressed in this state.
    std::string Next(engine::World& world) const;

  private:
    std::optional<scenes::GameSceneObjects> objects_;
};

}  // namespace app_web
