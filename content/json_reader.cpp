#include "content/json_reader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <iterator>

namespace content::json {

const Value* Value::Find(std::string_view key) const {
    const auto it =
        std::lower_bound(members_.begin(), members_.end(), key,
                         [](const Member& m, std::string_view k) { return m.first < k; });
    return it != members_.end() && it->first == key ? &it->second : nullptr;
}

std::string Value::NumberText() const {
    switch (kind_) {
        case Kind::Integer:
            return std::to_string(integer_);
        case Kind::Unsigned:
            return std::to_string(unsigned_);
        default:
            return std::to_string(number_);
    }
}

// Recursive descent over the bytes; every failure names the line and the
// column (in bytes, both from 1) of the byte it stopped at.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    Value Document() {
        if (text_.starts_with("\xEF\xBB\xBF")) at_ = 3;
        Value value;
        ReadValue(value, 0);
        SkipSpace();
        if (at_ != text_.size()) Fail("expected the end of the text after the value");
        return value;
    }

  private:
    // Deeper than this is no content file: refused before the stack runs out.
    static constexpr int kMostDepth = 256;

    [[noreturn]] void Fail(const std::string& what) const {
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < at_ && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw SyntaxError("line " + std::to_string(line) + ", column " + std::to_string(column) +
                          ": " + what);
    }

    bool AtEnd() const { return at_ >= text_.size(); }
    char Peek() const { return text_[at_]; }

    void SkipSpace() {
        while (!AtEnd()) {
            const char c = Peek();
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
            ++at_;
        }
    }

    void ReadValue(Value& into, int depth) {
        SkipSpace();
        if (AtEnd()) Fail("unexpected end of the text; expected a value");
        switch (Peek()) {
            case '{':
                return ReadObject(into, depth + 1);
            case '[':
                return ReadList(into, depth + 1);
            case '"':
                into.kind_ = Value::Kind::Text;
                return ReadText(into.text_);
            case 't':
                return ReadLiteral("true", into, Value::Kind::Boolean, true);
            case 'f':
                return ReadLiteral("false", into, Value::Kind::Boolean, false);
            case 'n':
                return ReadLiteral("null", into, Value::Kind::Null, false);
            default:
                if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9')) return ReadNumber(into);
                Fail("unexpected character; expected a value");
        }
    }

    void ReadLiteral(std::string_view word, Value& into, Value::Kind kind, bool boolean) {
        if (text_.substr(at_, word.size()) != word)
            Fail("invalid literal; expected " + std::string(word));
        at_ += word.size();
        into.kind_ = kind;
        into.boolean_ = boolean;
    }

    void ReadObject(Value& into, int depth) {
        if (depth > kMostDepth) Fail("nested deeper than " + std::to_string(kMostDepth));
        into.kind_ = Value::Kind::Object;
        if (Empty('}')) return;
        std::vector<Value::Member>& members = Scratch(memberScratch_, depth);
        do {
            SkipSpace();
            if (AtEnd() || Peek() != '"') Fail("expected a member's name in double quotes");
            members.emplace_back();
            ReadText(members.back().first);
            SkipSpace();
            if (AtEnd() || Peek() != ':') Fail("expected ':' after a member's name");
            ++at_;
            ReadValue(members.back().second, depth);
        } while (Another('}', "an object's member"));
        // By key, each once, the last written winning. An object holds a
        // few members: an insertion sort, stable, in place.
        for (std::size_t i = 1; i < members.size(); ++i)
            for (std::size_t j = i; j > 0 && members[j].first < members[j - 1].first; --j)
                std::swap(members[j], members[j - 1]);
        std::size_t kept = 0;
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (i + 1 < members.size() && members[i + 1].first == members[i].first) continue;
            if (kept != i) members[kept] = std::move(members[i]);
            ++kept;
        }
        members.resize(kept);
        Keep(members, into.members_);
    }

    void ReadList(Value& into, int depth) {
        if (depth > kMostDepth) Fail("nested deeper than " + std::to_string(kMostDepth));
        into.kind_ = Value::Kind::List;
        if (Empty(']')) return;
        std::vector<Value>& entries = Scratch(listScratch_, depth);
        do {
            entries.emplace_back();
            ReadValue(entries.back(), depth);
        } while (Another(']', "a list's entry"));
        Keep(entries, into.list_);
    }

    // A container's entries gather in a vector kept for its depth, and move
    // to one of their exact size once they are all read: one allocation per
    // container instead of one per doubling. (A deque: a deeper level added
    // leaves the vectors of the levels above where they are.)
    template <class T>
    static std::vector<T>& Scratch(std::deque<std::vector<T>>& levels, int depth) {
        while (levels.size() <= static_cast<std::size_t>(depth)) levels.emplace_back();
        std::vector<T>& entries = levels[static_cast<std::size_t>(depth)];
        entries.clear();
        return entries;
    }
    template <class T>
    static void Keep(std::vector<T>& entries, std::vector<T>& into) {
        into.assign(std::make_move_iterator(entries.begin()),
                    std::make_move_iterator(entries.end()));
        entries.clear();
    }

    // At an object's or a list's opening: steps past it, and past `close`
    // when that follows at once (true: the container is empty).
    bool Empty(char close) {
        ++at_;
        SkipSpace();
        if (AtEnd() || Peek() != close) return false;
        ++at_;
        return true;
    }

    // After an entry: true past a ',' (another entry follows), false past `close`.
    bool Another(char close, const char* entry) {
        SkipSpace();
        const char c = AtEnd() ? '\0' : Peek();
        if (c != ',' && c != close) {
            const std::string expected = std::string("',' or '") + close + "'";
            if (AtEnd()) Fail("unexpected end of the text; expected " + expected);
            Fail("expected " + expected + " after " + entry);
        }
        ++at_;
        return c == ',';
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // The four hex digits after "\u"; at_ is on the 'u'.
    std::uint32_t ReadUnit() {
        std::uint32_t unit = 0;
        for (int i = 1; i <= 4; ++i) {
            const int digit = at_ + i < text_.size() ? Hex(text_[at_ + i]) : -1;
            if (digit < 0) {
                at_ += static_cast<std::size_t>(i);
                Fail("\\u must be followed by four hex digits");
            }
            unit = unit * 16 + static_cast<std::uint32_t>(digit);
        }
        at_ += 5;
        return unit;
    }

    static void AppendUtf8(std::string& out, std::uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // The length of the well-formed UTF-8 sequence at at_ (RFC 3629: no
    // overlong forms, no surrogates, nothing past U+10FFFF), 0 for none.
    std::size_t Utf8Length() const {
        const auto byte = [this](std::size_t i) {
            return at_ + i < text_.size() ? static_cast<unsigned char>(text_[at_ + i]) : 0u;
        };
        const auto tail = [&](std::size_t i, unsigned lo = 0x80, unsigned hi = 0xBF) {
            return byte(i) >= lo && byte(i) <= hi;
        };
        const unsigned lead = byte(0);
        if (lead >= 0xC2 && lead <= 0xDF) return tail(1) ? 2 : 0;
        if (lead == 0xE0) return tail(1, 0xA0) && tail(2) ? 3 : 0;
        if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
            return tail(1) && tail(2) ? 3 : 0;
        if (lead == 0xED) return tail(1, 0x80, 0x9F) && tail(2) ? 3 : 0;
        if (lead == 0xF0) return tail(1, 0x90) && tail(2) && tail(3) ? 4 : 0;
        if (lead >= 0xF1 && lead <= 0xF3) return tail(1) && tail(2) && tail(3) ? 4 : 0;
        if (lead == 0xF4) return tail(1, 0x80, 0x8F) && tail(2) && tail(3) ? 4 : 0;
        return 0;
    }

    void ReadText(std::string& out) {
        ++at_;  // '"'
        while (true) {
            // The plain run up to the next quote, escape, control or non-ASCII byte.
            const std::size_t start = at_;
            while (!AtEnd()) {
                const auto c = static_cast<unsigned char>(Peek());
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++at_;
            }
            out.append(text_.data() + start, at_ - start);
            if (AtEnd()) Fail("unexpected end of the text inside a string");
            const auto c = static_cast<unsigned char>(Peek());
            if (c == '"') {
                ++at_;
                return;
            }
            if (c < 0x20) Fail("control character inside a string (write it as an escape)");
            if (c >= 0x80) {
                const std::size_t length = Utf8Length();
                if (length == 0) Fail("invalid UTF-8 inside a string");
                out.append(text_.data() + at_, length);
                at_ += length;
                continue;
            }
            // An escape.
            if (at_ + 1 >= text_.size()) Fail("unexpected end of the text inside a string");
            ++at_;
            switch (Peek()) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    const std::size_t escape = at_ - 1;  // a surrogate's failure points here
                    std::uint32_t code = ReadUnit();
                    if (code >= 0xDC00 && code <= 0xDFFF) {
                        at_ = escape;
                        Fail("a low surrogate \\u escape without a high one before it");
                    }
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        const bool escaped = text_.substr(at_, 2) == "\\u";
                        if (escaped) ++at_;
                        const std::uint32_t low = escaped ? ReadUnit() : 0;
                        if (low < 0xDC00 || low > 0xDFFF) {
                            at_ = escape;
                            Fail("a high surrogate \\u escape must be followed by a low one");
                        }
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    }
                    AppendUtf8(out, code);
                    continue;  // ReadUnit moved past the digits
                }
                default:
                    Fail("invalid escape in a string");
            }
            ++at_;
        }
    }

    void ReadNumber(Value& into) {
        const std::size_t start = at_;
        const auto digits = [this] {
            const std::size_t from = at_;
            while (!AtEnd() && Peek() >= '0' && Peek() <= '9') ++at_;
            return at_ - from;
        };
        const bool negative = Peek() == '-';
        if (negative) ++at_;
        if (AtEnd() || Peek() < '0' || Peek() > '9') Fail("expected a digit in a number");
        if (Peek() == '0') {
            ++at_;
        } else {
            digits();
        }
        bool whole = true;
        if (!AtEnd() && Peek() == '.') {
            ++at_;
            if (digits() == 0) Fail("expected a digit after the decimal point");
            whole = false;
        }
        if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
            ++at_;
            if (!AtEnd() && (Peek() == '+' || Peek() == '-')) ++at_;
            if (digits() == 0) Fail("expected a digit in the exponent");
            whole = false;
        }
        const std::string token(text_.substr(start, at_ - start));
        if (whole) {
            errno = 0;
            char* end = nullptr;
            if (negative) {
                const long long v = std::strtoll(token.c_str(), &end, 10);
                if (errno == 0) {
                    into.kind_ = Value::Kind::Integer;
                    into.integer_ = v;
                    return;
                }
            } else {
                const unsigned long long v = std::strtoull(token.c_str(), &end, 10);
                if (errno == 0) {
                    into.kind_ = Value::Kind::Unsigned;
                    into.unsigned_ = v;
                    return;
                }
            }
        }
        // Too large a whole number is kept as a float, as the JSON library
        // does. strtod reads the C locale's decimal point; the game never
        // sets another locale.
        into.kind_ = Value::Kind::Float;
        into.number_ = std::strtod(token.c_str(), nullptr);
        if (!std::isfinite(into.number_)) {
            at_ = start;
            Fail("number " + token + " is out of range");
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::deque<std::vector<Value>> listScratch_;
    std::deque<std::vector<Value::Member>> memberScratch_;
};

Value Parse(std::string_view text) {
    return Reader(text).Document();
}

}  // namespace content::json
