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

    /// As Load, but a missing file throws nothing: `missing` is set to what
    /// the exception would have said and an empty pointer comes back.
    template <class T>
    std::shared_ptr<T> LoadIfPresent(const std::string& fileName, std::string& missing) {
        static_assert(std::is_same_v<T, GameData>, "the save file holds a GameData graph");
        return LoadGameDataIfPresent(fileName, missing);
    }

  protected:
    virtual std::shared_ptr<GameData> LoadGameData(const std::string& fileName) = 0;
    /// The default loads and catches the exception.
    virtual std::shared_ptr<GameData> LoadGameDataIfPresent(const std::string& fileName,
                                                            std::string& missing);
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
    std::shared_ptr<GameData> LoadGameDataIfPresent(const std::string& fileName,
                                                    std::string& missing) override;

  private:
    Dovra::SaveLoadManager::DataManagerFacade Facade;
};
