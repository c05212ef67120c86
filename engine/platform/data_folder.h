#pragma once
#include <string>

namespace engine {

/// The per-user folder where the save file, the preference store and the
/// analytics log live. Resolved again on every call, so a new override or
/// environment takes effect at once, in this order: the last
/// SetPersistentDataFolder() call (the command line and tests use it), the
/// environment variable QUIZDUEL_DATA_DIR, $XDG_DATA_HOME/quizduel,
/// $HOME/.local/share/quizduel, and finally "./quizduel-data". The folder is
/// created when it is resolved. No trailing slash. The returned string is
/// rewritten by the next call.
const std::string& PersistentDataFolder();

/// Overrides the folder for the rest of the run (or until the next call).
void SetPersistentDataFolder(std::string path);

}  // namespace engine
