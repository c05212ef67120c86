#pragma once
#include <cstdint>

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace engine {

class World;

/// Shadow modes; the numbers are the ones the game's tuning values use
/// (0 none, 1 hard, 2 soft).
enum class ShadowMode : std::uint8_t { None = 0, Hard = 1, Soft = 2 };

enum class LightKind : std::uint8_t { Directional, Point, Spot };

/// A light of the scene. Headless, only state; the front end shades with it.
class Light : public Component {
  public:
    LightKind kind = LightKind::Directional;
    Color color = Color::White();
    float intensity = 1;
    ShadowMode shadows = ShadowMode::None;

    /// The first active and enabled directional light in the active scene,
    /// then the kept one; nullptr when there is none.
    static Light* Main(World& world);
};

}  // namespace engine
