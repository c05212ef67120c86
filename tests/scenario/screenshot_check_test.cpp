/*
 * Plays short `expect screenshot` scripts through a ScenarioRunner and checks the verdict, its
 * message and the files left beside the script. Nothing is rendered: a callback paints a synthetic
 * frame, and one replaceable function decides where its square stands at each frame number. The
 * harness keeps its folder and world from run to run, so a picture saved earlier is what later
 * runs compare against, and the order of runs within a test matters. The last two tests do without
 * the harness: one gives its runner no painter, the other only parses lines.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/picture/picture.h"
#include "app/scenario/scenario_runner.h"
#include "app/scenario/scenario_script.h"
#include "tests/support/fixture_world.h"
#include "tests/support/temp_folder.h"

namespace {

using picture::Picture;

// A 100x100 frame: a dark ground with a light 20-pixel square at (x, 10).
Picture Frame(int x) {
    Picture p{100, 100, std::vector<std::uint8_t>(100 * 100 * 4)};
    for (int j = 0; j < 100; ++j)
        for (int i = 0; i < 100; ++i) {
            // Half-open on both axes: 20 x 20 = 400 of the 10000 pixels are light, which is 4 % of
            // the frame.
            const bool in = i >= x && i < x + 20 && j >= 10 && j < 30;
            std::uint8_t* px = p.rgba.data() + (j * 100 + i) * 4;
            px[0] = px[1] = px[2] = in ? 230 : 30;
            // The buffer starts zeroed, so without this every pixel would be fully transparent.
            px[3] = 255;
        }
    return p;
}

/// A script in a folder of its own, played against a world whose frame
/// shows the square wherever `squareAt` says.
struct Shots {
    // Each call replaces the runner in place, so a reference from an earlier call no longer shows
    // that earlier run: check its results before calling again. The world, its clock and `painted`
    // carry on; only `frame` restarts.
    scenario::ScenarioRunner& Run(const std::string& source, bool update = false,
                                  std::string tracePath = "") {
        script = folder.Write("shots.scenario", source);
        runner.emplace(script, scenario::ParseScript(source));
        runner->StartWithoutGameScene();
        // The callback holds `this` and reads `frame` and `squareAt` when it paints, so a Shots
        // must stay where it is while its runner lives.
        runner->SetPictures([this](engine::World&, int) {
            ++painted;
            return std::optional<Picture>(Frame(squareAt(frame)));
        });
        runner->SetUpdateScreenshots(update);
        runner->SetTrace(std::move(tracePath), true);
        for (frame = 0; runner->BeforeFrame(w.world); ++frame) w.Frame();
        return *runner;
    }

    testing_support::TempFolder folder;
    testing_support::FixtureWorld w;
    std::string script;
    int frame = 0;
    int painted = 0;
    std::function<int(int)> squareAt = [](int) { return 10; };
    // Built per run, since it needs the parsed script. Declared last, it is destroyed before the
    // members its callback uses.
    std::optional<scenario::ScenarioRunner> runner;
};

TEST(ScreenshotCheckTest, AMissingPictureFailsUntilUpdateWritesItThenItPasses) {
    Shots s;
    const std::string source = "expect screenshot menu\n";
    const scenario::ScenarioRunner& missing = s.Run(source);
    EXPECT_FALSE(missing.passed());
    // A search, not an equality, because the message also holds the temporary folder's path.
    EXPECT_NE(missing.message().find("shots.scenario:1: screenshot menu has no picture "
                                     "menu.100x100.png beside the script (--update-screenshots"),
              std::string::npos)
        << missing.message();

    EXPECT_TRUE(s.Run(source, true).passed()) << s.runner->message();
    std::string error;
    // An unreadable file gives an empty optional, which differs from any picture, so this covers
    // loading as well as the exact pixels.
    EXPECT_EQ(picture::LoadPng(s.folder.Path("menu.100x100.png"), error), Frame(10));
    EXPECT_TRUE(s.Run(source).passed()) << s.runner->message();
    EXPECT_EQ(s.runner->message(), "scenario passed: 1 checks");
}

// A moved square fails after the timeout with the share and the tolerance,
// leaving the actual picture, a difference picture and the trace beside the
// script; a tolerance above the share, or the square coming into place in
// time, passes.
TEST(ScreenshotCheckTest, AMovedSquareFailsWithItsPicturesAndAToleranceOrAWaitPasses) {
    Shots s;
    picture::SavePng(Frame(10), s.folder.Path("menu.100x100.png"));
    s.squareAt = [](int) { return 20; };
    const scenario::ScenarioRunner& moved = s.Run("timeout 0.5\nexpect screenshot menu 0.5%\n");
    EXPECT_FALSE(moved.passed());
    // Moving from x 10 to x 20 darkens 10 columns and lights 10 others: 2 x 10 x 20 = 400 pixels,
    // 4.0 %.
    EXPECT_EQ(moved.message(), s.script +
                                   ":2: screenshot menu differs in 4.0 % of pixels "
                                   "(tolerance 0.5 %)");
    EXPECT_GE(s.w.world.time().time, 0.5 - 1e-3);
    std::string error;
    EXPECT_EQ(picture::LoadPng(s.folder.Path("menu.100x100.actual.png"), error), Frame(20));
    const std::optional<Picture> diff =
        picture::LoadPng(s.folder.Path("menu.100x100.diff.png"), error);
    ASSERT_TRUE(diff) << error;
    // Column 12, row 15 is inside the old square (10 to 29) but outside the new one (20 to 39);
    // the + 1 picks the green byte.
    EXPECT_EQ(diff->rgba[(15 * 100 + 12) * 4 + 1], 0);  // red where the square left
    EXPECT_EQ(moved.traceWritten(), s.folder.Path("shots.trace.html"));
    // The trace shows the failed line's frame beside what was expected and
    // where they differ.
    const std::string trace = s.folder.Read("shots.trace.html");
    for (const char* caption : {"before line 2", "expected line 2", "difference line 2"})
        EXPECT_NE(trace.find(std::string("alt=\"") + caption), std::string::npos) << caption;

    // The square still stands at 20, so the same 4.0 % now falls within the tolerance.
    EXPECT_TRUE(s.Run("expect screenshot menu 5%\n").passed()) << s.runner->message();
    s.squareAt = [](int frame) { return frame < 30 ? 20 : 10; };
    EXPECT_TRUE(s.Run("expect screenshot menu\n").passed()) << s.runner->message();
    // Passing any earlier would mean the displaced square was accepted.
    EXPECT_GE(s.frame, 30);
    // A frame is painted once however many lines look at it.
    s.squareAt = [](int) { return 10; };
    // The count runs on over the earlier runs, so it is cleared to measure this one alone.
    s.painted = 0;
    EXPECT_TRUE(
        s.Run("expect screenshot menu\nexpect screenshot menu\n", false, s.folder.Path("t.html"))
            .passed());
    EXPECT_EQ(s.painted, 1);
}

TEST(ScreenshotCheckTest, WithoutPicturesTheCheckSaysSo) {
    testing_support::FixtureWorld w;
    // SetPictures is left out on purpose: the line must fail with a reason rather than pass
    // unchecked.
    scenario::ScenarioRunner r("x.scenario", scenario::ParseScript("expect screenshot menu\n"));
    r.StartWithoutGameScene();
    r.SetTrace("", false);
    while (r.BeforeFrame(w.world)) w.Frame();
    EXPECT_EQ(r.message(),
              "x.scenario:1: screenshot menu cannot be checked: this run paints no "
              "pictures of its frames");
}

TEST(ScreenshotCheckTest, TheNameStaysBesideTheScriptAndTheToleranceIsAShare) {
    // `ok` means the line parses. A tolerance may stand with or without its percent sign, but not
    // outside the range of a share, and nothing may follow it.
    struct Case {
        const char* line;
        bool ok;
    } cases[] = {
        {"expect screenshot menu", true},      {"expect screenshot menu-2_b 0.5%", true},
        {"expect screenshot menu 3", true},    {"expect screenshot ../menu", false},
        {"expect screenshot a/b", false},      {"expect screenshot \"menu\"", false},
        {"expect screenshot", false},          {"expect screenshot menu 101%", false},
        {"expect screenshot menu -1%", false}, {"expect screenshot menu 1% more", false},
    };
    for (const Case& c : cases) {
        const scenario::Script s = scenario::ParseScript(c.line);
        EXPECT_EQ(!s.error, c.ok) << c.line;
    }
}

}  // namespace
