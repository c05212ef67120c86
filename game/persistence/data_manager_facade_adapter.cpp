#include "game/persistence/data_manager_facade_adapter.h"

#include <utility>

DataManagerFacadeAdapter::DataManagerFacadeAdapter(Dovra::SaveLoadManager::FileSystem& fileSystem,
                                                   std::string folder)
    : Facade(fileSystem, std::move(folder)) {}

void DataManagerFacadeAdapter::Save(const GameData& data, const std::string& fileName) {
    Facade.Save(data, fileName);
}

std::string DataManagerFacadeAdapter::KeepAside(const std::string& fileName) {
    return Facade.DataManager.KeepAsideData(fileName);
}

std::shared_ptr<GameData> DataManagerFacadeAdapter::LoadGameData(const std::string& fileName) {
    return Facade.Load<GameData>(fileName);
}
