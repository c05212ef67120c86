#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "game/tiles/sheet_service.h"
#include "game/tiles/tile_level_files.h"

// The logic of the tile tool (quizduel-tiles), kept apart from its command
// line so tests call it without running the program.

namespace tiles_tool {

/// `check FILE`: prints "FILE: C x R tiles, ok" to `out` and returns 0; or
/// prints the first fault to `err` and returns 1.
int Check(const std::string& file, std::ostream& out, std::ostream& err);

/// What `fetch` reads and where it writes.
struct FetchOptions {
    std::string sheetId;
    std::string sheetName;
    /// The service's host, the key file (empty: the key variable) and the
    /// request's limits.
    SheetServiceSettings service;
    /// The level file to write.
    std::string out;
    /// Run with the level once its file is written (fetch --render draws it);
    /// what it throws is reported as the run's error.
    std::function<void(const LevelData&)> afterWrite;
};

/// `fetch`: reads the sheet from the service (the request of ReadGoogleSheet),
/// checks its cells while the answer is parsed (sheet_service::ReadSheetGrid)
/// and writes the grid to options.out atomically; prints "OUT: C x R tiles"
/// to `out` and returns 0. On every failure prints one "ERROR: " line to
/// `err`, returns 1 and creates or changes no file.
int Fetch(const FetchOptions& options, std::ostream& out, std::ostream& err);

/// `diff A B`: prints the cells whose code names differ, one a line, in
/// sheet order: "C2: 2,1,1 -> 0,0,0" ("none" for a cell one grid lacks),
/// after a line "size: 3 x 2 -> 4 x 2" when the grids differ in size.
/// Returns 0 when the levels are equal, 1 when they differ, and 2 with the
/// error on `err` when either file cannot be read or checked.
int Diff(const std::string& a, const std::string& b, std::ostream& out, std::ostream& err);

}  // namespace tiles_tool
