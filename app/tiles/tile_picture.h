#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "content/tile_levels.h"

// Pictures of tile levels from above, drawn offscreen through the tile scene
// and the window's painter (SDL's software renderer on a surface, so no
// display is needed).

namespace tiles_tool {

/// Picture sides the tool accepts, in pixels.
inline constexpr int kMinPictureSize = 16;
inline constexpr int kMaxPictureSize = 4096;
inline constexpr int kDefaultPictureSize = 512;

/// A picture as rows of RGBA bytes, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

/// `level` in a tile scene of `size` x `size` pixels, seen from straight
/// above with the far row at the top. Throws std::runtime_error when the
/// size is outside kMinPictureSize..kMaxPictureSize, the grid cannot be
/// built, or SDL cannot draw.
Picture DrawTileLevel(const content::TileLevel& level, int size);

/// Writes `picture` as a PNG file, atomically. Throws std::runtime_error.
void SavePng(const Picture& picture, const std::string& file);

/// `render FILE --png OUT --size PX`: returns 0, or prints the error to
/// `err` and returns 1 (and writes nothing).
int Render(const std::string& file, const std::string& png, int size, std::ostream& err);

}  // namespace tiles_tool
