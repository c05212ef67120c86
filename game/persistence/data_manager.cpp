#include "game/persistence/data_manager.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/base/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/file_write.h"

namespace Dovra::SaveLoadManager {

void WriteGameDataFile(FileSystem& fileSystem, const std::string& path, const GameData& gameData) {
    // What the reader would refuse is never written over a save it can read.
    if (const auto& order = gameData.Settings.RemoteLevelOrder;
        order && (order->size() > kMaxRemoteLevelOrderBytes ||
                  static_cast<std::size_t>(std::count(order->begin(), order->end(), '/')) >=
                      kMaxRemoteLevelOrderNames))
        throw SaveFileError("cannot save " + path + ": its RemoteLevelOrder of " +
                            std::to_string(order->size()) +
                            " bytes is past the bounds a save may hold");
    const std::vector<std::uint8_t> bytes = WriteGameDataStream(gameData);
    // The reader stops at this size: a longer file would not read back, so
    // it is never written and the previous save stays.
    if (bytes.size() > kMaxSaveFileBytes)
        throw SaveFileError("cannot save " + path + ": the save would be " +
                            std::to_string(bytes.size()) + " bytes, more than the " +
                            std::to_string(kMaxSaveFileBytes >> 20) + " MiB a save may hold");
    engine::ReplaceFile(fileSystem, path, bytes);
}

namespace {

std::shared_ptr<GameData> ReadSaveBytes(const std::vector<std::uint8_t>& bytes,
                                        const std::string& path) {
    try {
        std::string note;
        std::shared_ptr<GameData> read = ReadGameDataStream(bytes, &note);
        if (!note.empty()) engine::Log::Info(path + ": " + note);
        return read;
    } catch (const SaveFormatError& e) {
        throw SaveFormatError(path + ": " + e.what(), e.offset());
    }
}

}  // namespace

std::shared_ptr<GameData> ReadGameDataFile(FileSystem& fileSystem, const std::string& path) {
    return ReadSaveBytes(fileSystem.ReadFile(path, kMaxSaveFileBytes), path);
}

std::shared_ptr<GameData> ReadGameDataFileIfPresent(FileSystem& fileSystem, const std::string& path,
                                                    std::string& missing) {
    const std::optional<std::vector<std::uint8_t>> bytes =
        fileSystem.ReadFileIfPresent(path, kMaxSaveFileBytes);
    if (!bytes) {
        missing = engine::MissingFile(path).what();
        return nullptr;
    }
    return ReadSaveBytes(*bytes, path);
}

std::string KeepAside(FileSystem& fileSystem, const std::string& path) {
    std::string kept = path + ".unreadable";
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

std::shared_ptr<GameData> DataManager::LoadDataIfPresent(const std::string& fileName,
                                                         std::string& missing) {
    return ReadGameDataFileIfPresent(*fileSystem_, PathOf(fileName), missing);
}

}  // namespace Dovra::SaveLoadManager
