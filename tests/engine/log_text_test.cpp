#include "engine/base/log_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LogTextTest, OutsideTextIsEscapedAndCut) {
    struct Case {
        std::string in;
        std::size_t limit;
        std::string out;
    };
    const Case cases[] = {
        {"plain 3/1/2", 200, "plain 3/1/2"},
        {"a\nforged line", 200, "a\\x0aforged line"},
        {"\x1b[31mred\x1b[0m", 200, "\\x1b[31mred\\x1b[0m"},
        {"quote \" and \\", 200, "quote \\x22 and \\x5c"},
        {"caf\xc3\xa9 \xf0\x9f\x8d\x8e", 200, "caf\xc3\xa9 \xf0\x9f\x8d\x8e"},
        {"bad \xff\xc3 \xed\xa0\x80 \xc0\xaf", 200, "bad \\xff\\xc3 \\xed\\xa0\\x80 \\xc0\\xaf"},
        {std::string(300, 'x'), 200, std::string(200, 'x') + "... (300 bytes)"},
        // A cut never splits a character.
        {"ab\xc3\xa9", 3, "ab... (4 bytes)"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::LogSafe(c.in, c.limit), c.out) << c.in;
    EXPECT_EQ(engine::Quoted("x\ty"), "\"x\\x09y\"");
}

}  // namespace
