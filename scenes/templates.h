#pragma once
#include "content/game_content.h"
#include "engine/math/color.h"
#include "engine/scene/scene.h"

// The object templates of the game scene. Each builder makes a fresh
// hierarchy with its own components; materials are shared until a copy
// changes them (the renderers make their own copies then).
namespace scenes {

/// Card sizes in world units: square, so the square emoji pictures keep
/// their shape.
inline constexpr float kCardSize = 0.9f;

/// One swipe card: on the root a BoxCollider, a Swipeable and (on a child
/// turned to lie in the root's x-z plane, face up along the root's y, the way
/// the deck stacks its cards) a renderer with three material slots: 0 the
/// frame, 1 the face, 2 the picture. A thin filler bar under the card shows
/// the drag's side.
engine::Template CardTemplate();

/// One flying coin of the money burst: a coin picture on the coin layer.
engine::Template CoinTemplate();

/// An opponent's figure, facing the camera when its parent does: a body in
/// the opponent's colour and the head picture, with the animator whose
/// "isDefeat" and "isVictory" triggers its reactions use.
engine::Template CharacterTemplate(const content::Opponent& opponent);

engine::Color ToColor(const content::Rgba& rgba);

}  // namespace scenes
