#pragma once
// Running quizduel-sim from a test: its exit code, with its output kept in
// the folder's "stdout" and "stderr".
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "tests/support/temp_folder.h"

namespace sim_test {

using testing_support::TempFolder;

/// Every file an output folder holds.
inline const char* const kFiles[] = {
    "players.csv", "levels.csv", "money_histograms.csv", "reach_histograms.csv", "level_totals.csv",
    "cards.csv",   "run.json"};

/// Runs the simulator with `arguments` (a shell line; `before` runs first
/// in the same shell, a ulimit say).
inline int Sim(const TempFolder& folder, const std::string& arguments,
               const std::string& before = "") {
    const std::string command = before + "'" + QUIZ_SIM_TOOL + "' " + arguments + " >'" +
                                folder.Path("stdout") + "' 2>'" + folder.Path("stderr") + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string Out(const TempFolder& folder, const std::string& name) {
    return "--out '" + folder.Path(name) + "'";
}

/// Folder names as quoted paths, for a merge's inputs.
inline std::string Paths(const TempFolder& folder, std::initializer_list<std::string> names) {
    std::string out;
    for (const std::string& name : names) out += " '" + folder.Path(name) + "'";
    return out;
}

/// Every entry of a folder and its bytes.
inline std::map<std::string, std::string> Snapshot(const TempFolder& folder,
                                                   const std::string& name) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path(name), ec)) {
        const std::string file = entry.path().filename().string();
        files[file] = folder.Read(name + "/" + file);
    }
    return files;
}

}  // namespace sim_test
