#pragma once
#include "engine/math/color.h"
#include "engine/scene/scene.h"

/// The tile object template of the tile tooling, assembled in code: a root
/// with a Tiles component and unit scale (so tiles are spaced one unit apart)
/// and, as its children, the models the component switches:
///   "Inside"    the floor, a flat light slab;
///   "Outside"   off the board, a flat dark slab;
///   "Exit"      a flat green slab;
///   "Cars"      four car blocks in CarColors order: blue, red, purple, orange;
///   "Walls"     four low wall strips along the edges (hidden by every SetTile);
///   "Obstacles" a grey rock turned 45 degrees, a diamond seen from above;
///   "Lock"      a gold padlock with a dark keyhole on top of the car.
/// Every model is a lit cube, so the window's painter draws it from any side.
/// A fresh copy is an empty floor tile.
namespace tile_template {

engine::Template TileTemplate();

/// The colours of the models, for pictures and their checks.
inline constexpr engine::Color kInsideColor{0.80f, 0.82f, 0.85f};
inline constexpr engine::Color kOutsideColor{0.14f, 0.15f, 0.19f};
inline constexpr engine::Color kExitColor{0.18f, 0.78f, 0.35f};
inline constexpr engine::Color kCarColors[4] = {
    {0.16f, 0.42f, 0.95f}, {0.90f, 0.16f, 0.18f}, {0.62f, 0.28f, 0.88f}, {1.00f, 0.58f, 0.08f}};
inline constexpr engine::Color kWallColor{0.45f, 0.34f, 0.24f};
inline constexpr engine::Color kObstacleColor{0.38f, 0.38f, 0.42f};
inline constexpr engine::Color kLockColor{0.98f, 0.84f, 0.22f};
inline constexpr engine::Color kKeyholeColor{0.06f, 0.06f, 0.08f};

}  // namespace tile_template
