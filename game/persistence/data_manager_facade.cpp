#include "game/persistence/data_manager_facade.h"

#include <utility>

namespace Dovra::SaveLoadManager {

DataManagerFacade::DataManagerFacade(FileSystem& fileSystem, std::string folder)
    : DataManager(fileSystem, std::move(folder)) {}

void DataManagerFacade::Save(const GameData& data, const std::string& fileName) {
    DataManager.SaveData(data, fileName);
}

std::shared_ptr<GameData> DataManagerFacade::LoadGameData(const std::string& fileName) {
    return DataManager.LoadData<GameData>(fileName);
}

}  // namespace Dovra::SaveLoadManager
