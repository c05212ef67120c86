/*
 * Turns JSON text into a RapidJSON tree or a run of handler events, and a tree back into JSON
 * text. Both Parse forms go through Read, which looks for a NUL byte, lets RapidJSON's reader
 * drive a depth-counting builder, and then searches the finished tree for repeated keys. Walk
 * shares the NUL and depth checks but passes each event to the caller's Handler instead. Failures
 * travel as sentences, with the empty string meaning success, and the sentence's beginning is what
 * IsSyntaxError later tests. Writing is one recursive walk over the tree that feeds either of
 * RapidJSON's writers.
 */
#include "engine/base/json.h"

#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/base/log_text.h"
#include "engine/base/number_text.h"

namespace engine::json {
namespace {

/// What every read checks and how it reads numbers: the text must be UTF-8,
/// and a number is read to the double nearest to it (RapidJSON's quicker
/// default can be a unit in the last place off, so a double written with
/// all its digits would not always read back as itself).
/// How every reason for a text that is no JSON at all begins.
const std::string kSyntaxPrefix = "parse error ";

// Joined to the flags of Parse and of Walk alike, so a text is held to the same encoding and
// number rules whichever way it is read.
constexpr unsigned kReadFlags =
    rapidjson::kParseValidateEncodingFlag | rapidjson::kParseFullPrecisionFlag;

/// The document's own tree builder, counting how deep it is: past the
/// bound the read stops, so a text nested a million deep never becomes a
/// tree (nor a deep recursion).
class BoundedBuilder {
  public:
    // `maxDepth` is the deepest nesting still accepted: with 64, the 64th open bracket passes and
    // the 65th stops the read.
    BoundedBuilder(Document& document, int maxDepth) : document_(document), most_(maxDepth) {}

    bool Null() { return document_.Null(); }
    bool Bool(bool b) { return document_.Bool(b); }
    bool Int(int i) { return document_.Int(i); }
    bool Uint(unsigned u) { return document_.Uint(u); }
    bool Int64(std::int64_t i) { return document_.Int64(i); }
    bool Uint64(std::uint64_t u) { return document_.Uint64(u); }
    bool Double(double d) { return document_.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) {
        return document_.RawNumber(s, n, copy);
    }
    bool String(const char* s, rapidjson::SizeType n, bool copy) {
        return document_.String(s, n, copy);
    }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return document_.Key(s, n, copy); }
    bool StartObject() { return Deeper() && document_.StartObject(); }
    bool EndObject(rapidjson::SizeType n) {
        // Siblings must not add up: "[[],[]]" reaches depth 2, not 3, because each closing bracket
        // gives its level back.
        --depth_;
        return document_.EndObject(n);
    }
    bool StartArray() { return Deeper() && document_.StartArray(); }
    bool EndArray(rapidjson::SizeType n) {
        --depth_;
        return document_.EndArray(n);
    }

    bool tooDeep() const { return tooDeep_; }

  private:
    bool Deeper() {
        // The flag is set anew at each opening, yet a true value survives: returning false makes
        // the reader stop at once, so no later opening can reset it.
        tooDeep_ = ++depth_ > most_;
        return !tooDeep_;
    }
    Document& document_;
    int most_;
    int depth_ = 0;
    bool tooDeep_ = false;
};

/// Feeds a reader's events into a document (GenericDocument::Populate's
/// generator).
template <unsigned Flags, class Stream>
struct Feed {
    Stream& stream;
    BoundedBuilder& builder;
    rapidjson::ParseResult result;
    // The document argument goes unused because `builder` already holds the same document.
    // Populate takes the built tree over only when this returns true; after a stopped read it
    // drops the pieces and the document keeps the value it had.
    bool operator()(Document&) {
        rapidjson::Reader reader;
        result = reader.Parse<Flags>(stream, builder);
        return !result.IsError();
    }
};

std::string AtLineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') ++line, lineStart = i + 1;
    return "at line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

/// The first key that one object of the tree holds twice, or null. (The
/// reader keeps both; a reader of the tree would see only the first.)
const Value* TwiceHeldKey(const Value& value) {
    if (value.IsArray()) {
        for (const Value& element : value.GetArray())
            if (const Value* twice = TwiceHeldKey(element)) return twice;
        return nullptr;
    }
    if (!value.IsObject()) return nullptr;
    const auto members = value.GetObject();
    const auto keyOf = [](const Value::Member& m) { return Text(m.name); };
    // Small objects are compared pair by pair, at most 120 comparisons for 16 members, which needs
    // no allocation. Larger ones are sorted so that the cost doesn't grow with the square of the
    // member count.
    if (value.MemberCount() <= 16) {
        for (auto a = members.begin(); a != members.end(); ++a)
            for (auto b = members.begin(); b != a; ++b)
                if (keyOf(*a) == keyOf(*b)) return &a->name;
    } else {
        // Pointers are sorted, not members, so the tree keeps its order. Equal keys end up side by
        // side; if several keys repeat, the one reported is the first by bytes, not by place in
        // the text.
        std::vector<const Value*> names;
        names.reserve(value.MemberCount());
        for (const auto& m : members) names.push_back(&m.name);
        std::sort(names.begin(), names.end(),
                  [](const Value* x, const Value* y) { return Text(*x) < Text(*y); });
        const auto twice =
            std::adjacent_find(names.begin(), names.end(),
                               [](const Value* x, const Value* y) { return Text(*x) == Text(*y); });
        if (twice != names.end()) return *twice;
    }
    // The object's own keys come first, then those of its values. The recursion is no deeper than
    // the tree, which the builder has already bounded.
    for (const auto& m : members)
        if (const Value* twice = TwiceHeldKey(m.value)) return twice;
    return nullptr;
}

// `text` is the source as the caller gave it and serves for the NUL check and the error positions;
// the parsing itself runs on `stream`. They are separate because an in-place read overwrites the
// bytes behind its stream.
template <unsigned Flags, class Stream>
std::string Read(std::string_view text, Stream& stream, Document& into, int maxDepth) {
    // This has to come before the parse: the reader takes a NUL for the end of its input, so
    // whatever followed one after a complete value would go unnoticed.
    if (const void* nul = std::memchr(text.data(), '\0', text.size()))
        return kSyntaxPrefix +
               AtLineAndColumn(
                   text, static_cast<std::size_t>(static_cast<const char*>(nul) - text.data())) +
               ": a NUL byte";
    BoundedBuilder builder(into, maxDepth);
    Feed<Flags | kReadFlags, Stream> feed{stream, builder, {}};
    into.Populate(feed);
    // Asked before the parse error, because stopping the builder also leaves a termination error
    // in the result, and that would hide the real reason.
    if (builder.tooDeep()) return "nested deeper than " + std::to_string(maxDepth);
    if (feed.result.IsError())
        return kSyntaxPrefix + AtLineAndColumn(text, feed.result.Offset()) + ": " +
               rapidjson::GetParseError_En(feed.result.Code());
    // Only a complete tree gets here. `into` already holds it, so after this refusal the document
    // is filled although the returned reason isn't empty.
    if (const Value* twice = TwiceHeldKey(into))
        return "key " + Quoted(Text(*twice)) + " appears twice in one object";
    return {};
}

using TextStream = rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream>;

/// A reader's events handed to a json::Handler, counting how deep they
/// are: past the bound the read stops (nor does the reader recurse deeper).
class HandlerFeed {
  public:
    // `stream` must be the very stream the reader consumes, and `text` the bytes beneath it, since
    // Double uses the stream's position as an index into the text.
    HandlerFeed(Handler& handler, int maxDepth, std::string_view text, const TextStream& stream)
        : handler_(handler), most_(maxDepth), text_(text), stream_(stream) {}

    bool Null() { return handler_.Null(); }
    bool Bool(bool b) { return handler_.Bool(b); }
    bool Int(int i) { return handler_.Int64(i); }
    bool Uint(unsigned u) { return handler_.Int64(u); }
    bool Int64(std::int64_t i) { return handler_.Int64(i); }
    bool Uint64(std::uint64_t u) {
        constexpr auto kMostInt64 =
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        // The reader reports a non-negative number too big for 32 bits as Uint64 even if it fits a
        // signed one. So 5000000000 is passed on as Int64, and only values from
        // 9223372036854775808 up reach the handler's Uint64.
        return u <= kMostInt64 ? handler_.Int64(static_cast<std::int64_t>(u)) : handler_.Uint64(u);
    }
    bool Double(double d) {
        // The reader stands just past the number, whose characters none of
        // the ones before it (a bracket, a comma, a colon or a space) is.
        const std::size_t end = std::min<std::size_t>(stream_.Tell(), text_.size());
        std::size_t start = end;
        // Steps back over the characters a number can have. In "[1.50]" the reader stands at 5,
        // the scan stops at 1 behind the bracket, and the handler gets "1.50" with its last zero.
        while (start > 0 &&
               std::string_view("0123456789+-.eE").find(text_[start - 1]) != std::string_view::npos)
            --start;
        return handler_.Double(d, text_.substr(start, end - start));
    }
    bool RawNumber(const char*, rapidjson::SizeType, bool) { return false; }  // not asked for
    bool String(const char* s, rapidjson::SizeType n, bool) { return handler_.String({s, n}); }
    bool Key(const char* s, rapidjson::SizeType n, bool) { return handler_.Key({s, n}); }
    bool StartObject() { return Deeper() && handler_.StartObject(); }
    bool EndObject(rapidjson::SizeType) {
        --depth_;
        return handler_.EndObject();
    }
    bool StartArray() { return Deeper() && handler_.StartArray(); }
    bool EndArray(rapidjson::SizeType) {
        --depth_;
        return handler_.EndArray();
    }

    bool tooDeep() const { return tooDeep_; }

  private:
    bool Deeper() {
        tooDeep_ = ++depth_ > most_;
        return !tooDeep_;
    }
    Handler& handler_;
    int most_;
    std::string_view text_;
    const TextStream& stream_;
    int depth_ = 0;
    bool tooDeep_ = false;
};

/// True when some byte of `text` is not part of a UTF-8 sequence.
bool NeedsReplacing(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = Utf8Length(text, at);
        if (n == 0) return true;
        at += n;
    }
    return false;
}

/// `text` with every such byte replaced by U+FFFD.
std::string Replaced(std::string_view text) {
    std::string out;
    // Each replaced byte grows from one to three, so the spare 8 bytes cover four replacements
    // before the string has to grow.
    out.reserve(text.size() + 8);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = Utf8Length(text, at);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Moves on by one byte only, so a valid character right after a bad byte is kept. A
            // three-byte sequence cut to two bytes gives two replacement characters.
            ++at;
        } else {
            out.append(text.substr(at, n));
            at += n;
        }
    }
    return out;
}

// RapidJSON's writers don't validate UTF-8 by default, so bad bytes have to be replaced
// beforehand. Text that is already valid is written without a copy.
template <class Writer>
void WriteString(Writer& writer, std::string_view text) {
    if (!NeedsReplacing(text)) {
        writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
        return;
    }
    const std::string clean = Replaced(text);
    writer.String(clean.data(), static_cast<rapidjson::SizeType>(clean.size()));
}

/// A finite double as the files have it: fixed with at least one decimal
/// ("1.0", "0.001") from 1e-4 up to 15 integral digits, otherwise "1e+16",
/// "1.5e-05".
std::string DoubleText(double value) {
    std::string out;
    // signbit rather than `value < 0`, so that negative zero keeps its sign and is written "-0.0".
    if (std::signbit(value)) {
        out += '-';
        value = -value;
    }
    // Zero must leave here: ShortestDigits finds the exponent from the first digit that isn't 0,
    // and zero has none.
    if (value == 0) return out + "0.0";
    std::string digits;
    int exponent = 0;
    ShortestDigits(value, digits, exponent);
    const std::string_view d(digits);
    const int k = static_cast<int>(digits.size());
    const int n = exponent + 1;  // where the point goes
    // Whole numbers: 1500 has the digits "15" and n = 4, so two zeros and ".0" follow. The ".0"
    // keeps the number a double when it is read back.
    if (k <= n && n <= 15) {
        out.append(d).append(static_cast<std::size_t>(n - k), '0').append(".0");
    } else if (0 < n && n <= 15) {
        out.append(d.substr(0, static_cast<std::size_t>(n)))
            .append(".")
            .append(d.substr(static_cast<std::size_t>(n)));
    } else if (-4 < n && n <= 0) {
        // 0.00015 has the digits "15" and n = -3, so three zeros go between the point and the
        // digits.
        out.append("0.").append(static_cast<std::size_t>(-n), '0').append(d);
    } else {
        out += d[0];
        if (k > 1) out.append(".").append(d.substr(1));
        const int e = n - 1;
        out += e < 0 ? "e-" : "e+";
        const std::string power = std::to_string(e < 0 ? -e : e);
        // The exponent has at least two digits: 0.000015 has n = -4, too small for the fixed form,
        // and becomes "1.5e-05".
        if (power.size() < 2) out += '0';
        out += power;
    }
    return out;
}

// A template because RapidJSON's writer methods aren't virtual: called through a plain Writer, a
// PrettyWriter would lose its indentation.
template <class Writer>
void WriteValue(Writer& writer, const Value& value, KeyOrder order) {
    switch (value.GetType()) {
        case rapidjson::kNullType:
            writer.Null();
            return;
        case rapidjson::kFalseType:
            writer.Bool(false);
            return;
        case rapidjson::kTrueType:
            writer.Bool(true);
            return;
        case rapidjson::kStringType:
            WriteString(writer, Text(value));
            return;
        case rapidjson::kNumberType:
            // Whole numbers are tested first and keep their exact 64-bit value; IsInt64 is then
            // left with the negative ones. A value stored as a double matches neither test, even
            // if it is whole, so 1.0 stays "1.0".
            if (value.IsUint64())
                writer.Uint64(value.GetUint64());
            else if (value.IsInt64())
                writer.Int64(value.GetInt64());
            else if (std::isfinite(value.GetDouble())) {
                const std::string text = DoubleText(value.GetDouble());
                // RawValue puts the text in unchanged, which keeps DoubleText's form instead of
                // the writer's own number format.
                writer.RawValue(text.data(), text.size(), rapidjson::kNumberType);
            } else
                writer.Null();
            return;
        case rapidjson::kArrayType:
            writer.StartArray();
            for (const Value& element : value.GetArray()) WriteValue(writer, element, order);
            writer.EndArray();
            return;
        case rapidjson::kObjectType: {
            writer.StartObject();
            std::vector<const Value::Member*> members;
            members.reserve(value.MemberCount());
            for (const auto& m : value.GetObject()) members.push_back(&m);
            // Sorts pointers, so the const tree isn't touched. The sort is stable, so if a tree
            // built in code holds a key twice, the two keep their order.
            if (order == KeyOrder::Sorted)
                std::stable_sort(members.begin(), members.end(),
                                 [](const Value::Member* a, const Value::Member* b) {
                                     return Text(a->name) < Text(b->name);
                                 });
            for (const Value::Member* m : members) {
                // The writer tells names from values by their turn within the object, so a name
                // can go through the same string path, replacement included.
                WriteString(writer, Text(m->name));
                WriteValue(writer, m->value, order);
            }
            writer.EndObject();
            return;
        }
    }
}

}  // namespace

// The length is passed along, so `text` needn't end in a NUL. The encoded stream skips a UTF-8
// byte-order mark at the start.
std::string Parse(std::string_view text, Document& into, int maxDepth) {
    rapidjson::MemoryStream bytes(text.data(), text.size());
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(bytes);
    return Read<rapidjson::kParseDefaultFlags>(text, stream, into, maxDepth);
}

std::string Parse(std::string_view text, TextTree& into, int maxDepth) {
    // Read in place: strings are unescaped into the copy and point there,
    // instead of each being copied out once more.
    into.text_.assign(text);
    // This stream has no length and reads up to a NUL, which the std::string supplies after its
    // last character.
    rapidjson::InsituStringStream stream(into.text_.data());
    return Read<rapidjson::kParseInsituFlag>(text, stream, into.document_, maxDepth);
}

std::string Walk(std::string_view text, Handler& handler, int maxDepth) {
    if (const void* nul = std::memchr(text.data(), '\0', text.size()))
        return kSyntaxPrefix +
               AtLineAndColumn(
                   text, static_cast<std::size_t>(static_cast<const char*>(nul) - text.data())) +
               ": a NUL byte";
    rapidjson::MemoryStream bytes(text.data(), text.size());
    TextStream stream(bytes);
    HandlerFeed feed(handler, maxDepth, text, stream);
    rapidjson::Reader reader;
    const rapidjson::ParseResult result = reader.Parse<kReadFlags>(stream, feed);
    // As in Read, depth is asked about first, since the stop it causes also shows up as a parse
    // error.
    if (feed.tooDeep()) return "nested deeper than " + std::to_string(maxDepth);
    if (result.IsError())
        return kSyntaxPrefix + AtLineAndColumn(text, result.Offset()) + ": " +
               rapidjson::GetParseError_En(result.Code());
    return {};
}

// Works only while each syntax reason is built from kSyntaxPrefix and the depth and repeated-key
// reasons start differently.
bool IsSyntaxError(std::string_view reason) {
    return reason.starts_with(kSyntaxPrefix);
}

const Value* Find(const Value& object, std::string_view key) {
    if (!object.IsObject()) return nullptr;
    // A linear search that returns the first match. The pointer leads into the tree, so it lasts
    // only as long as that member stays in place.
    for (const auto& m : object.GetObject())
        if (Text(m.name) == key) return &m.value;
    return nullptr;
}

std::string Write(const Value& value, WriteOptions options) {
    rapidjson::StringBuffer buffer;
    if (options.indent > 0) {
        // An indent of 0 or less takes the other branch, so the cast to unsigned never sees a
        // negative number.
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.SetIndent(' ', static_cast<unsigned>(options.indent));
        WriteValue(writer, value, options.order);
    } else {
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        WriteValue(writer, value, options.order);
    }
    return {buffer.GetString(), buffer.GetSize()};
}

std::string Quote(std::string_view text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    WriteString(writer, text);
    return {buffer.GetString(), buffer.GetSize()};
}

}  // namespace engine::json
