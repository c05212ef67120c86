#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/loop/world.h"
#include "engine/ui/button.h"
#include "scenes/game_scene.h"

class Swipeable;

namespace scenario {

/// What a script can see of the running game: read-only looks at the world
/// and the game scene's parts, as a player would see them.

/// The text of every label that is active and enabled, in scene order.
std::vector<std::string> ActiveLabels(const engine::World& world);

/// Every button that is active, enabled and interactable and whose label
/// (a text on the button or below it) reads exactly `label`.
std::vector<engine::Button*> ButtonsLabelled(const engine::World& world, const std::string& label);

/// The centre of a UI element on the screen.
engine::Vector2 CentreOf(const engine::Component& element);

/// The one card of the deck that can be touched now, or null (none or,
/// against the deck's rules, more than one).
Swipeable* TouchableCard(const scenes::GameSceneObjects& game);

/// Where a card shows on the screen through the scene's camera.
engine::Vector2 OnScreen(const scenes::GameSceneObjects& game, const Swipeable& card);

/// The game state's name, or "no game scene".
std::string StateName(const scenes::GameSceneObjects* game);

}  // namespace scenario
