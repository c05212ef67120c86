#pragma once
// The game's JSON: RapidJSON's tree, read and written through these few
// functions, so that every reader refuses the same things and every writer
// writes the same way.
#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::json {

using Document = rapidjson::Document;
using Value = rapidjson::Value;

/// Deeper than any file the game reads needs.
inline constexpr int kMaxDepth = 64;

/// Reads `text`, which must hold one JSON value and nothing after it, into
/// `into`, its strings copied into the document. Returns an empty string
/// when it did; otherwise why not, as one sentence for a message that names
/// the file itself ("parse error at line 3, column 7: Missing a comma or '}'
/// after an object member.", "nested deeper than 64", "key \"name\" appears
/// twice in one object"). Also refused: bytes that are not UTF-8, a NUL byte
/// and numbers past a double.
std::string Parse(std::string_view text, Document& into, int maxDepth = kMaxDepth);

/// A tree whose strings point into its own copy of the text it was read
/// from: cheaper to read where a file's tree lives only while the file is
/// looked at (the content at start).
class TextTree {
  public:
    TextTree() = default;
    TextTree(const TextTree&) = delete;
    TextTree& operator=(const TextTree&) = delete;

    const Value& root() const { return document_; }

  private:
    friend std::string Parse(std::string_view text, TextTree& into, int maxDepth);
    std::string text_;
    Document document_;
};

/// Parse, for a TextTree.
std::string Parse(std::string_view text, TextTree& into, int maxDepth = kMaxDepth);

/// What Walk hands each part of a text to, in the text's order. Each
/// returns false to stop the read there.
class Handler {
  public:
    virtual ~Handler() = default;
    virtual bool Null() = 0;
    virtual bool Bool(bool value) = 0;
    virtual bool Int64(std::int64_t value) = 0;
    /// Only for a whole number past the range of Int64.
    virtual bool Uint64(std::uint64_t value) = 0;
    /// A number with a fraction or an exponent (or past the range of
    /// Uint64), and its text as written ("1.50", "2e3").
    virtual bool Double(double value, std::string_view text) = 0;
    /// Texts are valid for the call only.
    virtual bool String(std::string_view text) = 0;
    virtual bool Key(std::string_view name) = 0;
    virtual bool StartObject() = 0;
    virtual bool EndObject() = 0;
    virtual bool StartArray() = 0;
    virtual bool EndArray() = 0;
};

/// Reads `text` as Parse does, with the same refusals and reasons, but
/// builds no tree: each part goes to `handler` as it is read, for a reader
/// that keeps little of a large text or refuses it early. (A key twice is
/// the handler's to notice.) Returns an empty string when the whole text
/// was read; when the handler stopped it, a reason that says so.
std::string Walk(std::string_view text, Handler& handler, int maxDepth = kMaxDepth);

/// True when `reason` (from Parse or Walk) says the text is no JSON at all
/// (its syntax, its encoding, a NUL byte, a number past a double), as
/// against JSON that the reader refuses (too deep, a key twice).
bool IsSyntaxError(std::string_view reason);

/// A string value's text (valid while the tree is); empty for any other
/// value.
inline std::string_view Text(const Value& value) {
    return value.IsString() ? std::string_view(value.GetString(), value.GetStringLength())
                            : std::string_view();
}

/// The member `key` of an object, or null (also when `object` is no object).
const Value* Find(const Value& object, std::string_view key);

/// A value made from `text`, copied with `document`'s allocator.
inline Value String(std::string_view text, Document& document) {
    return Value(text.data(), static_cast<rapidjson::SizeType>(text.size()),
                 document.GetAllocator());
}

enum class KeyOrder {
    AsBuilt,  ///< members as they were added
    Sorted,   ///< members by key, byte by byte
};

struct WriteOptions {
    KeyOrder order = KeyOrder::AsBuilt;
    /// Spaces per level, each member and element on a line of its own; 0:
    /// all on one line without spaces.
    int indent = 0;
};

/// `value` as JSON text. Strings are written as UTF-8 with only what JSON
/// requires escaped; bytes that are not UTF-8 are written as U+FFFD and a
/// number that is not finite as null, so the text always reads back.
std::string Write(const Value& value, WriteOptions options = {});

/// `text` as a JSON string, quotes included (as Write writes strings).
std::string Quote(std::string_view text);

}  // namespace engine::json
