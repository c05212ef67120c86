#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "game/persistence/file_system.h"
#include "game/persistence/game_data.h"
#include "game/persistence/save_stream.h"

namespace Dovra::SaveLoadManager {

/// Files larger than this are read only this far: a real save is under 2 KiB,
/// and the stream ends (and reading stops) long before.
inline constexpr std::size_t kMaxSaveFileBytes = std::size_t{16} << 20;

/// Writes `gameData` to `path` so that at every moment, a power cut included,
/// `path` holds either its previous content or the complete new stream: the
/// stream goes to a new file of a name no other writer uses (`path` +
/// ".tmp-<process>-<count>"), is synced, renamed over `path`, and the
/// folder is synced. Throws SaveFileError naming `path` when a step fails; the
/// previous file then stays in place (unless only the final folder sync failed,
/// in which case the new file is in place but may not yet be durable). A
/// stream longer than kMaxSaveFileBytes is refused before anything is written.
void WriteGameDataFile(FileSystem& fileSystem, const std::string& path, const GameData& gameData);

/// Reads the stream in `path`. Empty pointer for a null root. Throws
/// SaveFileMissing for a missing file, SaveFileError for one that cannot be
/// read and SaveFormatError for a stream that is not a saved game; each
/// message names `path`.
std::shared_ptr<GameData> ReadGameDataFile(FileSystem& fileSystem, const std::string& path);
/// As ReadGameDataFile, but a missing file throws nothing: `missing` is set
/// to what SaveFileMissing would have said and an empty pointer comes back.
std::shared_ptr<GameData> ReadGameDataFileIfPresent(FileSystem& fileSystem, const std::string& path,
                                                    std::string& missing);

/// How many files KeepAside keeps: the newest as `path` + ".unreadable", the
/// older ones with ".1", ".2" after it.
inline constexpr int kUnreadableFilesKept = 3;

/// Moves `path` to `path` + ".unreadable", shifting the ones kept before down
/// and dropping the oldest. Returns the new name of the file; throws
/// SaveFileError (naming `path`) when it cannot be moved.
std::string KeepAside(FileSystem& fileSystem, const std::string& path);

/// The framework's file service: one save file per name in the persistent data folder.
class DataManager {
  public:
    /// Real files in engine::PersistentDataFolder(), looked up at every call
    /// so that an override of the folder takes effect at once.
    DataManager() = default;
    /// Files through `fileSystem` (which must outlive the manager) in `folder`.
    DataManager(FileSystem& fileSystem, std::string folder);

    /// Folder + "/" + `fileName` + ".dovra".
    std::string PathOf(const std::string& fileName) const;

    void SaveData(const GameData& gameData, const std::string& fileName);
    /// KeepAside for the named file.
    std::string KeepAsideData(const std::string& fileName);

    /// The root object of the file; empty for a null root. Only GameData is saved.
    template <class T>
    std::shared_ptr<T> LoadData(const std::string& fileName) {
        static_assert(std::is_same_v<T, GameData>, "the save file holds a GameData graph");
        return LoadGameData(fileName);
    }

    /// As LoadData, but a missing file throws nothing (ReadGameDataFileIfPresent).
    std::shared_ptr<GameData> LoadDataIfPresent(const std::string& fileName, std::string& missing);

  private:
    std::shared_ptr<GameData> LoadGameData(const std::string& fileName);

    FileSystem* fileSystem_ = &RealFileSystem();
    std::optional<std::string> folder_;
};

}  // namespace Dovra::SaveLoadManager
