#include "app/scenario/trace.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/scenario/scenario_runner.h"
#include "tests/support/fixture_world.h"
#include "tests/support/temp_folder.h"

namespace {

picture::Picture Plain(std::uint8_t grey) {
    return {4, 4, std::vector<std::uint8_t>(4 * 4 * 4, grey)};
}

scenario::TraceEntry Entry(int line, std::string text, int before, int after) {
    scenario::TraceEntry e;
    e.line = line;
    e.text = std::move(text);
    e.before = before;
    e.after = after;
    e.state = "CATEGORY";
    return e;
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The page stands alone: no script, nothing fetched, the script's own text
// escaped, the failed line marked and linked from the verdict.
TEST(TraceTest, ThePageIsSelfContainedEscapedAndPointsAtTheFailure) {
    scenario::Trace trace;
    const int a = trace.Keep(Plain(10));
    EXPECT_EQ(trace.Keep(Plain(10)), a);  // the same picture is kept once
    const int b = trace.Keep(Plain(200));
    scenario::TraceEntry click = Entry(1, "click \"<PLAY>\"", a, b);
    click.sounds = {"tap"};
    click.log = {"a & b"};
    trace.Add(click);
    scenario::TraceEntry money = Entry(2, "expect money 999", b, b);
    money.haptics = {"soft"};
    money.failed = true;
    money.outcome = "x.scenario:2: expected money 999, found 100 (waited 5 s)";
    trace.Add(money);
    const std::string html = trace.Html("x.scenario", "x.scenario:2: expected ...", false);
    EXPECT_EQ(Count(html, "<script"), 0u);
    EXPECT_EQ(Count(html, "http"), 1u);  // the policy's http-equiv, nothing fetched
    EXPECT_NE(html.find("Content-Security-Policy"), std::string::npos);
    EXPECT_EQ(Count(html, "data:image/png;base64,"), 3u);  // before and after of line 1, line 2
    EXPECT_NE(html.find("click &quot;&lt;PLAY&gt;&quot;"), std::string::npos);
    EXPECT_NE(html.find("a &amp; b"), std::string::npos);
    EXPECT_NE(html.find("<section id=\"line-2\" class=\"failed\">"), std::string::npos);
    EXPECT_NE(html.find("<a href=\"#line-2\">"), std::string::npos);
    EXPECT_NE(html.find("width=device-width"), std::string::npos);
}

// Vector pictures whose page definitions and style say how often they are
// written.
class CountedPictures : public picture::VectorPictures {
  public:
    std::optional<picture::VectorPicture> Draw(engine::World&) override { return {}; }
    void AppendPageStyle(std::string& out) const override { out += ".counted-style{}"; }
    void AppendPageDefinitions(std::string& out) const override { out += "<svg class=\"qdefs\">"; }
};

picture::VectorPicture Vector(std::size_t i) {
    return {390, 844, "<rect width=\"" + std::to_string(i) + "\"/>"};
}

// Traced only in case of failure, a long run keeps the pictures of its last
// lines; a trace asked for keeps them all. Pixel pictures as PNG, vector
// pictures inline, shown at most Trace::kMostPictureSide a side, with the
// definitions they share once at the top of the page.
TEST(TraceTest, AFailureTraceKeepsOnlyTheLatestPictures) {
    const auto pictures = std::make_shared<CountedPictures>();
    for (const bool vector : {false, true})
        for (const bool all : {false, true}) {
            scenario::Trace trace(all);
            const std::size_t n = scenario::Trace::kFailurePictures + 10;
            for (std::size_t i = 0; i < n; ++i) {
                const int k = vector ? trace.Keep(Vector(i), pictures)
                                     : trace.Keep(Plain(static_cast<std::uint8_t>(i)));
                EXPECT_EQ(vector ? trace.Keep(Vector(i), pictures)
                                 : trace.Keep(Plain(static_cast<std::uint8_t>(i))),
                          k)
                    << "the same picture twice in a row is kept once";
                trace.Add(Entry(static_cast<int>(i + 1), "wait 1", k, k));
            }
            const std::string html = trace.Html("x", "passed", true);
            const std::size_t kept = all ? n : scenario::Trace::kFailurePictures;
            EXPECT_EQ(Count(html, "data:image/png"), vector ? 0 : kept);
            EXPECT_EQ(Count(html, "<svg class=\"frame\""), vector ? kept : 0);
            EXPECT_EQ(Count(html, "not kept (an earlier line)"), n - kept);
            EXPECT_EQ(Count(html, "<svg class=\"qdefs\">"), vector ? 1u : 0u);
            EXPECT_EQ(Count(html, ".counted-style{}"), vector ? 1u : 0u);
            if (vector) {
                EXPECT_NE(html.find("<svg class=\"frame\" role=\"img\" aria-label=\"before line " +
                                    std::to_string(n) +
                                    "\" viewBox=\"0 0 390 844\" width=\"195\" height=\"422\">"
                                    "<rect width=\"" +
                                    std::to_string(n - 1) + "\"/></svg>"),
                          std::string::npos);
            }
        }
}

// A failed run writes its trace beside the script, one entry per line run
// with the log lines of each; --no-trace none; a front end that keeps it in
// memory gets the page and no file.
TEST(TraceTest, AFailedRunLeavesItsTraceBesideTheScript) {
    testing_support::TempFolder folder;
    const std::string source = "wait 0.1\nexpect log \"never\"\n";
    const std::string script = folder.Write("late.scenario", source);
    struct Case {
        std::string path;
        bool onFailure, kept;
        std::string written;
    } cases[] = {
        {"", true, false, folder.Path("late.trace.html")},
        {folder.Path("asked.html"), true, false, folder.Path("asked.html")},
        {"", false, false, ""},
        {"", false, true, ""},
    };
    for (const Case& c : cases) {
        testing_support::FixtureWorld w;
        scenario::ScenarioRunner r(script, scenario::ParseScript(source));
        r.StartWithoutGameScene();
        r.SetPictures(
            [](engine::World&, int) { return std::optional<picture::Picture>(Plain(9)); });
        r.SetTrace(c.path, c.onFailure);
        if (c.kept) r.KeepTrace();
        for (int frame = 0; r.BeforeFrame(w.world); ++frame) {
            if (frame == 2) engine::Log::Info("a line of the game");
            w.Frame();
        }
        EXPECT_FALSE(r.passed());
        EXPECT_EQ(r.traceWritten(), c.written);
        if (c.written.empty() && !c.kept) continue;
        const std::string html =
            c.kept ? r.TraceHtml() : folder.Read(std::filesystem::path(c.written).filename());
        EXPECT_EQ(Count(html, "<section"), 2u);
        EXPECT_NE(html.find("a line of the game"), std::string::npos);
        EXPECT_NE(html.find("late.scenario:2: expected a log line"), std::string::npos);
    }
    EXPECT_EQ(folder.Names().size(), 3u);  // the script and the two traces
}

}  // namespace
