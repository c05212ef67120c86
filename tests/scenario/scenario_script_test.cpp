#include <gtest/gtest.h>

#include <string>

#include "app/scenario/scenario_script.h"

namespace {

using scenario::ParseScript;
using Kind = scenario::Step::Kind;

TEST(ScenarioScriptTest, ReadsEveryFormWithCommentsBlankLinesAndQuotes) {
    const scenario::Script s = ParseScript(
        "# a comment\n"
        "\n"
        "wait 1.5\n"
        "wait-until state BETTING\n"
        "wait-until state PLAYING 3   # trailing comment\n"
        "drag 1 2 3 4\n"
        "drag 1 2 3 4 0.5\n"
        "click \"BET!\"\n"
        "expect label \"say \\\"hi\\\" # not a comment\"\n"
        "swipe left short\n"
        "answer wrong\n"
        "key backspace\n"
        "expect saved money 20\n"
        "quit\n");
    ASSERT_FALSE(s.error) << s.error->expected;
    ASSERT_EQ(s.steps.size(), 12u);
    EXPECT_EQ(s.steps[0].line, 3);
    EXPECT_EQ(s.steps[0].numbers, std::vector<double>{1.5});
    EXPECT_EQ(s.steps[1].numbers, std::vector<double>{10});  // the default limit
    EXPECT_EQ(s.steps[2].numbers, std::vector<double>{3});
    EXPECT_EQ(s.steps[3].numbers.size(), 4u);
    EXPECT_EQ(s.steps[4].numbers.size(), 5u);
    EXPECT_EQ(s.steps[5].text, "BET!");
    EXPECT_EQ(s.steps[6].text, "say \"hi\" # not a comment");
    EXPECT_TRUE(s.steps[7].flagShort);
    EXPECT_FALSE(s.steps[7].flag);
    EXPECT_EQ(s.steps[8].kind, Kind::Answer);
    EXPECT_FALSE(s.steps[8].flag);
    EXPECT_EQ(s.steps[10].kind, Kind::ExpectSavedMoney);
    EXPECT_TRUE(s.steps[10].IsCheck());
    EXPECT_FALSE(s.steps[11].IsCheck());
}

TEST(ScenarioScriptTest, StopsAtTheFirstLineItDoesNotUnderstand) {
    struct Case {
        const char* line;
        const char* expected;
        const char* found;
    };
    const Case cases[] = {
        {"jump 3", "an action or a check", "\"jump 3\""},
        {"wait", "wait SECONDS", "the end of the line"},
        {"wait -1", "seconds from 0 to 3600", "\"-1\""},
        {"wait nan", "seconds from 0 to 3600", "\"nan\""},
        {"wait 1e300", "seconds from 0 to 3600", "\"1e300\""},
        {"wait soon", "wait SECONDS", "\"soon\""},
        {"timeout inf", "seconds from 0 to 3600", "\"inf\""},
        {"timeout 3600.5", "seconds from 0 to 3600", "\"3600.5\""},
        {"wait-until state PLAYING -0.5", "seconds from 0 to 3600", "\"-0.5\""},
        {"drag 1 2 3 4 7200", "seconds from 0 to 3600", "\"7200\""},
        {"focus GO", "focus \"NAME\"", "\"GO\""},
        {"expect cards-left many", "a whole number", "\"many\""},
        // What the script holds reaches the output escaped.
        {"jump\x1b[2J", "an action or a check", "\"jump\\x1b[2J\""},
        {"tap 1", "tap X Y", "the end of the line"},
        {"tap 1 2 3", "tap X Y", "\"3\""},
        {"click PLAY", "click \"NAME\"", "\"PLAY\""},
        {"click \"PLAY", "a closing quote", "\"click \"PLAY\""},
        {"swipe up", "swipe right|left [short]", "\"up\""},
        {"answer right short", "answer right|wrong", "\"short\""},
        {"key F13", "key NAME", "\"F13\""},
        {"expect state WINNING", "a game state", "\"WINNING\""},
        {"expect money 1.5", "a whole number", "\"1.5\""},
        {"expect saved coins 3", "expect saved level N or expect saved money N", "\"coins 3\""},
        {"pause now", "pause alone", "\"now\""},
        {"expect sound beep", "expect sound NAME (pickup, putback, swipe-yes", "\"beep\""},
        {"expect sound \"tap\"", "expect sound NAME", "\"\"tap\"\""},
        {"expect haptic warning", "expect haptic KIND (success, failure, soft, vibrate)",
         "\"warning\""},
        {"expect no-sound tap", "expect no-sound", "\"tap\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const scenario::Script s = ParseScript(std::string("wait 1\n") + c.line + "\nquit\n");
        ASSERT_TRUE(s.error);
        EXPECT_EQ(s.error->line, 2);
        EXPECT_NE(s.error->expected.find(c.expected), std::string::npos) << s.error->expected;
        EXPECT_EQ(s.error->found, c.found);
    }
}

TEST(ScenarioScriptTest, SkipsAByteOrderMarkAndGivesEachLineTheTimeoutBeforeIt) {
    const scenario::Script s = ParseScript(
        "\xEF\xBB\xBF"
        "expect state MAIN_MENU\n"
        "timeout 12.5\n"
        "focus \"GO TO LEVEL\"\n"
        "timeout 0\n"
        "expect cards-left 6\n");
    ASSERT_FALSE(s.error) << s.error->expected << " / " << s.error->found;
    ASSERT_EQ(s.steps.size(), 5u);
    EXPECT_EQ(s.steps[0].kind, Kind::ExpectState);
    EXPECT_EQ(s.steps[0].timeout, scenario::kDefaultTimeoutSeconds);
    EXPECT_EQ(s.steps[2].kind, Kind::Focus);
    EXPECT_EQ(s.steps[2].text, "GO TO LEVEL");
    EXPECT_EQ(s.steps[2].timeout, 12.5);
    EXPECT_EQ(s.steps[4].kind, Kind::ExpectCardsLeft);
    EXPECT_EQ(s.steps[4].timeout, 0);
    // A mark anywhere else is no mark.
    EXPECT_TRUE(ParseScript("wait 1\n\xEF\xBB\xBFwait 1\n").error);
}

}  // namespace
