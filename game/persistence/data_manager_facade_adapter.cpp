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

std::shared_ptr<GameData> IDataManagerFacade::LoadGameDataIfPresent(const std::string& fileName,
                                                                    std::string& missing) {
    try {
        return LoadGameData(fileName);
    } catch (const Dovra::SaveLoadManager::SaveFileMissing& e) {
        missing = e.what();
        return nullptr;
    }
}

std::shared_ptr<GameData> DataManagerFacadeAdapter::LoadGameDataIfPresent(
    const std::string& fileName, std::string& missing) {
    return Facade.DataManager.LoadDataIfPresent(fileName, missing);
}
