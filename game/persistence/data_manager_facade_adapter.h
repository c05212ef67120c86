#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "game/persistence/data_manager_facade.h"

/// The game's own copy of the save service interface, so that game code does
/// not depend on the framework's types.
class IDataManagerFacade {
  public:
    virtual ~IDataManagerFacade() = default;

    virtual void Save(const GameData& data, const std::string& fileName) = 0;
    /// Moves a named file that is not a save out of the way; returns its new
    /// path. Throws when it cannot be moved.
    virtual std::string KeepAside(const std::string& fileName) = 0;

    /// The root of the named file; empty for a null root. Throws when the file
    /// is missing or unreadable.
    template <class T>
    std::shared_ptr<T> Load(const std::string& fileName) {
        static_assert(std::is_same_v<T, GameData>, "the save file holds a GameData graph");
        return LoadGameData(fileName);
    }

  protected:
    virtual std::shared_ptr<GameData> LoadGameData(const std::string& fileName) = 0;
};

/// Forwards to the framework's facade.
class DataManagerFacadeAdapter : public IDataManagerFacade {
  public:
    DataManagerFacadeAdapter() = default;
    /// Files through `fileSystem` (which must outlive the adapter) in `folder`.
    DataManagerFacadeAdapter(Dovra::SaveLoadManager::FileSystem& fileSystem, std::string folder);

    void Save(const GameData& data, const std::string& fileName) override;
    std::string KeepAside(const std::string& fileName) override;

  protected:
    std::shared_ptr<GameData> LoadGameData(const std::string& fileName) override;

  private:
    Dovra::SaveLoadManager::DataManagerFacade Facade;
};
