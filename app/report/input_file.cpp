/*
 * Turns outside text into checked values: files are read up to a size limit, CSV lines are cut
 * into fields, and numbers are accepted only if the entire text fits the asked range. Failures are
 * thrown as std::runtime_error, with the parsers putting the caller's `where` in front;
 * JsonDepthWithin instead answers false. No state is kept between calls. The overwrite check
 * compares against the inputs recorded in the runs, so it can only come after they are read.
 */
#include "app/report/input_file.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "app/report/report_data.h"
#include "app/report/statistics.h"
#include "engine/base/log_text.h"
#include "engine/platform/file_read.h"

namespace report {
namespace {

// Up to 2^53 a double holds each whole number exactly; 2^53 + 1 would already round to its
// neighbour, and shares would be worked out from a changed count.
constexpr std::uint64_t kExactInDouble = std::uint64_t{1} << 53;

// Does not return, so the parsers can go on after their checks as if the text were good.
[[noreturn]] void Refuse(const std::string& where, std::string_view text, const std::string& want) {
    // A hostile field could be long: the message quotes only its start.
    const std::string shown(text.substr(0, 40));
    throw std::runtime_error(where + ": \"" + shown + (text.size() > 40 ? "..." : "") +
                             "\" is not " + want);
}

// Takes only ASCII digits, so signs, spaces and points fail, and so does empty text.
bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::string ReadInputFile(const std::string& path, std::size_t limit) {
    engine::FileRead read = engine::ReadSmallFile(path, limit);
    if (!read.ok()) throw std::runtime_error(read.error);
    return std::move(read.bytes);
}

// Counts open brackets in one pass without recursion, so deep nesting costs no stack. With a limit
// of 2, "[[1]]" passes and the third bracket of "[[[" ends the scan. It measures depth only and
// does not check that the text is valid JSON.
bool JsonDepthWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

std::vector<std::string> SplitCsvLine(std::string_view line, const std::string& where) {
    // Starting with one field makes an empty line one empty field and "a," two fields.
    std::vector<std::string> fields(1);
    // `quoted` means inside the quotes; `wasQuoted` stays set until the next comma, so that text
    // after the closing quote is refused. For example, "a ""b""",2 gives the fields a "b" and 2.
    bool quoted = false, wasQuoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c != '"') {
                fields.back() += c;
            } else if (i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == ',') {
            fields.emplace_back();
            wasQuoted = false;
        } else if (c == '"' && fields.back().empty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (c == '"' || wasQuoted) {
            throw std::runtime_error(where + ": a stray quote or text after a quoted field");
        } else {
            fields.back() += c;
        }
    }
    // Each line is split alone, so a quoted field cannot run on to the next line.
    if (quoted) throw std::runtime_error(where + ": a quoted field is not closed");
    return fields;
}

std::uint64_t ParseCount(std::string_view text, const std::string& where) {
    if (!AllDigits(text)) Refuse(where, text, "a count (plain digits)");
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too big for 64 bits shows in `ec`; one between 2^53 and that is caught by the last
    // test.
    if (ec != std::errc() || end != text.data() + text.size() || value > kExactInDouble)
        Refuse(where, text, "a count of at most 2^53");
    return value;
}

std::int64_t ParseWhole(std::string_view text, std::int64_t lo, std::int64_t hi,
                        const std::string& where) {
    const std::string want =
        "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    // Only one minus is taken off for the digit test, so "-" and "--5" are refused; the parse
    // below reads the text with its sign.
    if (!AllDigits(text.starts_with('-') ? text.substr(1) : text)) Refuse(where, text, want);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi)
        Refuse(where, text, want);
    return value;
}

// std::from_chars reads "nan" and "inf" as numbers, so the range test has to turn them away. Text
// left over, as in "0.5x", is refused as well.
double ParseDecimal(std::string_view text, double lo, double hi, const std::string& where) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Written as a test that NaN fails too.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !(value >= lo && value <= hi))
        Refuse(where, text, "a number from " + engine::FormatG(lo) + " to " + engine::FormatG(hi));
    return value;
}

void RefuseOverwritingInput(const std::string& out, const std::vector<ReportData>& runs) {
    struct stat named {
    }, followed{};
    // Both results are kept because a link and its target are different files. If `out` does not
    // exist yet, both calls fail and nothing can match.
    const bool hasNamed = ::lstat(out.c_str(), &named) == 0;
    const bool hasFollowed = ::stat(out.c_str(), &followed) == 0;
    for (const ReportData& run : runs)
        for (const std::string& input : run.inputs) {
            struct stat in {};
            if (::stat(input.c_str(), &in) != 0) continue;
            const auto same = [&](const struct stat& s) {
                return s.st_dev == in.st_dev && s.st_ino == in.st_ino;
            };
            if ((hasNamed && same(named)) || (hasFollowed && same(followed)))
                throw std::runtime_error(out + " is the input " + input + ": not written over");
        }
}

Interval ParseTargetWinRate(const std::string& text) {
    // The split is at the first dash, so "0.6-0.8" gives 0.6 and 0.8, and a leading minus leaves
    // an empty low end, which ParseDecimal refuses. Equal ends are allowed.
    const std::size_t dash = text.find('-');
    const std::string where = "--target-win-rate";
    if (dash == std::string::npos)
        throw std::runtime_error(where + ": expected LO-HI (shares, e.g. 0.6-0.8)");
    const Interval target{ParseDecimal(text.substr(0, dash), 0, 1, where),
                          ParseDecimal(text.substr(dash + 1), 0, 1, where)};
    if (target.low > target.high) throw std::runtime_error(where + ": LO above HI");
    return target;
}

std::string At(const std::string& path, std::uint64_t line) {
    return path + ":" + std::to_string(line);
}

}  // namespace report
