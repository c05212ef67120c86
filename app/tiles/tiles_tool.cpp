/*
 * Runs the tool's three commands over one shared form of a level: a column count, a row count and
 * a single text of code names parted by slashes. Checking and comparing get that form from the
 * level file reader, while fetching builds it from a sheet's answer and writes it out between the
 * two halves of a JSON frame. Library errors end here as a line of text and a return code, so a
 * caller needs only the code and the streams.
 */
#include "app/tiles/tiles_tool.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/platform/file_write.h"

namespace tiles_tool {

int Check(const std::string& file, std::ostream& out, std::ostream& err) {
    try {
        const LevelData level = tile_level_files::ReadLevelFile(file);
        out << file << ": " << level.HorizontalTileCount << " x " << level.VerticalTileCount
            << " tiles, ok\n";
        return 0;
    } catch (const tile_level_files::LevelFileError& e) {
        err << e.what() << "\n";
        return 1;
    }
}

int Fetch(const FetchOptions& options, std::ostream& out, std::ostream& err) {
    const auto failed = [&](const std::string& why) {
        err << "ERROR: " << why << "\n";
        return 1;
    };
    // Filled by the callback while the request runs. The callback returns an empty string to
    // accept the body, or the reader's reason to refuse it.
    std::optional<tile_code_names::TileGridReader> grid;
    const sheet_service::SheetFetch fetch = sheet_service::FetchSheet(
        options.service, options.sheetId, options.sheetName, [&grid](std::string_view body) {
            std::string why;
            grid = sheet_service::ReadSheetGrid(body, why);
            return grid ? std::string() : why;
        });
    // Must come before the first use of the grid, which holds a value only once the callback has
    // accepted a body.
    if (!fetch.error.empty()) return failed(fetch.error);
    if (grid->rows() == 0) return failed("the sheet holds no rows");

    // The code names are written between the file's frame, not copied into
    // it: a whole level file or none, as the engine replaces any file.
    const LevelData level{grid->columns(), grid->rows(), grid->CodeNames(), ""};
    grid.reset();
    const tile_level_files::TileLevelJsonFrame frame =
        tile_level_files::TileLevelJsonAround(level.HorizontalTileCount, level.VerticalTileCount);
    try {
        // These are views, so the frame and the level must stay alive until the file is replaced.
        const std::string_view pieces[] = {frame.before, level.LevelCodeNames, frame.after};
        engine::ReplaceFile(options.out, pieces);
    } catch (const std::exception& e) {
        return failed(e.what());
    }
    out << options.out << ": " << level.HorizontalTileCount << " x " << level.VerticalTileCount
        << " tiles\n";
    if (options.afterWrite) {
        try {
            options.afterWrite(level);
        } catch (const std::exception& e) {
            return failed(e.what());
        }
    }
    return 0;
}

namespace {

/// The code names of `level`, one per tile, row by row.
std::vector<std::string_view> Cells(const LevelData& level) {
    // The cells point into the level's own text, so the level must outlive them unchanged. Empty
    // text gives one empty cell.
    std::vector<std::string_view> cells;
    const std::string_view text = level.LevelCodeNames;
    for (std::size_t from = 0;;) {
        const std::size_t slash = text.find('/', from);
        // After the last slash the length is npos minus the start, which substr cuts to the text's
        // end.
        cells.push_back(text.substr(from, slash - from));
        if (slash == std::string_view::npos) return cells;
        from = slash + 1;
    }
}

}  // namespace

int Diff(const std::string& a, const std::string& b, std::ostream& out, std::ostream& err) {
    LevelData first, second;
    try {
        // Both files are read before anything is printed, so a failure leaves the output empty.
        first = tile_level_files::ReadLevelFile(a);
        second = tile_level_files::ReadLevelFile(b);
    } catch (const tile_level_files::LevelFileError& e) {
        err << e.what() << "\n";
        return 2;
    }
    bool differ = false;
    if (first.HorizontalTileCount != second.HorizontalTileCount ||
        first.VerticalTileCount != second.VerticalTileCount) {
        out << "size: " << first.HorizontalTileCount << " x " << first.VerticalTileCount << " -> "
            << second.HorizontalTileCount << " x " << second.VerticalTileCount << "\n";
        differ = true;
    }
    const std::vector<std::string_view> left = Cells(first), right = Cells(second);
    const auto at = [](const std::vector<std::string_view>& cells, const LevelData& level, int row,
                       int column) -> std::string_view {
        // Without the column test, column 3 of a 3-wide grid would read the next row's first cell.
        if (row >= level.VerticalTileCount || column >= level.HorizontalTileCount) return "none";
        // Each grid uses its own width: row 1, column 2 is entry 5 when 3 wide but entry 6 when 4
        // wide.
        return cells[static_cast<std::size_t>(row) * level.HorizontalTileCount + column];
    };
    // The larger sides cover both grids. For 3 x 2 against 2 x 4, a corner in neither compares
    // "none" with "none" and is skipped.
    const int rows = std::max(first.VerticalTileCount, second.VerticalTileCount);
    const int columns = std::max(first.HorizontalTileCount, second.HorizontalTileCount);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const std::string_view was = at(left, first, r, c), now = at(right, second, r, c);
            if (was == now) continue;
            out << tile_code_names::CellName(r, c) << ": " << was << " -> " << now << "\n";
            differ = true;
        }
    return differ ? 1 : 0;
}

}  // namespace tiles_tool
