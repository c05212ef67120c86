#include "game/persistence/data_manager.h"

#include <unistd.h>

#include <atomic>
#include <exception>
#include <utility>

#include "engine/platform/data_folder.h"

namespace Dovra::SaveLoadManager {
namespace {

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

void CloseQuietly(FileSystem& fileSystem, FileSystem::Handle file) noexcept {
    try {
        fileSystem.Close(file);
    } catch (...) {
        // Already failing; the first error is the one worth reporting.
    }
}

// A name no other writer uses at the same time: two games, or two saves of
// one game, never share a temporary file.
std::string TemporaryNameFor(const std::string& path) {
    static std::atomic<unsigned> count{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(count++);
}

}  // namespace

void WriteGameDataFile(FileSystem& fileSystem, const std::string& path, const GameData& gameData) {
    const std::vector<std::uint8_t> bytes = WriteGameDataStream(gameData);
    // The reader stops at this size: a longer file would not read back, so
    // it is never written and the previous save stays.
    if (bytes.size() > kMaxSaveFileBytes)
        throw SaveFileError("cannot save " + path + ": the save would be " +
                            std::to_string(bytes.size()) + " bytes, more than the " +
                            std::to_string(kMaxSaveFileBytes >> 20) + " MiB a save may hold");
    const std::string temp = TemporaryNameFor(path);
    try {
        FileSystem::Handle file = fileSystem.CreateForWrite(temp);
        try {
            fileSystem.Write(file, bytes);
            // The data must be durable before the rename publishes it, or a
            // power cut could leave the new name pointing at empty blocks.
            fileSystem.Sync(file);
        } catch (...) {
            CloseQuietly(fileSystem, file);
            throw;
        }
        fileSystem.Close(file);
        fileSystem.Rename(temp, path);
    } catch (const std::exception& e) {
        fileSystem.Remove(temp);
        throw SaveFileError("cannot save " + path + ": " + e.what());
    }
    try {
        fileSystem.SyncFolder(FolderOf(path));
    } catch (const std::exception& e) {
        throw SaveFileError("saved " + path + " but could not make the save durable: " + e.what());
    }
}

std::shared_ptr<GameData> ReadGameDataFile(FileSystem& fileSystem, const std::string& path) {
    std::vector<std::uint8_t> bytes = fileSystem.ReadFile(path, kMaxSaveFileBytes);
    try {
        return ReadGameDataStream(bytes);
    } catch (const SaveFormatError& e) {
        throw SaveFormatError(path + ": " + e.what(), e.offset());
    }
}

std::string KeepAside(FileSystem& fileSystem, const std::string& path) {
    const std::string kept = path + ".unreadable";
    const auto name = [&kept](int age) {
        return age == 0 ? kept : kept + "." + std::to_string(age);
    };
    // Oldest first; a name not taken yet has nothing to move.
    for (int age = kUnreadableFilesKept - 2; age >= 0; --age) {
        try {
            fileSystem.Rename(name(age), name(age + 1));
        } catch (const std::exception&) {
        }
    }
    try {
        fileSystem.Rename(path, kept);
    } catch (const std::exception& e) {
        throw SaveFileError("cannot keep " + path + " aside: " + e.what());
    }
    return kept;
}

DataManager::DataManager(FileSystem& fileSystem, std::string folder)
    : fileSystem_(&fileSystem), folder_(std::move(folder)) {}

std::string DataManager::PathOf(const std::string& fileName) const {
    const std::string& folder = folder_ ? *folder_ : engine::PersistentDataFolder();
    return folder + "/" + fileName + ".dovra";
}

void DataManager::SaveData(const GameData& gameData, const std::string& fileName) {
    WriteGameDataFile(*fileSystem_, PathOf(fileName), gameData);
}

std::string DataManager::KeepAsideData(const std::string& fileName) {
    return KeepAside(*fileSystem_, PathOf(fileName));
}

std::shared_ptr<GameData> DataManager::LoadGameData(const std::string& fileName) {
    return ReadGameDataFile(*fileSystem_, PathOf(fileName));
}

}  // namespace Dovra::SaveLoadManager
