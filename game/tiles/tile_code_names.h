#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Tile code names and the grids made of them, read one way everywhere: the
// level files, the spreadsheet reader, the Tiles component and the tile tool
// all go through this reader, so what one accepts the others accept too.
//
// A code name is three parts separated by ",": the tile type, the car colour
// and the lock, each written as plain decimal digits ("2,3,1").

namespace tile_code_names {

/// Grids are at least 1 and at most this many tiles along each side.
inline constexpr int kMaxTileCount = 1000;
/// Highest tile type (exit) and car colour (orange) a code name may hold.
inline constexpr int kMaxTileType = 4;
inline constexpr int kMaxCarColor = 3;

/// The three numbers of a code name, as written.
struct TileCode {
    int tileType = 0;
    int carColor = 0;
    int locked = 0;
};

/// The shape of a code name: exactly three ","-separated parts of 1 to 9
/// ASCII digits each. No blanks, signs or further parts. Says nothing about
/// whether the numbers name a known tile (see CodeNameFault).
std::optional<TileCode> ReadCodeName(std::string_view text);

/// Why `text` is not the code name of a known tile (type 0 to 4, colour 0 to
/// 3, lock 0 or 1), as "expected ..., found ..."; empty when it is one.
std::string CodeNameFault(std::string_view text);

/// `code` written back: "2,3,1".
std::string WriteCodeName(const TileCode& code);

/// A column as the sheet names it: 0 is "A", 25 "Z", 26 "AA", 27 "AB".
std::string ColumnName(int column);
/// A cell as the sheet names it, from 0-based row and column: (1, 2) is "C2".
std::string CellName(int row, int column);

/// Outside text made safe for a terminal and short enough for one message:
/// every byte that is not printable ASCII (escape codes, other control
/// bytes, non-ASCII) written \xNN, and '"' and '\' escaped; at most `limit`
/// characters, "..." ending a text that was cut.
std::string Escaped(std::string_view text, std::size_t limit);
/// Escaped(text, limit) in double quotes.
std::string Quoted(std::string_view text, std::size_t limit = 40);

/// A grid that breaks the rules below. The message starts with the cell's
/// name ("C2: expected ..., found ...").
class TileGridError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Reads a grid of code names cell by cell, row by row, and refuses it at the
/// first cell that breaks a rule: the grid must be a clean rectangle of at
/// most kMaxTileCount x kMaxTileCount tiles, one known code name per cell
/// (no empty cell, no cell holding two code names). The bounds are checked
/// before a cell is kept, so a grid too large is refused without being
/// built. It keeps one byte a tile and writes the code names out on request.
class TileGridReader {
  public:
    /// A grid whose shape comes from its first row, as a sheet gives it; each
    /// row ends with EndRow().
    TileGridReader() = default;
    /// A grid of a declared shape, as a level file gives it: cells only, the
    /// rows are cut every `columns` cells.
    TileGridReader(int columns, int rows);

    /// The next cell's text. Throws TileGridError.
    void Cell(std::string_view text);
    /// Ends the current row (shaped by its first row only). Throws
    /// TileGridError for a row shorter than the first.
    void EndRow();
    /// After the last cell: throws TileGridError when cells are missing from a
    /// declared shape. A grid shaped by its first row may have no rows.
    void Finish();

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    /// The code names read, written back ("02,3,1" as "2,3,1") and joined
    /// with "/", row by row.
    std::string CodeNames() const;

    /// Throws TileGridError naming the cell that would come next.
    [[noreturn]] void Fail(const std::string& what) const;

  private:
    bool declared_ = false;
    int declaredRows_ = 0;
    int columns_ = 0;  // 0 while the first row of a sheet is being read
    int rows_ = 0;     // whole rows read
    int column_ = 0;   // cells of the current row so far
    std::size_t cells_ = 0;
    std::vector<std::uint8_t> codes_;  // type * 8 + colour * 2 + lock
};

}  // namespace tile_code_names
