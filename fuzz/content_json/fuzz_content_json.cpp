#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "content/json_reader.h"

// The content's JSON reader must read every text as the JSON library does
// and refuse what it refuses. Two differences are allowed, where the reader
// is the stricter: nesting deeper than it takes, which it refuses as such,
// and a NUL byte, which the library takes for the end of the text (it reads
// "1\0garbage" as 1) and the reader refuses wherever it stands. Anything
// else (another value, an exception other than SyntaxError, a crash, a
// sanitizer report) is a finding.

namespace {

using content::json::Value;
using Kind = Value::Kind;

bool Same(const Value& ours, const nlohmann::json& theirs) {
    switch (ours.kind()) {
        case Kind::Null:
            return theirs.is_null();
        case Kind::Boolean:
            return theirs.is_boolean() && ours.boolean() == theirs.get<bool>();
        case Kind::Integer:
            return theirs.is_number_integer() && !theirs.is_number_unsigned() &&
                   ours.integer() == theirs.get<std::int64_t>();
        case Kind::Unsigned:
            return theirs.is_number_unsigned() &&
                   ours.unsignedNumber() == theirs.get<std::uint64_t>();
        case Kind::Float: {
            if (!theirs.is_number_float()) return false;
            const double a = ours.number(), b = theirs.get<double>();
            return a == b && std::signbit(a) == std::signbit(b);
        }
        case Kind::Text:
            return theirs.is_string() && ours.text() == theirs.get_ref<const std::string&>();
        case Kind::List: {
            if (!theirs.is_array() || ours.list().size() != theirs.size()) return false;
            for (std::size_t i = 0; i < ours.list().size(); ++i)
                if (!Same(ours.list()[i], theirs[i])) return false;
            return true;
        }
        case Kind::Object: {
            if (!theirs.is_object() || ours.members().size() != theirs.size()) return false;
            std::size_t i = 0;
            for (const auto& [key, value] : theirs.items()) {  // both in key order
                const Value::Member& member = ours.members()[i++];
                if (member.first != key || !Same(member.second, value)) return false;
                if (ours.Find(key) != &member.second) return false;
            }
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nlohmann::json theirs;
    bool theyRead = true;
    try {
        theirs = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception&) {
        theyRead = false;
    }
    try {
        const Value ours = content::json::Parse(text);
        if (!theyRead || !Same(ours, theirs)) std::abort();
    } catch (const content::json::SyntaxError& e) {
        const bool stricter =
            text.find('\0') != std::string_view::npos ||
            std::string_view(e.what()).find("nested deeper than") != std::string_view::npos;
        if (theyRead && !stricter) std::abort();
    }
    return 0;
}
