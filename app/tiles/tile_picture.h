#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "game/tiles/level_data.h"

// Pictures of tile levels from above, for a level designer: the grid with a
// ruler of column letters and row numbers (the names the error messages
// use), each car marked by its colour's letter, locks and exits marked at
// every grid size (the mark scales down to a few pixels, never away), and a
// legend strip at the bottom. Drawn in memory by our own code; only the PNG
// file goes through SDL_image.

namespace tiles_tool {

/// Picture sides the tool accepts, in pixels.
inline constexpr int kMinPictureSize = 64;
inline constexpr int kMaxPictureSize = 4096;
inline constexpr int kDefaultPictureSize = 512;

/// A picture as rows of RGBA bytes, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

/// The colours a picture is drawn in.
namespace picture_colors {
inline constexpr Rgb kBackground{244, 245, 247};
/// Text, outlines of cars, rocks, exits and locks, the board's edge.
inline constexpr Rgb kInk{30, 34, 40};
/// Lines between tiles (at least 3:1 against the floor).
inline constexpr Rgb kGridLine{88, 94, 104};
inline constexpr Rgb kFloor{204, 209, 217};
inline constexpr Rgb kOutside{36, 38, 48};
inline constexpr Rgb kExit{46, 199, 89};
inline constexpr Rgb kObstacle{97, 97, 107};
inline constexpr Rgb kLock{250, 214, 56};
inline constexpr Rgb kCars[4] = {{41, 107, 242}, {230, 41, 46}, {158, 71, 224}, {255, 148, 20}};
/// The letter on each car: Blue, Red, Purple, Orange.
inline constexpr char kCarLetters[4] = {'B', 'R', 'P', 'O'};
}  // namespace picture_colors

/// Where the grid of a `columns` x `rows` level lies in a picture of `size`
/// pixels: tile (r, c) covers x from left + c * tile to left + (c + 1) *
/// tile, and y likewise from top; the legend strip starts at legendTop.
struct PictureLayout {
    int left = 0;
    int top = 0;
    double tile = 0;
    int legendTop = 0;
    /// The smallest side of a lock or exit mark, in pixels.
    int markSize = 0;
};
PictureLayout LayoutPicture(int columns, int rows, int size);

/// `level` drawn from above in a square picture of `size` pixels, the far
/// row at the top. Throws std::runtime_error when the size is outside
/// kMinPictureSize..kMaxPictureSize.
Picture DrawTileLevel(const LevelData& level, int size);

/// Writes `picture` as a PNG file, atomically. Throws std::runtime_error.
void SavePng(const Picture& picture, const std::string& file);

/// `render FILE --png OUT --size PX`: returns 0, or prints the error to
/// `err` and returns 1 (and writes nothing).
int Render(const std::string& file, const std::string& png, int size, std::ostream& err);

}  // namespace tiles_tool
