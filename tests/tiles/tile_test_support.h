#pragma once
#include <string>
#include <vector>

#include "engine/platform/resources.h"
#include "engine/scene/object.h"
#include "game/tiles/level_data.h"
#include "game/tiles/tiles.h"

namespace tile_test {

/// The names of the models of `tile` that show (active in the hierarchy),
/// in template order, cars and the lock by their own names.
inline std::vector<std::string> Shown(const Tiles& tile) {
    std::vector<std::string> shown;
    const auto add = [&](const engine::Ref<engine::Object>& o) {
        if (o && o->activeInHierarchy()) shown.push_back(o->name());
    };
    add(tile.InsideTileModel);
    add(tile.OutsideTileModel);
    add(tile.ExitTileModel);
    add(tile.Cars);
    for (const auto& car : tile.Cars->children())
        if (car->activeInHierarchy()) shown.push_back(car->name());
    for (const auto& wall : tile.Walls->children())
        if (wall->activeInHierarchy()) shown.push_back(wall->name());
    add(tile.Obstacles);
    add(tile.Lock);
    return shown;
}

/// Level data assets under "LevelScriptable/", removed again on destruction.
class LevelAssets {
  public:
    LevelAssets() = default;
    ~LevelAssets() {
        for (const auto& p : paths_) engine::Resources::Remove(p);
    }
    LevelAssets(const LevelAssets&) = delete;
    LevelAssets& operator=(const LevelAssets&) = delete;

    void Add(const std::string& name, int columns, int rows, const std::string& codeNames) {
        paths_.push_back("LevelScriptable/Level-" + name);
        engine::Resources::Add(paths_.back(), LevelData{columns, rows, codeNames, "Level-" + name});
    }
    /// Registered by someone else; removed with the rest.
    void Track(const std::string& path) { paths_.push_back(path); }

  private:
    std::vector<std::string> paths_;
};

}  // namespace tile_test
