#include "engine/base/json.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace {

using engine::json::Document;
using engine::json::KeyOrder;
using engine::json::TextTree;
using engine::json::Value;

// Both readers refuse the same texts, each with a reason that says where.
TEST(JsonTest, BothReadersRefuseWhatIsNotOneWholeJsonValue) {
    const struct {
        std::string text, reason;
    } cases[] = {
        {"{\"a\": 1,}", "parse error at line 1, column 9: Missing a name for object member."},
        {"{\n  \"a\": 1\n  \"b\": 2\n}",
         "parse error at line 3, column 3: Missing a comma or '}' "
         "after an object member."},
        {"[1] [2]",
         "parse error at line 1, column 5: The document root must not be followed by "
         "other values."},
        {"", "parse error at line 1, column 1: The document is empty."},
        {std::string("[\"a\0b\"]", 7), "parse error at line 1, column 4: a NUL byte"},
        {"[\"\xC3\x28\"]", "parse error at line 1, column 3: Invalid encoding in string."},
        {"[1e400]", "parse error at line 1, column 2: Number too big to be stored in double."},
        {"{\"k\": {\"x\": 1, \"x\": 2}}", "key \"x\" appears twice in one object"},
        {std::string(65, '[') + std::string(65, ']'), "nested deeper than 64"},
    };
    for (const auto& c : cases) {
        Document document;
        EXPECT_EQ(engine::json::Parse(c.text, document), c.reason) << c.text;
        TextTree tree;
        EXPECT_EQ(engine::json::Parse(c.text, tree), c.reason) << c.text;
    }
    // A key twice among many is found too (the long objects are sorted).
    std::string many = "{";
    for (int i = 0; i < 40; ++i) many += "\"k" + std::to_string(i) + "\": 0,";
    many += "\"k7\": 1}";
    Document document;
    EXPECT_EQ(engine::json::Parse(many, document), "key \"k7\" appears twice in one object");
    Document deep;
    EXPECT_EQ(engine::json::Parse(std::string(64, '[') + std::string(64, ']'), deep), "");
    // Only what is no JSON at all counts as a syntax error.
    EXPECT_TRUE(engine::json::IsSyntaxError(engine::json::Parse("[1,]", deep)));
    EXPECT_TRUE(engine::json::IsSyntaxError(engine::json::Parse("[\"\xFF\"]", deep)));
    EXPECT_FALSE(engine::json::IsSyntaxError(engine::json::Parse("{\"a\":1,\"a\":2}", deep)));
    EXPECT_FALSE(engine::json::IsSyntaxError(engine::json::Parse(std::string(65, '['), deep)));
    EXPECT_FALSE(engine::json::IsSyntaxError(""));
}

/// Writes down what a walk hands it, and stops at the key "stop".
class Transcript : public engine::json::Handler {
  public:
    bool Null() override { return Add("null"); }
    bool Bool(bool value) override { return Add(value ? "true" : "false"); }
    bool Int64(std::int64_t value) override { return Add("i" + std::to_string(value)); }
    bool Uint64(std::uint64_t value) override { return Add("u" + std::to_string(value)); }
    bool Double(double value, std::string_view text) override {
        return Add("d" + engine::json::Write(Value(value)) + "=" + std::string(text));
    }
    bool String(std::string_view text) override { return Add("'" + std::string(text) + "'"); }
    bool Key(std::string_view name) override {
        return name != "stop" && Add(std::string(name) + ":");
    }
    bool StartObject() override { return Add("{"); }
    bool EndObject() override { return Add("}"); }
    bool StartArray() override { return Add("["); }
    bool EndArray() override { return Add("]"); }

    std::string parts;

  private:
    bool Add(const std::string& part) {
        parts += part + " ";
        return true;
    }
};

// A walk refuses what Parse refuses, for the same reasons, a key twice
// aside; it hands on every part in order, and a handler's false stops it.
TEST(JsonTest, AWalkReadsAsParseDoesWithoutATree) {
    for (const std::string& bad :
         {std::string("{\"a\": 1,}"), std::string("[1] [2]"), std::string(""),
          std::string("[\"a\0b\"]", 7), std::string("[\"\xC3\x28\"]"), std::string("[1e400]"),
          std::string(65, '[') + std::string(65, ']')}) {
        Document document;
        Transcript walked;
        EXPECT_EQ(engine::json::Walk(bad, walked), engine::json::Parse(bad, document)) << bad;
    }
    Transcript walked;
    EXPECT_EQ(engine::json::Walk(R"({"a": [null, true, -3, 4000000000, 18446744073709551615,)"
                                 R"( 1.50, -2E+3, "x\u00e9"], "b": {}, "a": 1})",
                                 walked),
              "");
    EXPECT_EQ(walked.parts,
              "{ a: [ null true i-3 i4000000000 u18446744073709551615 d1.5=1.50 d-2000.0=-2E+3 "
              "'x\xC3\xA9' ] b: { } "
              "a: i1 } ");
    Transcript stopped;
    EXPECT_NE(engine::json::Walk(R"({"a": 1, "stop": 2, "c": 3})", stopped), "");
    EXPECT_EQ(stopped.parts, "{ a: i1 ");
}

// A tree read in place holds the text's strings unescaped, independent of
// the caller's text.
TEST(JsonTest, ATextTreeKeepsItsOwnCopyOfTheText) {
    TextTree tree;
    {
        std::string text = R"({"name": "caf\u00e9 \"x\"\n", "n": -3})";
        ASSERT_EQ(engine::json::Parse(text, tree), "");
        text.assign(text.size(), '#');
    }
    EXPECT_EQ(engine::json::Text(*engine::json::Find(tree.root(), "name")), "caf\xC3\xA9 \"x\"\n");
    EXPECT_EQ(engine::json::Find(tree.root(), "n")->GetInt(), -3);
    EXPECT_EQ(engine::json::Find(tree.root(), "missing"), nullptr);
    EXPECT_EQ(engine::json::Find(*engine::json::Find(tree.root(), "n"), "n"), nullptr);
}

// What is written reads back: sorted or as built, compact or indented,
// bad UTF-8 and non-finite numbers included.
TEST(JsonTest, WritingKeepsOrderOrSortsAndAlwaysReadsBack) {
    Document d;
    d.SetObject();
    auto& a = d.GetAllocator();
    d.AddMember("b", 1, a);
    d.AddMember("a", rapidjson::Value(rapidjson::kArrayType).PushBack(0.5, a).PushBack(2, a), a);
    d.AddMember("c", engine::json::String("x\x01\xFFy", d), a);
    d.AddMember("n", std::numeric_limits<double>::quiet_NaN(), a);
    d.AddMember("e", rapidjson::Value(rapidjson::kObjectType), a);
    EXPECT_EQ(engine::json::Write(d),
              "{\"b\":1,\"a\":[0.5,2],\"c\":\"x\\u0001\xEF\xBF\xBDy\",\"n\":null,\"e\":{}}");
    EXPECT_EQ(
        engine::json::Write(d, {KeyOrder::Sorted, 2}),
        "{\n  \"a\": [\n    0.5,\n    2\n  ],\n  \"b\": 1,\n  \"c\": \"x\\u0001\xEF\xBF\xBDy\",\n"
        "  \"e\": {},\n  \"n\": null\n}");
    Document back;
    EXPECT_EQ(engine::json::Parse(engine::json::Write(d), back), "");
    EXPECT_EQ(engine::json::Quote("say \"hi\"\\"), "\"say \\\"hi\\\"\\\\\"");
    // Whole numbers stay whole, doubles keep a point, as the files had them.
    Document n;
    ASSERT_EQ(engine::json::Parse("[1, -2, 1.0, 0.1, 18446744073709551615]", n), "");
    EXPECT_EQ(engine::json::Write(n), "[1,-2,1.0,0.1,18446744073709551615]");
}

// A double written with all its digits reads back as the very same double
// (a quick reader can be one unit in the last place off).
TEST(JsonTest, EveryDoubleReadsBackAsItself) {
    std::uint64_t bits = 0x9E3779B97F4A7C15u;
    int wrong = 0;
    for (int i = 0; i < 20000; ++i) {
        bits ^= bits << 13, bits ^= bits >> 7, bits ^= bits << 17;
        const double x = std::bit_cast<double>(bits);
        if (!std::isfinite(x)) continue;
        Document d;
        d.SetArray().PushBack(x, d.GetAllocator());
        const std::string text = engine::json::Write(d);
        Document back;
        ASSERT_EQ(engine::json::Parse(text, back), "") << text;
        const double y = back[0].GetDouble();
        if (std::bit_cast<std::uint64_t>(y) != bits && ++wrong <= 3) ADD_FAILURE() << text;
    }
    EXPECT_EQ(wrong, 0);
}

// Doubles are written in the shortest digits that read back, the closest of
// them (a tie to the even digit: 555.68f is exactly ...8125), in the form
// the files have always had: past 15 integral digits or below 1e-4 the
// exponent is signed and at least two digits long.
TEST(JsonTest, DoublesAreWrittenInTheFilesOwnDigits) {
    Document d;
    d.SetArray();
    auto& a = d.GetAllocator();
    for (const double x :
         {double(279.07f), double(555.68f), double(0.1f), 1e15, 1.5e-5, 0.0001, 123456789012345.0,
          5e-324, 1.7976931348623157e308, -0.0, 1.0 / 3, -2.5e100})
        d.PushBack(x, a);
    EXPECT_EQ(engine::json::Write(d),
              "[279.07000732421875,555.6799926757812,0.10000000149011612,1e+15,1.5e-05,0.0001,"
              "123456789012345.0,5e-324,1.7976931348623157e+308,-0.0,0.3333333333333333,"
              "-2.5e+100]");
    Document back;
    ASSERT_EQ(engine::json::Parse(engine::json::Write(d), back), "");
    for (rapidjson::SizeType i = 0; i < d.Size(); ++i)
        EXPECT_EQ(back[i].GetDouble(), d[i].GetDouble()) << i;
}

}  // namespace
