#include "app/tiles/tile_picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "app/tiles/tiles_tool.h"
#include "engine/platform/file_write.h"
#include "game/tiles/tile_code_names.h"
#include "game/tiles/tile_level_files.h"

namespace tiles_tool {
namespace {

namespace colors = picture_colors;

/// 5 x 7 capitals and digits, one byte a row (bit 4 is the left column).
struct Glyph {
    char c;
    std::uint8_t rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}},
    {'C', {14, 17, 16, 16, 16, 17, 14}}, {'D', {28, 18, 17, 17, 17, 18, 28}},
    {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}},
    {'I', {14, 4, 4, 4, 4, 4, 14}},      {'J', {7, 2, 2, 2, 2, 18, 12}},
    {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}},
    {'O', {14, 17, 17, 17, 17, 17, 14}}, {'P', {30, 17, 17, 30, 16, 16, 16}},
    {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},
    {'U', {17, 17, 17, 17, 17, 17, 14}}, {'V', {17, 17, 17, 17, 17, 10, 4}},
    {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 17, 10, 4, 4, 4}},    {'Z', {31, 1, 2, 4, 8, 16, 31}},
    {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},
    {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {31, 2, 4, 2, 1, 17, 14}},
    {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},
    {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},
    {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
};

/// 3 x 5 car letters for cars too small for the 5 x 7 ones (bit 2 is the
/// left column), in CarColors order: B, R, P, O.
constexpr std::uint8_t kSmallCarLetters[4][5] = {
    {6, 5, 6, 5, 6}, {6, 5, 6, 5, 5}, {6, 5, 6, 4, 4}, {2, 5, 5, 5, 2}};

const Glyph* GlyphOf(char c) {
    for (const Glyph& g : kGlyphs)
        if (g.c == c) return &g;
    return nullptr;  // drawn as a space
}

/// Font scale for a picture side: 1 up to 767 pixels, then 2.
int FontScale(int size) {
    return size >= 768 ? 2 : 1;
}

int TextWidth(std::string_view text, int scale) {
    return text.empty() ? 0 : static_cast<int>(text.size()) * 6 * scale - scale;
}

class Canvas {
  public:
    explicit Canvas(Picture& picture) : p_(picture) {}

    void Set(int x, int y, Rgb color) {
        if (x < 0 || y < 0 || x >= p_.width || y >= p_.height) return;
        std::uint8_t* px = &p_.rgba[(static_cast<std::size_t>(y) * p_.width + x) * 4];
        px[0] = color.r;
        px[1] = color.g;
        px[2] = color.b;
        px[3] = 255;
    }
    /// [x0, x1) x [y0, y1), clipped.
    void Fill(int x0, int y0, int x1, int y1, Rgb color) {
        x0 = std::max(x0, 0), y0 = std::max(y0, 0);
        x1 = std::min(x1, p_.width), y1 = std::min(y1, p_.height);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Set(x, y, color);
    }
    /// A one-pixel border just inside [x0, x1) x [y0, y1).
    void Frame(int x0, int y0, int x1, int y1, Rgb color) {
        Fill(x0, y0, x1, y0 + 1, color);
        Fill(x0, y1 - 1, x1, y1, color);
        Fill(x0, y0, x0 + 1, y1, color);
        Fill(x1 - 1, y0, x1, y1, color);
    }
    void Text(int x, int y, std::string_view text, int scale, Rgb color) {
        for (const char c : text) {
            if (const Glyph* g = GlyphOf(c))
                for (int row = 0; row < 7; ++row)
                    for (int col = 0; col < 5; ++col)
                        if (g->rows[row] & (16 >> col))
                            Fill(x + col * scale, y + row * scale, x + (col + 1) * scale,
                                 y + (row + 1) * scale, color);
            x += 6 * scale;
        }
    }

  private:
    Picture& p_;
};

/// The base colour a tile shows when it is too small for its details.
Rgb BaseColor(const tile_code_names::TileCode& code) {
    switch (code.tileType) {
        case 1:
            return colors::kOutside;
        case 2:
            return colors::kCars[code.carColor];
        case 3:
            return colors::kObstacle;
        case 4:
            return colors::kExit;
        default:
            return colors::kFloor;
    }
}

/// A car's letter in white or black, whichever stands out on its colour.
Rgb LetterColor(int carColor) {
    return carColor == 3 ? colors::kInk : Rgb{255, 255, 255};
}

struct TileBox {
    int x0, y0, x1, y1;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    int cx() const { return (x0 + x1) / 2; }
    int cy() const { return (y0 + y1) / 2; }
};

TileBox BoxOf(const PictureLayout& layout, int row, int column) {
    const auto at = [&](int origin, int index) {
        return origin + static_cast<int>(std::lround(index * layout.tile));
    };
    return {at(layout.left, column), at(layout.top, row), at(layout.left, column + 1),
            at(layout.top, row + 1)};
}

/// A tile with room for its details: the floor or board beneath, a car
/// with its letter, a rock as a diamond, an exit with a door frame.
void DrawTile(Canvas& canvas, const TileBox& box, const tile_code_names::TileCode& code,
              bool lockInCorner) {
    const int side = std::min(box.width(), box.height());
    const bool outlined = side >= 6;
    switch (code.tileType) {
        case 1:
            canvas.Fill(box.x0, box.y0, box.x1, box.y1, colors::kOutside);
            return;
        case 4:
            canvas.Fill(box.x0, box.y0, box.x1, box.y1, colors::kExit);
            if (outlined) {
                const int inset = std::max(1, side / 5);
                canvas.Frame(box.x0 + inset, box.y0 + inset, box.x1 - inset, box.y1 - inset,
                             colors::kInk);
            }
            return;
        default:
            canvas.Fill(box.x0, box.y0, box.x1, box.y1, colors::kFloor);
            break;
    }
    if (code.tileType == 2) {
        // A small car fills its tile, leaving room for its small letter.
        const int inset = side >= 10 ? std::max(1, static_cast<int>(std::lround(side * 0.12))) : 0;
        const TileBox car{box.x0 + inset, box.y0 + inset, box.x1 - inset, box.y1 - inset};
        canvas.Fill(car.x0, car.y0, car.x1, car.y1, colors::kCars[code.carColor]);
        if (outlined) canvas.Frame(car.x0, car.y0, car.x1, car.y1, colors::kInk);
        // The letter, as large as fits; beside the lock when the lock sits
        // in the corner.
        const bool beside = code.locked && lockInCorner;
        const int room = beside ? 6 : 8;  // tenths of the car
        const int scale = std::min(car.width() * room / 10 / 5, car.height() * room / 10 / 7);
        if (scale >= 1) {
            const char letter[2] = {colors::kCarLetters[code.carColor], 0};
            if (beside)
                canvas.Text(car.x0 + 2, car.y1 - 2 - 7 * scale, letter, scale,
                            LetterColor(code.carColor));
            else
                canvas.Text(car.cx() - (5 * scale) / 2, car.cy() - (7 * scale) / 2, letter, scale,
                            LetterColor(code.carColor));
        } else if (car.width() >= 5 && car.height() >= 7 && !(code.locked && !lockInCorner)) {
            // Too small for the letter: its 3 x 5 form, so the colour is never
            // the only tell.
            const int x0 = car.cx() - 1, y0 = car.cy() - 2;
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (kSmallCarLetters[code.carColor][row] & (4 >> col))
                        canvas.Set(x0 + col, y0 + row, LetterColor(code.carColor));
        }
    } else if (code.tileType == 3) {
        const double r = side * 0.42;
        const double cx = (box.x0 + box.x1) / 2.0, cy = (box.y0 + box.y1) / 2.0;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) {
                const double d = std::abs(x + 0.5 - cx) + std::abs(y + 0.5 - cy);
                if (d <= r)
                    canvas.Set(x, y, outlined && d > r - 1.5 ? colors::kInk : colors::kObstacle);
            }
    }
}

/// A lock: a gold square, in a dark frame unless the marks crowd too much
/// for frames (tiles under 3 pixels), with a keyhole when there is room;
/// centred on (cx, cy), `side` pixels wide (at least 4).
void DrawLock(Canvas& canvas, int cx, int cy, int side, bool framed = true) {
    const int x0 = cx - side / 2, y0 = cy - side / 2;
    canvas.Fill(x0, y0, x0 + side, y0 + side, colors::kLock);
    if (framed) canvas.Frame(x0, y0, x0 + side, y0 + side, colors::kInk);
    if (side >= 7) {
        const int hole = std::max(1, side / 6);
        canvas.Fill(cx - hole / 2, cy - hole, cx - hole / 2 + hole, cy + hole, colors::kInk);
    }
}

/// An exit too small to draw as a tile: a green square, framed as a lock is.
void DrawExitMark(Canvas& canvas, int cx, int cy, int side, bool framed) {
    const int x0 = cx - side / 2, y0 = cy - side / 2;
    canvas.Fill(x0, y0, x0 + side, y0 + side, colors::kExit);
    if (framed) canvas.Frame(x0, y0, x0 + side, y0 + side, colors::kInk);
}

/// Labels along one edge: the first and then every `step`-th (1, 5, 10, 15
/// or A, E, J, O ...), the step the smallest of 1, 2, 5, 10, 20, 50 ... whose
/// labels do not run into each other. `span` is the largest label's extent
/// along the edge; `draw(i, centre)` draws label i centred there.
template <class Draw>
void Ruler(int count, double spacing, int span, const Draw& draw) {
    static constexpr int kSteps[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
    int step = kSteps[std::size(kSteps) - 1];
    for (const int candidate : kSteps)
        if (candidate * spacing >= span + 2) {
            step = candidate;
            break;
        }
    int lastEnd = -1000000;
    for (int i = 0; i < count; ++i) {
        if (i != 0 && (i + 1) % step != 0) continue;
        const int centre = static_cast<int>(std::lround((i + 0.5) * spacing));
        if (centre - span / 2 <= lastEnd + 1) continue;
        draw(i, centre);
        lastEnd = centre - span / 2 + span;
    }
}

void DrawLegend(Canvas& canvas, int top, int size, int scale) {
    const int swatch = 7 * scale;
    int x = 3 * scale;
    const int y = top + 3 * scale;
    // Entries left to right, as many as the picture's width holds.
    const auto entry = [&](const char* label, int swatchWidth, const auto& drawSwatch) {
        const int width = swatchWidth + 2 * scale + TextWidth(label, scale) + 5 * scale;
        if (x + width > size) return;
        drawSwatch(x);
        canvas.Text(x + swatchWidth + 2 * scale, y, label, scale, colors::kInk);
        x += width;
    };
    const auto plain = [&](Rgb color) {
        return [&canvas, color, swatch, y](int sx) {
            canvas.Fill(sx, y, sx + swatch, y + swatch, color);
            canvas.Frame(sx, y, sx + swatch, y + swatch, colors::kInk);
        };
    };
    entry("FLOOR", swatch, plain(colors::kFloor));
    entry("OFF", swatch, plain(colors::kOutside));
    entry("EXIT", swatch, plain(colors::kExit));
    entry("ROCK", swatch, plain(colors::kObstacle));
    entry("CARS", 4 * swatch + 3 * scale, [&](int sx) {
        for (int i = 0; i < 4; ++i) {
            const int cx = sx + i * (swatch + scale);
            canvas.Fill(cx, y, cx + swatch, y + swatch, colors::kCars[i]);
            const char letter[2] = {colors::kCarLetters[i], 0};
            canvas.Text(cx + scale, y, letter, scale, LetterColor(i));
        }
    });
    entry("LOCK", swatch,
          [&](int sx) { DrawLock(canvas, sx + swatch / 2, y + swatch / 2, swatch); });
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

[[noreturn]] void SdlFailed(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

// An SDL stream that only appends what is written to a text, for encoding a
// picture in memory.
std::string& TextOf(SDL_RWops* stream) {
    return *static_cast<std::string*>(stream->hidden.unknown.data1);
}
Sint64 SDLCALL StreamSize(SDL_RWops* stream) {
    return static_cast<Sint64>(TextOf(stream).size());
}
Sint64 SDLCALL StreamSeek(SDL_RWops* stream, Sint64 offset, int whence) {
    // Where the stream stands (its end) may be asked; it cannot move.
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return StreamSize(stream);
    return SDL_SetError("the picture stream only appends");
}
size_t SDLCALL StreamRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
size_t SDLCALL StreamWrite(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    TextOf(stream).append(static_cast<const char*>(data), size * count);
    return count;
}
int SDLCALL StreamClose(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}
SDL_RWops* AppendingStream(std::string& into) {
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) return nullptr;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &into;
    stream->size = StreamSize;
    stream->seek = StreamSeek;
    stream->read = StreamRead;
    stream->write = StreamWrite;
    stream->close = StreamClose;
    return stream;
}

}  // namespace

PictureLayout LayoutPicture(int columns, int rows, int size) {
    const int scale = FontScale(size);
    const int rowDigits = static_cast<int>(std::to_string(std::max(rows, 1)).size());
    PictureLayout layout;
    layout.left = rowDigits * 6 * scale + 3 * scale;
    layout.top = 7 * scale + 4 * scale;
    layout.legendTop = size - (7 * scale + 6 * scale);
    const double width = size - layout.left - 2;
    const double height = layout.legendTop - layout.top - 2;
    layout.tile = std::max(0.0, std::min(width / std::max(columns, 1), height / std::max(rows, 1)));
    // A grid narrower or shorter than the room is centred in it.
    layout.left += static_cast<int>((width - layout.tile * columns) / 2);
    layout.top += static_cast<int>((height - layout.tile * rows) / 2);
    layout.markSize = std::max(4, static_cast<int>(std::lround(layout.tile * 0.4)));
    return layout;
}

namespace {

/// The checked level's code names, row by row; throws for a level that did
/// not pass the checks (the picture draws only what `check` accepts).
std::vector<tile_code_names::TileCode> CheckedCodes(const LevelData& level) {
    const int columns = level.HorizontalTileCount, rows = level.VerticalTileCount;
    std::vector<tile_code_names::TileCode> codes;
    codes.reserve(static_cast<std::size_t>(columns) * rows);
    const std::string_view text = level.LevelCodeNames;
    for (std::size_t from = 0;;) {
        const std::size_t slash = text.find('/', from);
        const auto code = tile_code_names::ReadCodeName(text.substr(from, slash - from));
        if (!code || !tile_code_names::CodeNameFault(text.substr(from, slash - from)).empty())
            throw std::runtime_error(level.name + ": not a checked level");
        codes.push_back(*code);
        if (slash == std::string_view::npos) break;
        from = slash + 1;
    }
    if (codes.size() != static_cast<std::size_t>(columns) * rows)
        throw std::runtime_error(level.name + ": not a checked level");
    return codes;
}

/// The grid of one level as it is laid out in a picture.
struct BoardGrid {
    const std::vector<tile_code_names::TileCode>& codes;
    int columns, rows;
    const PictureLayout& layout;
    TileBox board;

    const tile_code_names::TileCode& At(int r, int c) const {
        return codes[static_cast<std::size_t>(r) * columns + c];
    }
};

void DrawTiles(Canvas& canvas, const BoardGrid& grid) {
    const PictureLayout& layout = grid.layout;
    const TileBox& board = grid.board;
    if (layout.tile >= 3) {
        const bool bigTiles = layout.tile >= 16;
        for (int r = 0; r < grid.rows; ++r)
            for (int c = 0; c < grid.columns; ++c)
                DrawTile(canvas, BoxOf(layout, r, c), grid.At(r, c), bigTiles);
        // Lines between tiles, where they leave the tiles room.
        if (layout.tile >= 5) {
            for (int c = 1; c < grid.columns; ++c) {
                const int x = BoxOf(layout, 0, c).x0;
                canvas.Fill(x, board.y0, x + 1, board.y1, colors::kGridLine);
            }
            for (int r = 1; r < grid.rows; ++r) {
                const int y = BoxOf(layout, r, 0).y0;
                canvas.Fill(board.x0, y, board.x1, y + 1, colors::kGridLine);
            }
        }
        return;
    }
    // Tiles of a few pixels or less: each pixel shows the tile under its centre.
    for (int y = board.y0; y < board.y1; ++y) {
        const int r =
            std::min(grid.rows - 1, static_cast<int>((y + 0.5 - layout.top) / layout.tile));
        for (int x = board.x0; x < board.x1; ++x) {
            const int c =
                std::min(grid.columns - 1, static_cast<int>((x + 0.5 - layout.left) / layout.tile));
            canvas.Set(x, y, BaseColor(grid.At(r, c)));
        }
    }
}

/// Exits and locks on top of everything, at least markSize pixels, so no grid
/// is too large to show them.
void DrawMarks(Canvas& canvas, const BoardGrid& grid) {
    const PictureLayout& layout = grid.layout;
    const bool bigTiles = layout.tile >= 16;
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c) {
            const tile_code_names::TileCode& code = grid.At(r, c);
            const TileBox box = BoxOf(layout, r, c);
            if (code.tileType == 4 && layout.tile < 6)
                DrawExitMark(canvas, box.cx(), box.cy(), layout.markSize, layout.tile >= 3);
            if (code.tileType != 2 || !code.locked) continue;
            // On a large car the lock sits in its top right corner, clear of
            // the letter; on a small one it covers the middle.
            if (bigTiles) {
                const int side = static_cast<int>(std::lround(layout.tile * 0.3));
                const int inset = std::max(1, static_cast<int>(std::lround(box.width() * 0.12)));
                DrawLock(canvas, box.x1 - inset - 1 - (side + 1) / 2, box.y0 + inset + 1 + side / 2,
                         side);
            } else {
                DrawLock(canvas, box.cx(), box.cy(), layout.markSize, layout.tile >= 3);
            }
        }
}

/// The ruler: the names the error messages give, A B C ... and 1 2 3 ...
void DrawRulers(Canvas& canvas, const BoardGrid& grid, int scale) {
    const PictureLayout& layout = grid.layout;
    const int glyphHeight = 7 * scale;
    Ruler(grid.columns, layout.tile,
          TextWidth(tile_code_names::ColumnName(grid.columns - 1), scale) + 2 * scale,
          [&](int c, int centre) {
              const std::string name = tile_code_names::ColumnName(c);
              canvas.Text(layout.left + centre - TextWidth(name, scale) / 2, layout.top - 9 * scale,
                          name, scale, colors::kInk);
          });
    Ruler(grid.rows, layout.tile, glyphHeight + scale, [&](int r, int centre) {
        const std::string name = std::to_string(r + 1);
        canvas.Text(layout.left - 2 * scale - TextWidth(name, scale),
                    layout.top + centre - glyphHeight / 2, name, scale, colors::kInk);
    });
}

}  // namespace

Picture DrawTileLevel(const LevelData& level, int size) {
    if (size < kMinPictureSize || size > kMaxPictureSize)
        throw std::runtime_error("--size must be " + std::to_string(kMinPictureSize) + " to " +
                                 std::to_string(kMaxPictureSize) + " pixels, not " +
                                 std::to_string(size));
    const std::vector<tile_code_names::TileCode> codes = CheckedCodes(level);
    const int columns = level.HorizontalTileCount, rows = level.VerticalTileCount;
    const PictureLayout layout = LayoutPicture(columns, rows, size);
    const BoardGrid grid{codes, columns, rows, layout,
                         TileBox{layout.left, layout.top,
                                 layout.left + static_cast<int>(std::lround(columns * layout.tile)),
                                 layout.top + static_cast<int>(std::lround(rows * layout.tile))}};

    Picture picture{size, size,
                    std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
    Canvas canvas(picture);
    canvas.Fill(0, 0, size, size, colors::kBackground);
    DrawTiles(canvas, grid);
    DrawMarks(canvas, grid);
    // The board's edge, just outside the tiles.
    canvas.Frame(grid.board.x0 - 1, grid.board.y0 - 1, grid.board.x1 + 1, grid.board.y1 + 1,
                 colors::kInk);
    const int scale = FontScale(size);
    DrawRulers(canvas, grid, scale);
    DrawLegend(canvas, layout.legendTop, size, scale);
    return picture;
}

void SavePng(const Picture& picture, const std::string& file) {
    Surface surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(picture.rgba.data()), picture.width, picture.height, 32,
        picture.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) SdlFailed(file + ": cannot make a picture");

    // Encoded in memory, then put in place as any file is replaced, so the
    // picture appears whole or not at all.
    std::string png;
    SDL_RWops* stream = AppendingStream(png);
    if (!stream) SdlFailed(file + ": cannot make a picture");
    if (IMG_SavePNG_RW(surface.get(), stream, /*freedst=*/1) != 0)
        SdlFailed(file + ": cannot make a picture");
    engine::ReplaceFile(file, png);
}

int Render(const std::string& file, const std::string& png, int size, std::ostream& err) {
    try {
        SavePng(DrawTileLevel(tile_level_files::ReadLevelFile(file), size), png);
        return 0;
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
}

}  // namespace tiles_tool
