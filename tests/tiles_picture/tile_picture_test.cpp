#include "app/tiles/tile_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

using tiles_tool::Picture;
using tiles_tool::PictureLayout;
using tiles_tool::Rgb;
namespace colors = tiles_tool::picture_colors;

Rgb At(const Picture& picture, int x, int y) {
    const std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
    return {p[0], p[1], p[2]};
}

/// Relative luminance of an sRGB colour, as contrast ratios are defined on.
double Luminance(Rgb c) {
    const auto linear = [](std::uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double Contrast(Rgb a, Rgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// How many pixels of `color` lie in the square of `radius` around (x, y).
int CountNear(const Picture& picture, double x, double y, int radius, Rgb color) {
    int count = 0;
    for (int py = static_cast<int>(y) - radius; py <= static_cast<int>(y) + radius; ++py)
        for (int px = static_cast<int>(x) - radius; px <= static_cast<int>(x) + radius; ++px)
            if (px >= 0 && py >= 0 && px < picture.width && py < picture.height &&
                At(picture, px, py) == color)
                ++count;
    return count;
}

/// A level of floor with `cells` (row, column, code name) set.
LevelData Level(int columns, int rows,
                const std::vector<std::tuple<int, int, std::string>>& cells) {
    std::vector<std::string> codes(static_cast<std::size_t>(columns) * rows, "0,0,0");
    for (const auto& [r, c, code] : cells) codes[static_cast<std::size_t>(r) * columns + c] = code;
    std::string text;
    for (const std::string& code : codes) text += (text.empty() ? "" : "/") + code;
    return {columns, rows, text, "Level-1"};
}

TEST(TilePictureTest, LinesAndOutlinesStandOutFromTheFloor) {
    const LevelData level = Level(3, 2, {{1, 0, "2,0,0"}, {1, 2, "3,0,0"}});
    const Picture picture = tiles_tool::DrawTileLevel(level, 512);
    const PictureLayout layout = tiles_tool::LayoutPicture(3, 2, 512);
    const auto x = [&](double column) {
        return static_cast<int>(layout.left + column * layout.tile);
    };
    const auto y = [&](double row) { return static_cast<int>(layout.top + row * layout.tile); };

    const Rgb floor = At(picture, x(0.5), y(0.5));
    EXPECT_EQ(floor, colors::kFloor);
    // The line between the first two floor tiles, the board's edge and the
    // outline of the car (row 2, column A), each read back from the picture.
    const Rgb line = At(picture, static_cast<int>(std::lround(layout.left + layout.tile)), y(0.5));
    const Rgb edge = At(picture, layout.left - 1, y(0.5));
    int carEdge = x(0);
    while (At(picture, carEdge, y(1.5)) == floor) ++carEdge;
    const Rgb outline = At(picture, carEdge, y(1.5));
    EXPECT_EQ(At(picture, carEdge + 2, y(1.5)), colors::kCars[0]) << "the car inside its outline";
    for (const Rgb drawn : {line, edge, outline}) {
        EXPECT_NE(drawn, floor);
        EXPECT_GE(Contrast(drawn, floor), 3.0)
            << int(drawn.r) << "," << int(drawn.g) << "," << int(drawn.b);
    }
}

TEST(TilePictureTest, LocksAndExitsShowAtEverySize) {
    struct Case {
        int side, size;
    };
    for (const Case c :
         {Case{8, 512}, Case{100, 512}, Case{100, 64}, Case{1000, 512}, Case{1000, 4096}}) {
        SCOPED_TRACE(std::to_string(c.side) + " x " + std::to_string(c.side) + " at " +
                     std::to_string(c.size) + " pixels");
        const int lockRow = c.side / 2, lockColumn = c.side / 3;
        const int exitRow = c.side - 2, exitColumn = c.side - 3;
        const Picture picture = tiles_tool::DrawTileLevel(
            Level(c.side, c.side, {{lockRow, lockColumn, "2,3,1"}, {exitRow, exitColumn, "4,0,0"}}),
            c.size);
        const PictureLayout layout = tiles_tool::LayoutPicture(c.side, c.side, c.size);
        const auto centre = [&](int row, int column) {
            return std::pair{layout.left + (column + 0.5) * layout.tile,
                             layout.top + (row + 0.5) * layout.tile};
        };
        const int radius = static_cast<int>(layout.tile / 2) + layout.markSize;
        const auto [lx, ly] = centre(lockRow, lockColumn);
        const auto [ex, ey] = centre(exitRow, exitColumn);
        EXPECT_GE(CountNear(picture, lx, ly, radius, colors::kLock), 4);
        EXPECT_GE(CountNear(picture, ex, ey, radius, colors::kExit), 4);
    }
}

TEST(TilePictureTest, CarsCarryTheirColoursLetter) {
    // One car of each colour; the letters differ where the colours do, on
    // large tiles and on tiles of eight pixels.
    for (const int columns : {4, 60}) {
        SCOPED_TRACE(std::to_string(columns) + " columns");
        const Picture picture = tiles_tool::DrawTileLevel(
            Level(columns, 1, {{0, 0, "2,0,0"}, {0, 1, "2,1,0"}, {0, 2, "2,2,0"}, {0, 3, "2,3,0"}}),
            512);
        const PictureLayout layout = tiles_tool::LayoutPicture(columns, 1, 512);
        std::vector<std::string> shapes;
        for (int c = 0; c < 4; ++c) {
            // The letter's pixels within the car, as a pattern.
            const Rgb letter = c == 3 ? colors::kInk : Rgb{255, 255, 255};
            const int x0 = static_cast<int>(layout.left + (c + 0.2) * layout.tile);
            const int y0 = static_cast<int>(layout.top + 0.2 * layout.tile);
            const int span = static_cast<int>(0.6 * layout.tile) + 1;
            std::string shape;
            int count = 0;
            for (int y = y0; y < y0 + span; ++y)
                for (int x = x0; x < x0 + span; ++x) {
                    const bool on = At(picture, x, y) == letter;
                    shape += on ? '#' : '.';
                    count += on;
                }
            EXPECT_GT(count, columns > 4 ? 5 : 20) << "car " << c << " has a letter";
            shapes.push_back(shape);
        }
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b) EXPECT_NE(shapes[a], shapes[b]) << a << " and " << b;
    }
}

TEST(TilePictureTest, RulerAndLegendAreDrawn) {
    const Picture picture = tiles_tool::DrawTileLevel(Level(30, 30, {}), 512);
    const PictureLayout layout = tiles_tool::LayoutPicture(30, 30, 512);
    // Ink just above column A, just left of row 1 (the glyphs are 7 pixels
    // high at this size), and in the legend strip.
    EXPECT_GT(CountNear(picture, layout.left + layout.tile / 2, layout.top - 6, 3, colors::kInk),
              3);
    EXPECT_GT(CountNear(picture, layout.left - 5, layout.top + layout.tile / 2, 3, colors::kInk),
              3);
    int legendInk = 0;
    for (int y = layout.legendTop; y < 512; ++y)
        for (int x = 0; x < 512; ++x) legendInk += At(picture, x, y) == colors::kInk;
    EXPECT_GT(legendInk, 100);
}

TEST(TilePictureTest, RenderWritesAPngOrNothing) {
    testing_support::TempFolder folder;
    const std::string good = folder.Write(
        "Level-1.json",
        R"({"HorizontalTileCount": 2, "VerticalTileCount": 1, "LevelCodeNames": "2,3,1/4,0,0"})");
    std::ostringstream err;
    ASSERT_EQ(tiles_tool::Render(good, folder.Path("level.png"), 64, err), 0) << err.str();
    EXPECT_EQ(folder.Read("level.png").substr(1, 3), "PNG");
    EXPECT_EQ(folder.Entries(), 2u) << "no scratch file is left";

    const std::string bad = folder.Write(
        "Level-2.json",
        R"({"HorizontalTileCount": 2, "VerticalTileCount": 2, "LevelCodeNames": "2,3,1/4,0,0"})");
    struct Case {
        std::string file;
        int size;
        std::string message;
    };
    const Case cases[] = {
        {bad, 64, bad + ": A2: expected a code name, found the end of the code names (2 of 4)\n"},
        {good, 8, "--size must be 64 to 4096 pixels, not 8\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream error;
        EXPECT_EQ(tiles_tool::Render(c.file, folder.Path("other.png"), c.size, error), 1);
        EXPECT_EQ(error.str(), c.message);
        EXPECT_EQ(folder.Read("other.png"), "(missing)");
    }
}

}  // namespace
