#include "game/tiles/tiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/tiles/tile_template.h"
#include "tests/support/fixture_world.h"
#include "tests/tiles/tile_test_support.h"

namespace {

using Shown = std::vector<std::string>;

class TilesTest : public ::testing::Test {
  protected:
    Tiles& NewTile() {
        return *w.world.Instantiate(tile_template::TileTemplate()).GetComponent<Tiles>();
    }
    testing_support::FixtureWorld w;
};

TEST_F(TilesTest, CodeNameShowsItsModelsOnly) {
    struct Case {
        const char* codeName;
        Shown shown;
    };
    const Case cases[] = {
        {"0,0,0", {"Inside"}},
        {"1,0,0", {"Outside"}},
        {"4,0,0", {"Exit"}},
        {"2,0,0", {"Inside", "Cars", "Car Blue"}},
        {"2,3,1", {"Inside", "Cars", "Car Orange", "Lock"}},
        {"3,0,0", {"Inside", "Obstacles"}},
        {"3,0,1", {"Inside", "Obstacles"}},  // only cars show the lock
        {"9,0,0", {}},                       // an unknown type shows nothing
    };
    for (const Case& c : cases) {
        Tiles& tile = NewTile();
        // Walls that were showing are hidden by every code name.
        for (const auto& wall : tile.Walls->children()) wall->SetActive(true);
        tile.SetTileByCodeName(c.codeName);
        EXPECT_EQ(tile_test::Shown(tile), c.shown) << c.codeName;
        EXPECT_TRUE(tile.Walls->activeSelf()) << "the walls container itself is left alone";
    }
}

TEST_F(TilesTest, OutsideAndBackToCarShowsExactlyOneCar) {
    Tiles& tile = NewTile();
    tile.SetTileByCodeName("2,1,1");
    tile.SetTileByCodeName("1,0,0");
    EXPECT_EQ(tile_test::Shown(tile), Shown({"Outside"}));
    tile.SetTileByCodeName("2,2,0");
    EXPECT_EQ(tile_test::Shown(tile), Shown({"Inside", "Cars", "Car Purple"}));
}

TEST_F(TilesTest, CodeNameReadsBack) {
    struct Case {
        const char* read;
        const char* written;
    };
    const Case cases[] = {
        {"4,1,1", "4,1,1"}, {"0,0,0", "0,0,0"}, {"02,3,1", "2,3,1"}, {"2,2,5", "2,2,1"}};
    for (const Case& c : cases) {
        Tiles& tile = NewTile();
        tile.SetTileByCodeName(c.read);
        EXPECT_EQ(tile.CreateCodeName(), c.written) << c.read;
    }
}

TEST_F(TilesTest, FaultsThrowAndNameTheProblem) {
    struct Case {
        const char* codeName;
        const char* message;
        Shown shownAfter;
    };
    const Case cases[] = {
        {"2,1", "expected a code name type,colour,locked, found \"2,1\"", {"Inside"}},
        {"", "expected a code name type,colour,locked, found \"\"", {"Inside"}},
        {"2,x,0", "expected a code name type,colour,locked, found \"2,x,0\"", {"Inside"}},
        {"2,1,99999999999",
         "expected a code name type,colour,locked, found \"2,1,99999999999\"",
         {"Inside"}},
        // The same shape as a level file's: no blanks, signs or extra parts.
        {" 2,3,1", "expected a code name type,colour,locked, found \" 2,3,1\"", {"Inside"}},
        {"2,+3,1", "expected a code name type,colour,locked, found \"2,+3,1\"", {"Inside"}},
        {"2,3,1,9", "expected a code name type,colour,locked, found \"2,3,1,9\"", {"Inside"}},
        // A colour without a car model: the tile is left cleared.
        {"2,4,0", "car colour 4 has no car model (there are 4)", {}},
        {"2,-1,0", "expected a code name type,colour,locked, found \"2,-1,0\"", {"Inside"}},
    };
    for (const Case& c : cases) {
        Tiles& tile = NewTile();
        try {
            tile.SetTileByCodeName(c.codeName);
            ADD_FAILURE() << c.codeName << " was accepted";
        } catch (const TileLevelError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(tile_test::Shown(tile), c.shownAfter) << c.codeName;
    }
}

}  // namespace
