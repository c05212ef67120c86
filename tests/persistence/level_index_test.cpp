/*
 * Checks how a level number, which counts from 1 and may exceed the list, becomes an index into
 * the list of levels. Retry repeats only the part of the list from repeatFrom on, while a manual
 * load cycles over the whole list. No level templates are registered here, because only the index
 * and the log matter.
 */
#include <gtest/gtest.h>

#include "level_test_support.h"

namespace {

using level_test::LevelScene;
using level_test::SceneOptions;

std::vector<std::string> Names(int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(std::to_string(i));
    return names;
}

struct CycleCase {
    int count;       // N, the length of the level list
    int repeatFrom;  // R
    int levelNumber;
    int expectedIndex;
};

// Retry places the current number again through the repeat-range mapping.
TEST(LevelIndexTest, LevelNumbersMapIntoTheRepeatRange) {
    std::vector<CycleCase> cases;
    // With N = 10 and R = 3 the first pass gives n - 1. After it the seven indices 3 to 9 repeat:
    // 11 gives 3, 17 gives 9, and 18 gives 18 - 15 = 3 again.
    for (int n = 1; n <= 10; ++n) cases.push_back({10, 3, n, n - 1});
    for (int n = 11; n <= 17; ++n) cases.push_back({10, 3, n, n - 8});
    for (int n = 18; n <= 24; ++n) cases.push_back({10, 3, n, n - 15});
    // With R = 0 the whole list repeats: 35 gives 34 % 10 = 4.
    for (int n : {1, 10, 11, 20, 21, 35}) cases.push_back({10, 0, n, (n - 1) % 10});
    const CycleCase more[] = {
        {5, 2, 5, 4}, {5, 2, 6, 2},  {5, 2, 7, 3}, {5, 2, 8, 4}, {5, 2, 9, 2},
        {5, 0, 6, 0}, {5, 0, 12, 1}, {1, 0, 1, 0}, {1, 0, 9, 0},
    };
    cases.insert(cases.end(), std::begin(more), std::end(more));

    for (const CycleCase& c : cases) {
        LevelScene scene(SceneOptions{.levels = Names(c.count), .repeatFrom = c.repeatFrom});
        scene.Start();
        // Start has already placed a level from its own number, so the case's number is written
        // afterwards and takes effect through the retry.
        scene.levels()._levelNumber = c.levelNumber;
        scene.levels().RetryLevel();
        EXPECT_EQ(scene.levels().GetLevelIndex(), c.expectedIndex)
            << "N=" << c.count << " R=" << c.repeatFrom << " level " << c.levelNumber;
    }
}

TEST(LevelIndexTest, ManualLoadUsesThePlainCycleOverTheWholeList) {
    LevelScene scene(SceneOptions{.levels = Names(5), .repeatFrom = 2});
    scene.Start();
    // The plain cycle gives (7 - 1) % 5 = 1; the repeat range gives 2 + (7 - 6) % 3 = 3.
    scene.levels().LoadLevelManually(7);
    EXPECT_EQ(scene.levels().GetLevelIndex(), 1);
    EXPECT_EQ(scene.levels()._levelNumber, 7);
    scene.levels().RetryLevel();  // the same number through the repeat range
    EXPECT_EQ(scene.levels().GetLevelIndex(), 3);
}

// Broken level lists are content errors: logged, never a division by zero.
TEST(LevelIndexTest, UnusableLevelListsAreLoggedInsteadOfCrashing) {
    {
        LevelScene scene(SceneOptions{.levels = {}});
        scene.Start();
        EXPECT_EQ(scene.levels().GetLevelIndex(), 0);
        EXPECT_TRUE(scene.w.log.Contains("no level resource paths"));
        EXPECT_EQ(scene.PlacedLevel(), "");
    }
    {
        LevelScene scene(SceneOptions{.levels = Names(3), .repeatFrom = 3});
        scene.Start();
        // With R equal to the list's length the range holds 3 - 3 = 0 entries, so no remainder can
        // be taken over it. The fallback is (5 - 1) % 3 = 1.
        scene.levels()._levelNumber = 5;
        scene.levels().RetryLevel();
        EXPECT_EQ(scene.levels().GetLevelIndex(), 1);  // as with R = 0
        EXPECT_TRUE(scene.w.log.Contains("RepeatStartingLevel 3"));
    }
}

}  // namespace
