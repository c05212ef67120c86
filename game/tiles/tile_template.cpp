#include "game/tiles/tile_template.h"

#include <memory>
#include <string>

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "game/tiles/tiles.h"

namespace tile_template {
namespace {

using engine::Color;
using engine::Object;
using engine::Vector3;

/// A child of `parent` drawn as a cube of `size` whose centre sits at `at`.
Object& Block(Object& parent, const std::string& name, Vector3 at, Vector3 size, Color color) {
    Object& block = parent.CreateChild(name);
    block.transform().SetLocalPosition(at);
    block.transform().SetLocalScale(size);
    auto* renderer = block.AddComponent<engine::Renderer>();
    renderer->mesh = "cube";
    auto material = std::make_shared<engine::Material>(name);
    material->color = color;
    renderer->SetSharedMaterial(material);
    return block;
}

void BuildTile(Object& root) {
    root.transform().SetLocalScale({1, 1, 1});
    auto* tile = root.AddComponent<Tiles>();

    constexpr float kSlab = 0.1f;
    tile->InsideTileModel =
        &Block(root, "Inside", {0, -kSlab / 2, 0}, {0.94f, kSlab, 0.94f}, kInsideColor);
    tile->OutsideTileModel =
        &Block(root, "Outside", {0, -kSlab / 2, 0}, {1, kSlab, 1}, kOutsideColor);
    tile->ExitTileModel =
        &Block(root, "Exit", {0, -kSlab / 2, 0}, {0.94f, kSlab, 0.94f}, kExitColor);

    Object& cars = root.CreateChild("Cars");
    static constexpr const char* kCarNames[4] = {"Blue", "Red", "Purple", "Orange"};
    for (int i = 0; i < 4; ++i)
        Block(cars, std::string("Car ") + kCarNames[i], {0, 0.18f, 0}, {0.6f, 0.36f, 0.8f},
              kCarColors[i])
            .SetActive(false);
    tile->Cars = &cars;

    Object& walls = root.CreateChild("Walls");
    const struct {
        const char* name;
        Vector3 at, size;
    } kWalls[4] = {{"Wall Far", {0, 0.1f, 0.45f}, {1, 0.2f, 0.1f}},
                   {"Wall Near", {0, 0.1f, -0.45f}, {1, 0.2f, 0.1f}},
                   {"Wall Left", {-0.45f, 0.1f, 0}, {0.1f, 0.2f, 1}},
                   {"Wall Right", {0.45f, 0.1f, 0}, {0.1f, 0.2f, 1}}};
    for (const auto& w : kWalls) Block(walls, w.name, w.at, w.size, kWallColor).SetActive(false);
    tile->Walls = &walls;

    Object& obstacles = root.CreateChild("Obstacles");
    Block(obstacles, "Rock", {0, 0.25f, 0}, {0.55f, 0.5f, 0.55f}, kObstacleColor)
        .transform()
        .SetLocalEulerAngles({0, 45, 0});
    tile->Obstacles = &obstacles;

    Object& lock = Block(root, "Lock", {0, 0.44f, 0}, {0.32f, 0.16f, 0.32f}, kLockColor);
    Block(lock, "Keyhole", {0, 0.5f, 0}, {0.4f, 0.2f, 0.4f}, kKeyholeColor);
    tile->Lock = &lock;

    // A fresh copy is a floor tile.
    tile->OutsideTileModel->SetActive(false);
    tile->ExitTileModel->SetActive(false);
    cars.SetActive(false);
    obstacles.SetActive(false);
    lock.SetActive(false);
}

}  // namespace

engine::Template TileTemplate() {
    return {"Tile", BuildTile};
}

}  // namespace tile_template
