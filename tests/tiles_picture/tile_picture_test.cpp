#include "app/tiles/tile_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "engine/loop/world.h"
#include "engine/render/camera.h"
#include "game/tiles/tile_template.h"
#include "scenes/tile_scene.h"
#include "tests/tiles/temp_folder.h"

namespace {

using engine::Color;
using engine::Vector3;

constexpr int kSize = 300;

/// Which model colour a pixel shows: the nearest of the template's colours
/// (lighting darkens them a little, which does not change the nearest).
std::string Classify(const tiles_tool::Picture& picture, engine::Vector2 at) {
    const int x = static_cast<int>(at.x);
    const int y = picture.height - 1 - static_cast<int>(at.y);  // picture rows run down
    const std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
    const struct {
        const char* name;
        Color color;
    } palette[] = {
        {"floor", tile_template::kInsideColor},   {"outside", tile_template::kOutsideColor},
        {"exit", tile_template::kExitColor},      {"blue", tile_template::kCarColors[0]},
        {"red", tile_template::kCarColors[1]},    {"purple", tile_template::kCarColors[2]},
        {"orange", tile_template::kCarColors[3]}, {"obstacle", tile_template::kObstacleColor},
        {"lock", tile_template::kLockColor},      {"keyhole", tile_template::kKeyholeColor}};
    const char* best = "?";
    float bestDistance = 1e9f;
    for (const auto& entry : palette) {
        const float dr = p[0] / 255.0f - entry.color.r * 0.9f;
        const float dg = p[1] / 255.0f - entry.color.g * 0.9f;
        const float db = p[2] / 255.0f - entry.color.b * 0.9f;
        const float d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) bestDistance = d, best = entry.name;
    }
    return best;
}

TEST(TilePictureTest, EveryKindOfTileIsToldApartFromAbove) {
    // Far row: outside, exit, obstacle, floor; near row: the four cars, the
    // red one locked.
    const content::TileLevel level{"Level-1", 4, 2,
                                   "1,0,0/4,0,0/3,0,0/0,0,0/2,0,0/2,1,1/2,2,0/2,3,0"};
    const tiles_tool::Picture picture = tiles_tool::DrawTileLevel(level, kSize);
    ASSERT_EQ(picture.width, kSize);
    ASSERT_EQ(picture.rgba.size(), static_cast<std::size_t>(kSize * kSize * 4));

    // Where the picture's camera sees a point of the grid.
    engine::World world;
    world.screen() = {kSize, kSize};
    auto* camera = world.CreateObject("Camera").AddComponent<engine::Camera>();
    scenes::FrameTileGrid(*camera, 4, 2);
    const auto seen = [&](int row, int column, Vector3 offset) {
        const Vector3 centre{-1.5f + static_cast<float>(column), 0, 0.5f - static_cast<float>(row)};
        const Vector3 s = camera->WorldToScreenPoint(centre + offset);
        return engine::Vector2{s.x, s.y};
    };
    const Vector3 corner{0.4f, 0, 0.4f};  // beside a rock
    const Vector3 side{0.42f, 0, 0};      // beside a car
    const Vector3 roof{0, 0.36f, 0.3f};   // a car's roof, clear of the lock
    const Vector3 lock{0.11f, 0.52f, 0};  // the padlock beside its keyhole
    struct Case {
        int row, column;
        Vector3 offset;
        const char* shows;
    };
    const Case cases[] = {
        {0, 0, {}, "outside"},
        {0, 1, {}, "exit"},
        {0, 2, {0, 0.5f, 0}, "obstacle"},
        {0, 2, corner, "floor"},
        {0, 3, {}, "floor"},
        {1, 0, roof, "blue"},
        {1, 1, roof, "red"},
        {1, 1, lock, "lock"},
        {1, 1, {0, 0.53f, 0}, "keyhole"},
        {1, 2, roof, "purple"},
        {1, 2, {0, 0.36f, 0}, "purple"},
        {1, 3, roof, "orange"},
        {1, 3, side, "floor"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Classify(picture, seen(c.row, c.column, c.offset)), c.shows)
            << "row " << c.row << ", column " << c.column;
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
        {bad, 64,
         bad + ": A2: expected a code name, found the end of the code names (2 of 4)\n"},
        {good, 8, "--size must be 16 to 4096 pixels, not 8\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream error;
        EXPECT_EQ(tiles_tool::Render(c.file, folder.Path("other.png"), c.size, error), 1);
        EXPECT_EQ(error.str(), c.message);
        EXPECT_EQ(folder.Read("other.png"), "(missing)");
    }
}

}  // namespace
