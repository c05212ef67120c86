#include "game/tiles/tiles.h"

#include <optional>

#include "engine/scene/transform.h"
#include "game/tiles/tile_code_names.h"
#include "game/util/object_activation.h"

namespace {

void HideChildren(const engine::Ref<engine::Object>& container) {
    if (!container) return;
    for (const auto& child : container->children()) child->SetActive(false);
}

}  // namespace

void Tiles::SetTileByCodeName(const std::string& codeName) {
    const std::optional<tile_code_names::TileCode> read = tile_code_names::ReadCodeName(codeName);
    if (!read)
        throw TileLevelError("expected a code name type,colour,locked, found " +
                             tile_code_names::Quoted(codeName));
    TileType = static_cast<TileTypes>(read->tileType);
    CarColor = static_cast<CarColors>(read->carColor);
    HasLocked = read->locked != 0;
    SetTile();
}

std::string Tiles::CreateCodeName() const {
    return std::to_string(static_cast<std::int32_t>(TileType)) + "," +
           std::to_string(static_cast<std::int32_t>(CarColor)) + "," + (HasLocked ? "1" : "0");
}

void Tiles::SetTile() {
    ClearForSet();
    switch (TileType) {
        case TileTypes::Inside:
            SetActiveIfAlive(InsideTileModel, true);
            break;
        case TileTypes::Outside:
            SetActiveIfAlive(OutsideTileModel, true);
            break;
        case TileTypes::Car: {
            const std::int32_t colour = static_cast<std::int32_t>(CarColor);
            const std::size_t models = Cars ? Cars->children().size() : 0;
            if (colour < 0 || static_cast<std::size_t>(colour) >= models)
                throw TileLevelError("car colour " + std::to_string(colour) +
                                     " has no car model (there are " + std::to_string(models) +
                                     ")");
            SetActiveIfAlive(InsideTileModel, true);
            Cars->SetActive(true);
            Cars->children()[static_cast<std::size_t>(colour)]->SetActive(true);
            if (HasLocked) SetActiveIfAlive(Lock, true);
            break;
        }
        case TileTypes::Obstacle:
            SetActiveIfAlive(InsideTileModel, true);
            SetActiveIfAlive(Obstacles, true);
            break;
        case TileTypes::Exit:
            SetActiveIfAlive(ExitTileModel, true);
            break;
    }
}

void Tiles::ClearForSet() {
    SetActiveIfAlive(OutsideTileModel, false);
    SetActiveIfAlive(InsideTileModel, false);
    SetActiveIfAlive(ExitTileModel, false);
    HideModelsButFloor();
}

void Tiles::ClearTile() {
    HasLocked = false;
    TileType = TileTypes::Inside;
    SetActiveIfAlive(OutsideTileModel, false);
    SetActiveIfAlive(InsideTileModel, true);
    SetActiveIfAlive(ExitTileModel, false);
    HideModelsButFloor();
}

void Tiles::HideModelsButFloor() {
    SetActiveIfAlive(Cars, false);
    HideChildren(Cars);
    SetActiveIfAlive(Lock, false);
    SetActiveIfAlive(Obstacles, false);
    // The Walls container itself stays as it is; only its models go.
    HideChildren(Walls);
}
