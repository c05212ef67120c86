#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/object.h"

/// A tile level that cannot be built as asked: a code name that does not
/// read, a car colour without a model, a code-name text shorter than the
/// grid. The message names the tile.
class TileLevelError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// One square of a tile grid: empty floor, off the board, a car of one of
/// four colours (optionally locked), an obstacle, or an exit. Shows the model
/// that matches and hides the others. The tile template carries one, with
/// the models as children of the tile.
///
/// Its text form, the code name, is the decimal TileType, ",", the decimal
/// CarColor, ",", and 1 when HasLocked else 0: a floor tile is "0,0,0", a
/// locked purple car "2,2,1".
class Tiles : public engine::Component {
  public:
    enum class TileTypes : std::int32_t {
        Inside = 0,
        Outside = 1,
        Car = 2,
        Obstacle = 3,
        Exit = 4
    };
    /// Also the index of the car model among the children of Cars.
    enum class CarColors : std::int32_t { Blue = 0, Red = 1, Purple = 2, Orange = 3 };

    TileTypes TileType = TileTypes::Inside;
    /// Used when TileType is Car.
    CarColors CarColor = CarColors::Blue;
    /// The car is locked (the lock shows).
    bool HasLocked = false;

    // Editor-set (the tile template fills these with parts of its own copy).
    engine::Ref<engine::Object> InsideTileModel;
    engine::Ref<engine::Object> OutsideTileModel;
    engine::Ref<engine::Object> ExitTileModel;
    /// Its children are the car models in CarColors order.
    engine::Ref<engine::Object> Cars;
    /// Its children are the wall models; they are hidden by every SetTile.
    engine::Ref<engine::Object> Walls;
    engine::Ref<engine::Object> Obstacles;
    engine::Ref<engine::Object> Lock;

    /// Shows the models that match TileType, CarColor and HasLocked. A car
    /// colour without a model among the children of Cars throws
    /// TileLevelError (the tile is left cleared); a type outside TileTypes
    /// shows nothing.
    void SetTile();
    /// Reads a code name (tile_code_names::ReadCodeName, the one reader of code
    /// names) into the three fields, then SetTile(). Throws TileLevelError,
    /// leaving the tile as it was, for a text that is not three numbers.
    void SetTileByCodeName(const std::string& codeName);
    /// The tile's code name.
    std::string CreateCodeName() const;

  private:
    void ClearForSet();
    void ClearTile();
    void HideModelsButFloor();
};
