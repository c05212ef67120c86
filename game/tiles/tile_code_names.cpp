#include "game/tiles/tile_code_names.h"

namespace tile_code_names {
namespace {

/// 1 to 9 ASCII digits, or -1.
int Digits(std::string_view part) {
    if (part.empty() || part.size() > 9) return -1;
    int value = 0;
    for (const char c : part) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string EscapedByte(unsigned char byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    if (byte == '"') return "\\\"";
    if (byte == '\\') return "\\\\";
    if (byte >= 0x20 && byte < 0x7f) return std::string(1, static_cast<char>(byte));
    return std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0x0f];
}

}  // namespace

std::optional<TileCode> ReadCodeName(std::string_view text) {
    int values[3] = {};
    for (int i = 0; i < 3; ++i) {
        const std::size_t comma = text.find(',');
        if ((i < 2) == (comma == std::string_view::npos)) return std::nullopt;
        values[i] = Digits(text.substr(0, comma));
        if (values[i] < 0) return std::nullopt;
        text.remove_prefix(i < 2 ? comma + 1 : text.size());
    }
    return TileCode{values[0], values[1], values[2]};
}

std::string CodeNameFault(std::string_view text) {
    if (text.empty()) return "expected a code name, found an empty cell";
    if (text.find('/') != std::string_view::npos)
        return "expected one code name, found " + Quoted(text);
    const std::optional<TileCode> code = ReadCodeName(text);
    if (!code) return "expected a code name type,colour,locked, found " + Quoted(text);
    if (code->tileType > kMaxTileType)
        return "expected a tile type 0 to " + std::to_string(kMaxTileType) + ", found " +
               Quoted(text);
    if (code->carColor > kMaxCarColor)
        return "expected a car colour 0 to " + std::to_string(kMaxCarColor) + ", found " +
               Quoted(text);
    if (code->locked > 1) return "expected a lock of 0 or 1, found " + Quoted(text);
    return {};
}

std::string WriteCodeName(const TileCode& code) {
    return std::to_string(code.tileType) + "," + std::to_string(code.carColor) + "," +
           std::to_string(code.locked);
}

std::string ColumnName(int column) {
    std::string name;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

std::string CellName(int row, int column) {
    return ColumnName(column) + std::to_string(row + 1);
}

std::string Quoted(std::string_view text, std::size_t limit) {
    return "\"" + Escaped(text, limit) + "\"";
}

std::string Escaped(std::string_view text, std::size_t limit) {
    static constexpr std::string_view kCut = "...";
    std::string whole;
    for (const char c : text) {
        whole += EscapedByte(static_cast<unsigned char>(c));
        if (whole.size() > limit) break;
    }
    if (whole.size() <= limit) return whole;
    // Cut at a whole escape, leaving room for the mark.
    std::string cut;
    for (const char c : text) {
        const std::string piece = EscapedByte(static_cast<unsigned char>(c));
        if (cut.size() + piece.size() + kCut.size() > limit) break;
        cut += piece;
    }
    return cut + std::string(kCut);
}

TileGridReader::TileGridReader(int columns, int rows)
    : declared_(true), declaredRows_(rows), columns_(columns) {
    if (columns > 0 && rows > 0)
        codes_.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
}

void TileGridReader::Fail(const std::string& what) const {
    const int row = declared_ && columns_ > 0 ? static_cast<int>(cells_ / columns_) : rows_;
    const int column = declared_ && columns_ > 0 ? static_cast<int>(cells_ % columns_) : column_;
    throw TileGridError(CellName(row, column) + ": " + what);
}

void TileGridReader::Cell(std::string_view text) {
    if (declared_) {
        if (columns_ <= 0 || cells_ / columns_ >= static_cast<std::size_t>(declaredRows_))
            Fail("expected the end of the grid of " + std::to_string(columns_) + " x " +
                 std::to_string(declaredRows_) + " tiles, found " + Quoted(text));
    } else {
        if (rows_ >= kMaxTileCount)
            Fail("expected at most " + std::to_string(kMaxTileCount) + " rows, found another row");
        if (columns_ == 0 && column_ >= kMaxTileCount)
            Fail("expected at most " + std::to_string(kMaxTileCount) + " columns, found " +
                 Quoted(text));
        if (columns_ > 0 && column_ >= columns_)
            Fail("expected the end of row " + std::to_string(rows_ + 1) + " (row 1 has " +
                 std::to_string(columns_) + " cells), found " + Quoted(text));
    }
    if (const std::string fault = CodeNameFault(text); !fault.empty()) Fail(fault);
    const TileCode code = *ReadCodeName(text);
    codes_.push_back(
        static_cast<std::uint8_t>(code.tileType * 8 + code.carColor * 2 + code.locked));
    ++cells_;
    ++column_;
    if (declared_) rows_ = static_cast<int>(cells_ / columns_);
}

void TileGridReader::EndRow() {
    if (declared_) return;
    if (rows_ >= kMaxTileCount)
        Fail("expected at most " + std::to_string(kMaxTileCount) + " rows, found another row");
    if (column_ == 0) Fail("expected a code name, found an empty row");
    if (columns_ == 0) {
        columns_ = column_;
    } else if (column_ < columns_) {
        Fail("expected a code name, found the end of row " + std::to_string(rows_ + 1) +
             " (row 1 has " + std::to_string(columns_) + " cells)");
    }
    ++rows_;
    column_ = 0;
}

std::string TileGridReader::CodeNames() const {
    std::string text;
    text.reserve(codes_.size() * 6);
    for (std::size_t i = 0; i < codes_.size(); ++i) {
        if (i > 0) text += '/';
        const int code = codes_[i];
        text += static_cast<char>('0' + code / 8);
        text += ',';
        text += static_cast<char>('0' + code / 2 % 4);
        text += ',';
        text += static_cast<char>('0' + code % 2);
    }
    return text;
}

void TileGridReader::Finish() {
    if (!declared_) {
        if (column_ > 0) EndRow();
        return;
    }
    const std::size_t tiles =
        static_cast<std::size_t>(columns_) * static_cast<std::size_t>(declaredRows_);
    if (cells_ < tiles)
        Fail("expected a code name, found the end of the code names (" + std::to_string(cells_) +
             " of " + std::to_string(tiles) + ")");
}

}  // namespace tile_code_names
