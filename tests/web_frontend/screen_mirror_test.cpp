// The page's accessible mirror is all a screen reader sees of the game: a
// button it names wrongly, offers when it cannot be pressed, or presses
// when the screen has moved on, is a game that cannot be played.
#include <gtest/gtest.h>

#include <string>

#include "app/web/screen_mirror.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "scenes/ui_kit.h"
#include "tests/support/fixture_world.h"

namespace {

TEST(ScreenMirror, NamesButtonsByTheirAccessibleNameAndCaption) {
    testing_support::FixtureWorld w;
    engine::Object& screen = scenes::ui::Screen(w.world.DefaultScene(), "Screen", 0);
    struct Case {
        const char* object;
        const char* caption;
        const char* accessible;
        const char* name;
    };
    const Case cases[] = {
        {"PlayButton", "PLAY", "", "PLAY"},
        {"SettingsButton", "", "SETTINGS", "SETTINGS"},
        {"SOUNDSwitch", "ON", "SOUND", "SOUND: ON"},
        {"Same", "CLOSE", "CLOSE", "CLOSE"},
        {"HapticButton", "", "", "Haptic"},
        {"GoToLevel", "", "", "Go To Level"},
        {"Button", "", "", "Button"},
    };
    for (const Case& c : cases) {
        engine::Button& button = scenes::ui::MakeButton(screen, c.object, c.caption, 40,
                                                        scenes::ui::kCentre, {}, {100, 100});
        button.accessibleName = c.accessible;
        w.Frame();
        EXPECT_EQ(app_web::ScreenMirror::NameOf(button), c.name) << c.object;
        w.world.DestroyImmediate(button.object());
    }
}

TEST(ScreenMirror, OffersOnlyWhatAPressWouldReachAndPressesIt) {
    testing_support::FixtureWorld w;
    engine::Object& screen = scenes::ui::Screen(w.world.DefaultScene(), "Screen", 0);
    engine::Button& play = scenes::ui::MakeButton(screen, "PlayButton", "PLAY", 40,
                                                  scenes::ui::kCentre, {0, -300}, {300, 120});
    engine::Button& off = scenes::ui::MakeButton(screen, "OffButton", "OFF", 40,
                                                 scenes::ui::kCentre, {0, 0}, {300, 120});
    off.interactable = false;
    // Under a cover drawn over it (as the settings' dimming covers a screen).
    scenes::ui::MakeButton(screen, "Covered", "COVERED", 40, scenes::ui::kCentre, {0, 300},
                           {300, 120});
    engine::Object& cover = scenes::ui::Screen(w.world.DefaultScene(), "Cover", 10);
    scenes::ui::Picture(cover, "Dim", scenes::ui::kCentre, {0, 300}, {400, 200}, scenes::ui::kWhite)
        .raycastTarget = true;
    int clicks = 0;
    play.onClick.Add([&clicks] { ++clicks; });
    w.Frame();

    app_web::ScreenMirror mirror;
    EXPECT_TRUE(mirror.Build(w.world));
    // One line, keys sorted: the page reads it as it is.
    EXPECT_EQ(mirror.json(),
              R"({"answer":false,"buttons":["PLAY"],"card":"","question":"","result":""})");
    EXPECT_FALSE(mirror.Build(w.world)) << "the same screen reads the same";

    EXPECT_TRUE(mirror.Press(0));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(mirror.Press(1));
    EXPECT_FALSE(mirror.Press(-1));
    // The screen moved on since the mirror was read: the press is refused.
    play.object().SetActive(false);
    EXPECT_FALSE(mirror.Press(0));
    EXPECT_EQ(clicks, 1);
}

// The labels go to the page as they are, escaped as JSON needs; a byte
// that is not UTF-8 becomes U+FFFD instead of breaking the page's parse.
TEST(ScreenMirror, WritesTheLabelsAsOneLineOfValidJson) {
    testing_support::FixtureWorld w;
    engine::Object& screen = scenes::ui::Screen(w.world.DefaultScene(), "Screen", 0);
    scenes::ui::Label(screen, "Question", "Is \"caf\xC3\xA9\" a\\b?\n\x01", 40, scenes::ui::kCentre,
                      {0, 0}, {300, 120});
    scenes::ui::Label(screen, "Result", "bad \xFF\xC3 end", 40, scenes::ui::kCentre, {0, 200},
                      {300, 120});
    w.Frame();
    app_web::ScreenMirror mirror;
    EXPECT_TRUE(mirror.Build(w.world));
    EXPECT_EQ(mirror.json(),
              "{\"answer\":false,\"buttons\":[],\"card\":\"\",\"question\":"
              "\"Is \\\"caf\xC3\xA9\\\" a\\\\b?\\n\\u0001\",\"result\":"
              "\"bad \xEF\xBF\xBD\xEF\xBF\xBD end\"}");
}

}  // namespace
