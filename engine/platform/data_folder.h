#pragma once
#include <cstdint>
#include <string>

namespace engine {

/// The per-user folder where the save file, the preference store and the
/// analytics log live. Resolved again on every call, so a new override or
/// environment takes effect at once, in this order: the last
/// SetPersistentDataFolder() call (the command line and tests use it), the
/// environment variable QUIZDUEL_DATA_DIR, $XDG_DATA_HOME/quizduel,
/// $HOME/.local/share/quizduel, and finally "./quizduel-data". The folder is
/// created when it is resolved (not the in-memory one). No trailing slash.
/// The returned string is rewritten by the next call.
const std::string& PersistentDataFolder();

/// Overrides the folder for the rest of the run (or until the next call).
void SetPersistentDataFolder(std::string path);

/// The name of the data folder held in memory: its files live in
/// MemoryDataFiles() and reach the disk never, through the same seam
/// (engine::Files()) as the files of a folder on disk. Files made there
/// last until the next UseFreshMemoryDataFolder() or the end of the process.
inline constexpr const char* kMemoryDataFolder = ":memory:";

/// True for kMemoryDataFolder itself and every path inside it.
bool IsInMemoryDataFolder(const std::string& path);

/// Makes the data folder a fresh, empty folder in memory: every file an
/// earlier memory folder held is gone, and stores that cache what they read
/// (the preferences) read again. For simulations that play many players one
/// after the other in one process. Main thread only.
void UseFreshMemoryDataFolder();

/// Counts the changes of data folder made by SetPersistentDataFolder() and
/// UseFreshMemoryDataFolder(): a cache of a data file is stale when the
/// count has moved since it was read.
std::uint64_t DataFolderGeneration();

}  // namespace engine
