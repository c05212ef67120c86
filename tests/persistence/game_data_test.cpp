/*
 * Checks the saved-game records as plain values: what a newly built GameData holds, how a player's
 * money changes, and what the global records contain before anything sets them. The graph tests
 * take their GameData from save_test::DistinctGameData, whose camera values differ from one
 * another, so a value stored in the wrong field shows up. The money and tutorial tests work on a
 * bare PlayerData and need neither a scene nor a file.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/persistence/game_data.h"
#include "game/persistence/global_variables.h"
#include "save_test_support.h"

namespace {

TEST(GameDataTest, FreshGraphHasFixedDefaultsAndTheCameraValuesTwice) {
    GameData g = save_test::DistinctGameData();
    EXPECT_EQ(g.LevelNumber, 0);
    EXPECT_EQ(g.Player.Money, 100);
    EXPECT_TRUE(g.Settings.Sounds);
    EXPECT_TRUE(g.Settings.Vibration);
    EXPECT_EQ(g.Settings.CameraMoveMin, 10);
    EXPECT_EQ(g.Settings.CameraMoveMax, 50);
    EXPECT_EQ(g.Player.PlayerSpeed, 3.5f);
    EXPECT_FALSE(g.Player.TutorialFinished);
    EXPECT_FALSE(g.Settings.RemoteLevelOrder.has_value());
    EXPECT_EQ(g.Player.PlayerPosition, Vector3DataType(0, 0, 0));
    EXPECT_EQ(g.Player.PlayerRotation, QuaternionDataType(0, 0, 0, 0));  // not the identity

    // The current value and its Default twin must start equal. No two pairs share a number, so
    // mixing up two pairs fails here.
    const SettingsData& s = g.Settings;
    EXPECT_EQ(s.FreeCameraCameraMoveFactor, 0.25f);
    EXPECT_EQ(s.FreeCameraCameraMoveFactorDefault, 0.25f);
    EXPECT_EQ(s.FreeCameraMoveFactor, 0.5f);
    EXPECT_EQ(s.FreeCameraMoveFactorDefault, 0.5f);
    EXPECT_EQ(s.FreeCameraPositionOffset, Vector3DataType(1, 2, 3));
    EXPECT_EQ(s.FreeCameraPositionOffsetDefault, Vector3DataType(1, 2, 3));
    EXPECT_EQ(s.FreeCameraAngles, Vector3DataType(10, 20, 30));
    EXPECT_EQ(s.FreeCameraAnglesDefault, Vector3DataType(10, 20, 30));
    EXPECT_EQ(s.FreeCameraSpeed, 7.5f);
    EXPECT_EQ(s.FreeCameraSpeedDefault, 7.5f);
    EXPECT_EQ(s.TargetCameraPosOffset, Vector3DataType(-1, -2, -3));
    EXPECT_EQ(s.TargetCameraPosOffsetDefault, Vector3DataType(-1, -2, -3));
    EXPECT_EQ(s.TargetCameraLookOffset, Vector3DataType(40, 50, 60));
    EXPECT_EQ(s.TargetCameraLookOffsetDefault, Vector3DataType(40, 50, 60));
    EXPECT_EQ(s.TargetCameraFollowSpeed, 4);
    EXPECT_EQ(s.TargetCameraFollowSpeedDefault, 4);
    EXPECT_EQ(s.TargetCameraLookSpeed, 10);
    EXPECT_EQ(s.TargetCameraLookSpeedDefault, 10);
}

TEST(GameDataTest, ChangingAValueLeavesItsDefault) {
    GameData g = save_test::DistinctGameData();
    // If a value and its default shared storage, 99 would appear in both. The defaults must still
    // read 20, -1 and 7.5.
    g.Settings.FreeCameraAngles.Y = 99;
    g.Settings.TargetCameraPosOffset.X = 99;
    g.Settings.FreeCameraSpeed = 99;
    EXPECT_EQ(g.Settings.FreeCameraAnglesDefault.Y, 20);
    EXPECT_EQ(g.Settings.TargetCameraPosOffsetDefault.X, -1);
    EXPECT_EQ(g.Settings.FreeCameraSpeedDefault, 7.5f);
}

// The argument is a change, not a new total: 100 with -20 gives 80. The result is held between 0
// and INT32_MAX, so 20 with -30 gives 0 rather than -10.
TEST(GameDataTest, SetMoneyAmountAddsAndNeverGoesBelowZero) {
    struct Case {
        int32_t before;
        int32_t change;
        int32_t after;
    };
    const Case cases[] = {
        {20, -30, 0},
        {20, -20, 0},
        {0, 15, 15},
        {100, 20, 120},
        {100, -20, 80},
        {INT32_MAX, 20, INT32_MAX},  // saturates instead of wrapping to a negative sum
        {5, INT32_MIN, 0},
    };
    for (const Case& c : cases) {
        // A new record for each row keeps one row's balance out of the next.
        PlayerData p;
        p.Money = c.before;
        p.SetMoneyAmount(c.change);
        EXPECT_EQ(p.GetMoneyAmount(), c.after) << c.before << " + " << c.change;
    }
}

TEST(GameDataTest, TutorialFlagAndVector2) {
    PlayerData p;
    EXPECT_FALSE(p.IsTutorialFinished());
    p.SetTutorialFinished(true);
    EXPECT_TRUE(p.IsTutorialFinished());

    Vector2Value v = Vector2DataType(1.5f, -2).GetVector2();
    EXPECT_EQ(v.x, 1.5f);
    EXPECT_EQ(v.y, -2);
}

TEST(GameDataTest, GlobalRecordsStartAbsentAndRemoteConfigHasItsDefaults) {
    // The globals belong to the whole process, so the null checks need a state in which no record
    // has been set yet.
    EXPECT_EQ(GlobalVariables::GameData, nullptr);
    EXPECT_EQ(GlobalVariables::RemoteConfig, nullptr);
    EXPECT_EQ(GlobalVariables::StartingLevelFromSettingsPanel, 0);

    RemoteConfig r;
    EXPECT_EQ(r.ToggleShadowForAll, 2);
    EXPECT_EQ(r.ToggleShadowForHighEnd, 0);
    EXPECT_EQ(r.ToggleShadowForHighEndIOS, 2);
    EXPECT_EQ(r.AndroidRamValues, "7.3/5.3/3.6");
    EXPECT_EQ(r.RenderScaleForLowEnd, 0.6f);
    EXPECT_EQ(r.DefaultLevelOrder, "1/2/3/4");
    // An absent order is a different state from an order that is an empty string.
    EXPECT_FALSE(r.CurrentLevelOrder.has_value());
}

}  // namespace
