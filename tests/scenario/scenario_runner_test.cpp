#include "app/scenario/scenario_runner.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "scenes/ui_kit.h"
#include "tests/support/fixture_world.h"

namespace {

namespace ui = scenes::ui;

/// A screen with buttons and one text field; clicks are counted. No game
/// scene: the runner's game checks read as "no game scene".
struct RunnerScreen {
    RunnerScreen() {
        engine::World::Build build(w.world);
        engine::Object& screen = ui::Screen(w.world.DefaultScene(), "Screen", 0);
        engine::Button& ok =
            ui::MakeButton(screen, "Ok", "OK", 40, {0.5f, 0.5f}, {0, 300}, {300, 120}, ui::kWhite);
        ok.onClick.Add([this] { ++okClicks; });
        // Two buttons that read the same: a click on that label is ambiguous.
        ui::MakeButton(screen, "Left", "SAME", 40, {0.5f, 0.5f}, {-300, 0}, {200, 100}, ui::kWhite);
        ui::MakeButton(screen, "Right", "SAME", 40, {0.5f, 0.5f}, {300, 0}, {200, 100}, ui::kWhite);
        engine::RectTransform& box = ui::Place(screen, "Name", {0.5f, 0.5f}, {0, -300}, {400, 100});
        ui::AddImage(box.object(), ui::kWhite).raycastTarget = true;
        field = box.object().AddComponent<engine::InputField>();
    }

    /// Runs `source` to its end at 60 frames a second.
    scenario::ScenarioRunner& Run(const std::string& source) {
        runner.emplace("test.scenario", scenario::ParseScript(source));
        while (runner->BeforeFrame(w.world)) w.Frame();
        return *runner;
    }

    testing_support::FixtureWorld w;
    engine::InputField* field = nullptr;
    int okClicks = 0;
    std::optional<scenario::ScenarioRunner> runner;
};

TEST(ScenarioRunnerTest, ClicksTypesAndWaitsAsAPlayerWould) {
    RunnerScreen s;
    const scenario::ScenarioRunner& r = s.Run(
        "click \"OK\"\n"
        "wait 0.5\n"
        "expect label \"OK\"\n"
        "tap 540 660\n"  // the field's centre (1080 x 1920 screen)
        "type \"Ann\"\n"
        "key Backspace\n"
        "type \"a\"\n"
        "key enter\n"
        "expect no-label \"NO SUCH\"\n");
    EXPECT_TRUE(r.passed()) << r.message();
    EXPECT_EQ(r.message(), "scenario passed: 2 checks");
    EXPECT_EQ(s.okClicks, 1);
    EXPECT_EQ(s.field->text(), "Ana");
    EXPECT_FALSE(s.field->isFocused());
    EXPECT_GE(s.w.world.time().time, 0.5);
}

TEST(ScenarioRunnerTest, StopsAtTheFirstFailureWithItsFileAndLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"click \"SAME\"\n", "test.scenario:1: expected one active button \"SAME\", found 2"},
        {"wait 1\nclick \"NOPE\"\n",
         "test.scenario:2: expected one active button \"NOPE\", found none"},
        {"type \"x\"\n", "test.scenario:1: expected a focused input field, found none"},
        {"expect label \"KO\"\n",
         "test.scenario:1: expected label \"KO\", found only \"OK\", \"SAME\", \"SAME\""},
        {"expect state PLAYING\n", "test.scenario:1: expected state PLAYING, found no game scene"},
        {"wait-until state PLAYING 0.5\n",
         "test.scenario:1: expected state PLAYING within 0.5 s, found no game scene"},
        {"swipe left\n", "test.scenario:1: expected a touchable card, found none in no game scene"},
        {"expect log \"never\"\n",
         "test.scenario:1: expected a log line with \"never\", found no new lines"},
        {"quit\nwait 1\n", "test.scenario:2: expected only checks after quit, found \"wait\""},
        {"# fine\n\nbounce 3\n",
         "test.scenario:3: expected an action or a check, found \"bounce 3\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        RunnerScreen s;
        const scenario::ScenarioRunner& r = s.Run(c.script);
        EXPECT_FALSE(r.passed());
        EXPECT_EQ(r.message(), c.message);
        EXPECT_EQ(s.okClicks, 0);
    }
}

// A window closed (or a time limit reached) before the last line is not a pass.
TEST(ScenarioRunnerTest, AGameThatEndsBeforeTheScriptDoesIsAFailure) {
    RunnerScreen s;
    s.runner.emplace("test.scenario", scenario::ParseScript("click \"OK\"\nwait 5\nexpect "
                                                            "label \"OK\"\n"));
    for (int i = 0; i < 30 && s.runner->BeforeFrame(s.w.world); ++i) s.w.Frame();
    EXPECT_FALSE(s.runner->passed());
    EXPECT_EQ(s.runner->message(),
              "test.scenario:2: expected the script to run to its end, found the game closed");
}

}  // namespace
