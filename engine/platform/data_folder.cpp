#include "engine/platform/data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/platform/memory_file_system.h"

namespace engine {
namespace {

std::optional<std::string>& Override() {
    static std::optional<std::string> folder;
    return folder;
}

std::uint64_t& Generation() {
    static std::uint64_t generation = 0;
    return generation;
}

std::string Resolve() {
    if (Override()) return *Override();
    if (const char* env = std::getenv("QUIZDUEL_DATA_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/quizduel";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/quizduel";
    return "./quizduel-data";
}

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

const std::string& PersistentDataFolder() {
    static std::string resolved;
    resolved = WithoutTrailingSlash(Resolve());
    if (IsInMemoryDataFolder(resolved)) return resolved;
    std::error_code ignored;
    std::filesystem::create_directories(resolved, ignored);
    return resolved;
}

void SetPersistentDataFolder(std::string path) {
    Override() = std::move(path);
    ++Generation();
}

bool IsInMemoryDataFolder(const std::string& path) {
    const std::string_view folder = kMemoryDataFolder;
    return path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

void UseFreshMemoryDataFolder() {
    MemoryDataFiles().Clear();
    SetPersistentDataFolder(kMemoryDataFolder);
}

std::uint64_t DataFolderGeneration() {
    return Generation();
}

}  // namespace engine
