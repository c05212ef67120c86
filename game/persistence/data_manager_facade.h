#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "game/persistence/data_manager.h"

namespace Dovra::SaveLoadManager {

/// The framework's save service as the game sees it.
class IDataManagerFacade {
  public:
    virtual ~IDataManagerFacade() = default;

    virtual void Save(const GameData& data, const std::string& fileName) = 0;

    /// The root of the named file; empty for a null root. Throws as DataManager does.
    template <class T>
    std::shared_ptr<T> Load(const std::string& fileName) {
        static_assert(std::is_same_v<T, GameData>, "the save file holds a GameData graph");
        return LoadGameData(fileName);
    }

  protected:
    virtual std::shared_ptr<GameData> LoadGameData(const std::string& fileName) = 0;
};

class DataManagerFacade : public IDataManagerFacade {
  public:
    DataManagerFacade() = default;
    /// Files through `fileSystem` (which must outlive the facade) in `folder`.
    DataManagerFacade(FileSystem& fileSystem, std::string folder);

    void Save(const GameData& data, const std::string& fileName) override;

    Dovra::SaveLoadManager::DataManager DataManager;

  protected:
    std::shared_ptr<GameData> LoadGameData(const std::string& fileName) override;
};

}  // namespace Dovra::SaveLoadManager
