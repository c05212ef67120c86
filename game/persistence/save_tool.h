#pragma once
#include <ostream>
#include <string>

#include "game/persistence/game_data.h"

// The logic of the save tool (quizduel-save), kept here so tests can call it
// without running the program.

namespace save_tool {

/// Every field of the graph as a JSON object in declaration order: an absent
/// RemoteLevelOrder is null; NaN and infinities, which JSON cannot hold, are
/// the strings "NaN", "Infinity" and "-Infinity".
std::string GameDataToJson(const GameData& gameData);

/// What `quizduel-save new` writes: the fixed defaults, with plain camera
/// values (camera move factor 0, move factor 0.5, free camera speed 1, target
/// camera follow speed 4 and look speed 10, all offsets and angles 0).
GameData NewGameData();

/// `dump FILE`: prints the graph in `file` as JSON to `out` and returns 0; for
/// a missing or unreadable file prints the reader's message to `err`, returns 1.
int Dump(const std::string& file, std::ostream& out, std::ostream& err);

/// `new FILE`: writes NewGameData() to `file` (replacing it whole); returns 0,
/// or prints the error to `err` and returns 1.
int New(const std::string& file, std::ostream& err);

}  // namespace save_tool
