#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The content files' JSON reader. The game starts by reading its content,
// and a general JSON library's reader, a character at a time through its
// token buffers, took the larger part of that start; this one reads the
// same language (RFC 8259: UTF-8 checked, \u escapes with their surrogate
// pairs, numbers as the JSON library keeps them) into a small tree that the
// loader walks once.
namespace content::json {

/// The text is not one JSON value: what() says where ("line 3, column 14: ...").
class SyntaxError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Value {
  public:
    /// A whole number without a sign is Unsigned, with one Integer; one too
    /// large for either, a fraction or an exponent makes a Float.
    enum class Kind { Null, Boolean, Integer, Unsigned, Float, Text, List, Object };
    using Member = std::pair<std::string, Value>;

    Kind kind() const { return kind_; }
    bool IsObject() const { return kind_ == Kind::Object; }
    bool IsList() const { return kind_ == Kind::List; }
    bool IsText() const { return kind_ == Kind::Text; }
    bool IsBoolean() const { return kind_ == Kind::Boolean; }
    bool IsWholeNumber() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned; }

    bool boolean() const { return boolean_; }
    /// The number of an Integer, an Unsigned, a Float; 0 for any other kind.
    std::int64_t integer() const { return kind_ == Kind::Integer ? integer_ : 0; }
    std::uint64_t unsignedNumber() const { return kind_ == Kind::Unsigned ? unsigned_ : 0; }
    double number() const { return kind_ == Kind::Float ? number_ : 0; }
    const std::string& text() const { return text_; }
    /// The entries of a list.
    const std::vector<Value>& list() const { return list_; }
    /// The members of an object in the order of their keys, each key once:
    /// of a key written twice the last value counts.
    const std::vector<Member>& members() const { return members_; }
    /// The member named `key`, or null.
    const Value* Find(std::string_view key) const;
    /// A number as written back for a message.
    std::string NumberText() const;

  private:
    friend class Reader;
    Kind kind_ = Kind::Null;
    bool boolean_ = false;
    union {
        std::int64_t integer_ = 0;
        std::uint64_t unsigned_;
        double number_;
    };
    std::string text_;
    std::vector<Value> list_;
    std::vector<Member> members_;
};

/// Reads `text` as one JSON value (a UTF-8 byte order mark before it is
/// skipped). Throws SyntaxError.
Value Parse(std::string_view text);

}  // namespace content::json
