#include "app/scenario/scenario_runner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "engine/audio/audio.h"
#include "engine/platform/haptics.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/quiz/game_sounds.h"
#include "scenes/ui_kit.h"
#include "tests/support/fixture_world.h"

namespace {

namespace ui = scenes::ui;

/// A screen with buttons and one text field; clicks are counted. No game
/// scene: the runner's game checks read as "no game scene".
struct RunnerScreen {
    RunnerScreen() {
        engine::World::Build build(w.world);
        screen = &ui::Screen(w.world.DefaultScene(), "Screen", 0);
        ok = &ui::MakeButton(*screen, "Ok", "OK", 40, {0.5f, 0.5f}, {0, 300}, {300, 120},
                             ui::kWhite);
        ok->onClick.Add([this] { ++okClicks; });
        // Two buttons that read the same: a click on that label is ambiguous.
        ui::MakeButton(*screen, "Left", "SAME", 40, {0.5f, 0.5f}, {-300, 0}, {200, 100},
                       ui::kWhite);
        ui::MakeButton(*screen, "Right", "SAME", 40, {0.5f, 0.5f}, {300, 0}, {200, 100},
                       ui::kWhite);
        // An icon button: no text, known by its accessible name.
        gear = &ui::MakeButton(*screen, "Gear", "", 0, {0, 0}, {110, 300}, {130, 130});
        gear->accessibleName = "GEAR";
        gear->onClick.Add([this] { ++gearClicks; });
        engine::RectTransform& box =
            ui::Place(*screen, "Name", {0.5f, 0.5f}, {0, -300}, {400, 100});
        ui::AddImage(box.object(), ui::kWhite).raycastTarget = true;
        field = box.object().AddComponent<engine::InputField>();
        field->accessibleName = "NAME";
    }

    /// Runs `source` to its end at 60 frames a second; `everyFrame` runs
    /// before each frame with the frame's number.
    scenario::ScenarioRunner& Run(const std::string& source,
                                  const std::function<void(int)>& everyFrame = {}) {
        runner.emplace("test.scenario", scenario::ParseScript(source));
        runner->StartWithoutGameScene();
        for (int frame = 0; runner->BeforeFrame(w.world); ++frame) {
            if (everyFrame) everyFrame(frame);
            w.Frame();
        }
        return *runner;
    }

    testing_support::FixtureWorld w;
    engine::Object* screen = nullptr;
    engine::Button* ok = nullptr;
    engine::Button* gear = nullptr;
    engine::InputField* field = nullptr;
    int okClicks = 0;
    int gearClicks = 0;
    std::optional<scenario::ScenarioRunner> runner;
};

TEST(ScenarioRunnerTest, ClicksFocusesTypesAndWaitsAsAPlayerWould) {
    RunnerScreen s;
    const scenario::ScenarioRunner& r = s.Run(
        "click \"OK\"\n"
        "wait 0.5\n"
        "expect label \"OK\"\n"
        "click \"GEAR\"\n"
        "focus \"NAME\"\n"
        "type \"Ann\"\n"
        "key Backspace\n"
        "type \"a\"\n"
        "key enter\n"
        "expect no-label \"NO SUCH\"\n");
    EXPECT_TRUE(r.passed()) << r.message();
    EXPECT_EQ(r.message(), "scenario passed: 2 checks");
    EXPECT_EQ(s.okClicks, 1);
    EXPECT_EQ(s.gearClicks, 1);
    EXPECT_EQ(s.field->text(), "Ana");
    EXPECT_FALSE(s.field->isFocused());
    EXPECT_GE(s.w.world.time().time, 0.5);
}

// Actions wait for their target and checks retry: a button that shows late,
// slides in or is covered for a while is clicked once it can be, and a label
// that appears late satisfies its check.
TEST(ScenarioRunnerTest, ActionsWaitForTheirTargetAndChecksRetry) {
    RunnerScreen s;
    engine::Object& ok = s.ok->object();
    auto& rect = *ok.GetComponent<engine::RectTransform>();
    // A curtain over the OK button, and the button itself off at first.
    engine::Image* curtain = nullptr;
    engine::Text* late = nullptr;
    {
        engine::World::Build build(s.w.world);
        curtain = &ui::AddImage(
            ui::Place(*s.screen, "Curtain", {0.5f, 0.5f}, {0, 300}, {400, 200}).object(),
            ui::kWhite);
        curtain->raycastTarget = true;
        late = &ui::Label(*s.screen, "Late", "", 30, {0.5f, 0.5f}, {0, 0}, {10, 10});
    }
    ok.SetActive(false);
    int clickedAt = -1;
    const scenario::ScenarioRunner& r = s.Run(
        "click \"OK\"\n"
        "expect label \"LATE\"\n",
        [&](int frame) {
            if (frame == 30) ok.SetActive(true);
            // Sliding in from frame 30 to 60, covered until frame 90.
            if (frame >= 30 && frame <= 60) rect.SetAnchoredPosition({0, 300.0f + (60 - frame)});
            if (frame == 90) curtain->object().SetActive(false);
            if (s.okClicks == 1 && clickedAt < 0) clickedAt = frame;
            if (frame == 150) late->text = "LATE";
        });
    EXPECT_TRUE(r.passed()) << r.message();
    EXPECT_EQ(s.okClicks, 1);
    EXPECT_GE(clickedAt, 90);
    EXPECT_LE(clickedAt, 93);
}

TEST(ScenarioRunnerTest, StopsAtTheFirstFailureWithWhatItLastFound) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"click \"SAME\"\n",
         "test.scenario:1: expected one active button \"SAME\", found 2 (waited 5 s)"},
        {"wait 1\ntimeout 0.5\nclick \"NOPE\"\n",
         "test.scenario:3: expected one active button \"NOPE\", found none (waited 0.5 s)"},
        {"timeout 0\ntype \"x\"\n",
         "test.scenario:2: expected a focused input field, found none (waited 0 s)"},
        {"timeout 1\nfocus \"AGE\"\n",
         "test.scenario:2: expected one text field \"AGE\", found none (waited 1 s)"},
        {"timeout 0.2\nexpect label \"KO\"\n",
         "test.scenario:2: expected label \"KO\", found only \"OK\", \"SAME\", \"SAME\" (waited "
         "0.2 s)"},
        {"timeout 0.1\nexpect state PLAYING\n",
         "test.scenario:2: expected state PLAYING, found no game scene (waited 0.1 s)"},
        {"timeout 0.1\nexpect cards-left 3\n",
         "test.scenario:2: expected cards-left 3, found 0 (waited 0.1 s)"},
        // wait-until keeps its own limit, whatever the timeout.
        {"timeout 0\nwait-until state PLAYING 0.5\n",
         "test.scenario:2: expected state PLAYING within 0.5 s, found no game scene"},
        {"timeout 0\nswipe left\n",
         "test.scenario:2: expected a touchable card, found none in no game scene (waited 0 s)"},
        {"timeout 0\nexpect log \"never\"\n",
         "test.scenario:2: expected a log line with \"never\", found no new lines (waited 0 s)"},
        {"timeout 0\nexpect sound tap\n",
         "test.scenario:2: expected sound tap, found no sound (waited 0 s)"},
        {"timeout 0\nexpect haptic soft\n",
         "test.scenario:2: expected haptic soft, found no haptic (waited 0 s)"},
        {"quit\nwait 1\n", "test.scenario:2: expected only checks after quit, found \"wait\""},
        // After quit a check is read once: nothing can change any more.
        {"quit\nexpect label \"KO\"\n",
         "test.scenario:2: expected label \"KO\", found only \"OK\", \"SAME\", \"SAME\""},
        {"# fine\n\nbounce 3\n",
         "test.scenario:3: expected an action or a check, found \"bounce 3\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        RunnerScreen s;
        const double before = s.w.world.time().time;
        const scenario::ScenarioRunner& r = s.Run(c.script);
        EXPECT_FALSE(r.passed());
        EXPECT_EQ(r.message(), c.message);
        EXPECT_EQ(s.okClicks, 0);
        EXPECT_LT(s.w.world.time().time - before, 6.5);
    }
}

// A sound check sees the sounds since the last sound check; a found sound
// counts as seen with those before it, not those after. Haptics alike.
TEST(ScenarioRunnerTest, SoundAndHapticChecksSeeWhatCameSinceTheirLastCheck) {
    GameSounds::Install();
    const auto playAtFrame3 = [](int frame) {
        if (frame != 3) return;
        engine::Audio::Play("pickup");
        engine::Audio::Play("putback");
        engine::Haptics::Play(engine::HapticType::Success);
        engine::Haptics::Vibrate();
    };
    RunnerScreen s;
    const scenario::ScenarioRunner& r = s.Run(
        "expect no-sound\nexpect no-haptic\nwait 0.2\n"
        "expect sound pickup\nexpect label \"OK\"\nexpect sound putback\nexpect no-sound\n"
        "expect haptic vibrate\nexpect no-haptic\n",
        playAtFrame3);
    EXPECT_TRUE(r.passed()) << r.message();

    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"wait 0.2\ntimeout 0\nexpect sound putback\nexpect sound pickup\n",
         "test.scenario:4: expected sound pickup, found no sound (waited 0 s)"},
        {"wait 0.2\ntimeout 0\nexpect no-sound\n",
         "test.scenario:3: expected no sound, found pickup, putback (waited 0 s)"},
        {"wait 0.2\ntimeout 0\nexpect haptic soft\n",
         "test.scenario:3: expected haptic soft, found success, vibrate (waited 0 s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        RunnerScreen t;
        EXPECT_EQ(t.Run(c.script, playAtFrame3).message(), c.message);
    }
}

TEST(ScenarioRunnerTest, EscapesScriptTextInItsFailureLines) {
    RunnerScreen s;
    const std::string longName(300, 'x');
    const scenario::ScenarioRunner& r = s.Run("timeout 0\nclick \"bad\x1b[2J\tname\"\n");
    EXPECT_EQ(r.message(),
              "test.scenario:2: expected one active button \"bad\\x1b[2J\\tname\", found none "
              "(waited 0 s)");
    RunnerScreen t;
    const std::string message = t.Run("timeout 0\nexpect label \"" + longName + "\"\n").message();
    EXPECT_NE(message.find("\"" + std::string(197, 'x') + "...\""), std::string::npos) << message;
    EXPECT_EQ(message.find(std::string(198, 'x')), std::string::npos);
}

// A window closed (or a time limit reached) before the last line is not a pass.
TEST(ScenarioRunnerTest, AGameThatEndsBeforeTheScriptDoesIsAFailure) {
    RunnerScreen s;
    s.runner.emplace("test.scenario", scenario::ParseScript("click \"OK\"\nwait 5\nexpect "
                                                            "label \"OK\"\n"));
    s.runner->StartWithoutGameScene();
    for (int i = 0; i < 30 && s.runner->BeforeFrame(s.w.world); ++i) s.w.Frame();
    EXPECT_FALSE(s.runner->passed());
    EXPECT_EQ(s.runner->message(),
              "test.scenario:2: expected the script to run to its end, found the game closed");

    RunnerScreen t;
    t.runner.emplace("test.scenario",
                     scenario::ParseScript("wait 1\nwait 3\nexpect label \"OK\"\n"));
    t.runner->StartWithoutGameScene();
    t.runner->SetTimeLimit(2);
    while (t.runner->BeforeFrame(t.w.world)) t.w.Frame();
    EXPECT_EQ(t.runner->message(),
              "test.scenario:2: expected the script to end within 2 s of game time, found it "
              "still at this line");
    EXPECT_NEAR(t.w.world.time().time, 2, 0.05);
}

// Without a game scene the script never starts; the run still ends.
TEST(ScenarioRunnerTest, WaitsForTheGameSceneBeforeItsFirstLine) {
    RunnerScreen s;
    s.runner.emplace("test.scenario", scenario::ParseScript("click \"OK\"\n"));
    s.runner->SetTimeLimit(1);
    while (s.runner->BeforeFrame(s.w.world)) s.w.Frame();
    EXPECT_EQ(s.okClicks, 0);
    EXPECT_EQ(s.runner->message(),
              "test.scenario:1: expected the game scene in MAIN_MENU, found no game scene after "
              "1 s");
}

TEST(ScenarioRunnerTest, ReadsOnlySmallRegularFiles) {
    testing_support::FixtureWorld w;
    const std::filesystem::path& dir = w.dataFolder();
    std::string error;
    {
        std::ofstream(dir / "ok.scenario") << "wait 1\n";
        std::ofstream big(dir / "big.scenario");
        big << std::string((1u << 20) + 1, '#');
    }
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(scenario::ReadScriptFile((dir / "ok.scenario").string(), error), "wait 1\n");
    struct Case {
        std::filesystem::path path;
        const char* why;
    };
    for (const Case& c :
         {Case{dir / "big.scenario", "larger than 1 MiB"}, Case{dir / "fifo", "not a regular file"},
          Case{dir, "not a regular file"}, Case{dir / "none", "no such file"}}) {
        SCOPED_TRACE(c.path);
        error.clear();
        EXPECT_FALSE(scenario::ReadScriptFile(c.path.string(), error));
        EXPECT_EQ(error, c.path.string() + ": cannot read the script: " + c.why);
    }
}

}  // namespace
