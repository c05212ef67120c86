#include "content/json_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using content::json::Value;
using Kind = Value::Kind;

// The JSON library is the reference: the content reader must read every
// text as it does, and refuse what it refuses.
void ExpectSame(const Value& ours, const nlohmann::json& theirs, const std::string& where) {
    SCOPED_TRACE(where);
    switch (ours.kind()) {
        case Kind::Null:
            EXPECT_TRUE(theirs.is_null());
            break;
        case Kind::Boolean:
            ASSERT_TRUE(theirs.is_boolean());
            EXPECT_EQ(ours.boolean(), theirs.get<bool>());
            break;
        case Kind::Integer:
            ASSERT_TRUE(theirs.is_number_integer() && !theirs.is_number_unsigned());
            EXPECT_EQ(ours.integer(), theirs.get<std::int64_t>());
            break;
        case Kind::Unsigned:
            ASSERT_TRUE(theirs.is_number_unsigned());
            EXPECT_EQ(ours.unsignedNumber(), theirs.get<std::uint64_t>());
            break;
        case Kind::Float:
            ASSERT_TRUE(theirs.is_number_float());
            EXPECT_EQ(ours.number(), theirs.get<double>());
            break;
        case Kind::Text:
            ASSERT_TRUE(theirs.is_string());
            EXPECT_EQ(ours.text(), theirs.get<std::string>());
            break;
        case Kind::List:
            ASSERT_TRUE(theirs.is_array());
            ASSERT_EQ(ours.list().size(), theirs.size());
            for (std::size_t i = 0; i < ours.list().size(); ++i)
                ExpectSame(ours.list()[i], theirs[i], where + "[" + std::to_string(i) + "]");
            break;
        case Kind::Object: {
            ASSERT_TRUE(theirs.is_object());
            ASSERT_EQ(ours.members().size(), theirs.size());
            std::size_t i = 0;
            for (const auto& [key, value] : theirs.items()) {  // both in key order
                EXPECT_EQ(ours.members()[i].first, key);
                ExpectSame(ours.members()[i].second, value, where + "." + key);
                EXPECT_EQ(ours.Find(key), &ours.members()[i].second);
                ++i;
            }
            break;
        }
    }
}

TEST(JsonReaderTest, ReadsWhatTheJsonLibraryReads) {
    const std::vector<std::string> texts = {
        R"({"b": true, "a": [1, -2, 0, 18446744073709551615, -9223372036854775808], "c": null})",
        R"({"big": 18446744073709551616, "small": -9223372036854775809, "f": 1.5e-3, "z": -0.0})",
        R"({"tiny": 1e-400, "e": 2E+2, "list": [[], {}, [[]]]})",
        R"({"esc": "\"\\\/\b\f\n\r\t", "u": "\u00e9\u20ac\ud83c\udf4e\u0000x", "raw": "🍎 é €"})",
        R"({"same": 1, "other": 2, "same": 3})",  // the last one counts
        "\xEF\xBB\xBF {\"bom\": \"skipped\"} \n",
        " \t\r\n[ \"not only objects\" , 1 ] ",
        R"("a text alone")",
        "{\"k\": \"\xF4\x8F\xBF\xBF \xED\x9F\xBF \xE0\xA0\x80\"}",  // edges of RFC 3629
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        ExpectSame(content::json::Parse(text), nlohmann::json::parse(text), "");
    }
}

TEST(JsonReaderTest, RefusesWhatTheJsonLibraryRefusesAndSaysWhere) {
    struct Case {
        std::string text;
        std::string where;  // the start of the message
    };
    const std::vector<Case> cases = {
        {"", "line 1, column 1:"},
        {"{\"a\": 1,\n  \"b\" 2}", "line 2, column 7:"},
        {"{\"a\": [1, 2}", "line 1, column 12:"},
        {"{\"a\": 1} x", "line 1, column 10:"},
        {"{\"a\": tru}", "line 1, column 7:"},
        {"{a: 1}", "line 1, column 2:"},
        {"[01]", "line 1, column 3:"},
        {"[1.]", "line 1, column 4:"},
        {"[-]", "line 1, column 3:"},
        {"[1e400]", "line 1, column 2:"},
        {"[\"\\x\"]", "line 1, column 4:"},
        {"[\"\\u12g4\"]", "line 1, column 7:"},
        {"[\"\\udc00\"]", "line 1, column 3:"},
        {"[\"\\ud83c x\"]", "line 1, column 3:"},
        {"[\"tab\there\"]", "line 1, column 6:"},
        {"[\"open", "line 1, column 7:"},
        {"[\"\xC0\xAF\"]", "line 1, column 3:"},          // overlong
        {"[\"\xED\xA0\x80\"]", "line 1, column 3:"},      // a surrogate written out
        {"[\"\xF4\x90\x80\x80\"]", "line 1, column 3:"},  // past U+10FFFF
        {std::string(300, '[') + std::string(300, ']'), "line 1, column 257:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.text.size() < 300) {  // the library has no bound on nesting
            EXPECT_FALSE(nlohmann::json::accept(c.text));
        }
        try {
            content::json::Parse(c.text);
            ADD_FAILURE() << "read without an error";
        } catch (const content::json::SyntaxError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(c.where)) << e.what();
        }
    }
}

}  // namespace
