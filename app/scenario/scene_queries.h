#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/loop/world.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "scenes/game_scene.h"

class Swipeable;

namespace scenario {

/// What a script can see of the running game: read-only looks at the world
/// and the game scene's parts, as a player would see them.

/// The text of every label that is active and enabled, in scene order.
std::vector<std::string> ActiveLabels(const engine::World& world);

/// Every button that is active and enabled and whose label (a text on the
/// button or below it) or accessible name reads exactly `name`, interactable
/// or not.
std::vector<engine::Button*> ButtonsNamed(const engine::World& world, const std::string& name);

/// Every input field that is active and enabled and whose accessible name
/// (the caption the scene gives it) or placeholder (a text on the field or
/// below it) reads exactly `name`.
std::vector<engine::InputField*> FieldsNamed(const engine::World& world, const std::string& name);

/// The screen rectangle of a UI element (empty when it has none).
engine::Rect ScreenRectOf(const engine::Component& element);

/// The centre of a UI element on the screen.
engine::Vector2 CentreOf(const engine::Component& element);

/// Whether a press at the element's centre would reach it: the centre is on
/// the screen and the topmost UI graphic there belongs to the element (its
/// object or one below it), not to something drawn over it.
bool ReceivesPressAtCentre(engine::World& world, const engine::Component& element);

/// The one card of the deck that can be touched now, or null (none or,
/// against the deck's rules, more than one).
Swipeable* TouchableCard(const scenes::GameSceneObjects& game);

/// The cards of the level still to be answered, the top one included; 0
/// when no deck is dealt.
int CardsLeft(const scenes::GameSceneObjects& game);

/// Where a card shows on the screen through the scene's camera.
engine::Vector2 OnScreen(const scenes::GameSceneObjects& game, const Swipeable& card);

/// The game state's name, or "no game scene".
std::string StateName(const scenes::GameSceneObjects* game);

/// Whether the game scene is up: it is the active scene and its state
/// manager has run its at-start step (which enters MAIN_MENU), so every
/// at-start step of the scene has run.
bool GameSceneStarted(const engine::World& world, const scenes::GameSceneObjects* game);

}  // namespace scenario
