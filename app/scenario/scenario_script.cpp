/*
 * Turns the text of a scenario script into a list of steps, or into an error for the first line
 * that does not fit. Each line is split into tokens, and a LineParser made for that one line reads
 * the command word, then its arguments through one cursor, filling a Step as it goes. Its helpers
 * return nothing on success and an error otherwise, so a command usually just returns the result
 * of its last helper. The timeout in force is carried from line to line and copied into every
 * step, so a step can be run without looking back.
 */
#include "app/scenario/scenario_script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "app/scenario/output_text.h"
#include "app/scenario/scenario_names.h"

namespace scenario {
namespace {

struct Token {
    std::string text;
    // Kept because the text has lost its quotes: `"5"` is not taken for a number, nor a bare word
    // for a label.
    bool quoted = false;
};

// Splits a line into words and quoted strings; `#` outside quotes ends it.
std::vector<Token> Tokenize(const std::string& line, std::string& error) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // A carriage return counts as a blank, so lines ending in CRLF split like any others.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') break;
        Token t;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char d = line[i++];
                // Only `\"` and `\\` are escapes. Any other backslash stays in the text, so `\n`
                // gives two characters and not a line break.
                if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    t.text += line[i++];
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    t.text += d;
                }
            }
            if (!closed) {
                // The empty list returned here looks like a blank line, so the caller has to test
                // `error` first.
                error = "a closing quote";
                return {};
            }
        } else {
            // A bare word ends at a blank or at `#`, so `20#x` reads as 20. A quote in the middle
            // of a word is an ordinary character.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != '#')
                t.text += line[i++];
        }
        // Reached for `""` too: an empty quoted string is still an argument.
        tokens.push_back(std::move(t));
    }
    return tokens;
}

// The whole word must convert: `12px` leaves `end` at the `p` and is refused. A value too large
// for a double becomes infinite and fails the isfinite test. Exponents such as `1e3` are accepted.
std::optional<double> Number(const Token& t) {
    if (t.quoted || t.text.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(t.text.c_str(), &end);
    if (end != t.text.c_str() + t.text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

constexpr const char* kSecondsForm = "seconds from 0 to 3600";
// The text above spells the limit out, so a change of the constant stops the build until the text
// follows.
static_assert(kMaxScriptSeconds == 3600);

// A word strtod reads whole: a number, possibly nan or inf.
bool ReadsAsNumber(const Token& t) {
    if (t.quoted || t.text.empty()) return false;
    char* end = nullptr;
    std::strtod(t.text.c_str(), &end);
    return end == t.text.c_str() + t.text.size();
}

// Seconds in [0, kMaxScriptSeconds]; nan, inf and anything larger are
// refused here so that no run can be asked to wait for ever.
std::optional<double> Seconds(const Token& t) {
    if (t.quoted || t.text.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(t.text.c_str(), &end);
    if (end != t.text.c_str() + t.text.size()) return std::nullopt;
    // Written as a negated range because every comparison with nan is false; testing `v < 0 || v >
    // max` instead would let nan through.
    if (!(v >= 0 && v <= kMaxScriptSeconds)) return std::nullopt;
    return v;
}

// Judges the value, not the spelling: `5.0` and `1e3` pass, `2.5` does not. The bound is the
// largest 32-bit signed integer, so an accepted value converts to such an int without overflow.
std::optional<double> WholeNumber(const Token& t) {
    const auto v = Number(t);
    if (!v || std::floor(*v) != *v || std::fabs(*v) > 2147483647.0) return std::nullopt;
    return v;
}

// The tokens from `from` to the end, joined by single spaces and with their quotes put back, for
// the "found" half of an error. When `from` is past the last token, the error names the end of the
// line instead.
std::string Shown(const std::vector<Token>& tokens, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < tokens.size(); ++i) {
        if (!out.empty()) out += ' ';
        out += tokens[i].quoted ? "\"" + tokens[i].text + "\"" : tokens[i].text;
    }
    return out.empty() ? "the end of the line" : ShownQuoted(out);
}

// Parses the words after the command into `step`; returns what was expected
// when they do not fit.
class LineParser {
  public:
    // Keeps references only, so the tokens and the step must outlive the parser. There must be at
    // least one token, since Parse reads the first without a check.
    LineParser(const std::vector<Token>& tokens, Step& step) : t_(tokens), step_(step) {}

    std::optional<ParseError> Parse() {
        const std::string& word = t_[0].text;
        at_ = 1;
        using K = Step::Kind;
        if (t_[0].quoted) return Fail("an action or a check");
        if (word == "wait") return Numbers(K::Wait, 1, 0, "wait SECONDS", true);
        if (word == "timeout") return Numbers(K::Timeout, 1, 0, "timeout SECONDS", true);
        if (word == "wait-until") return WaitUntil();
        if (word == "tap") return Numbers(K::Tap, 2, 0, "tap X Y");
        if (word == "press") return Numbers(K::Press, 2, 0, "press X Y");
        if (word == "move") return Numbers(K::Move, 2, 0, "move X Y");
        if (word == "release") return Numbers(K::Release, 2, 0, "release X Y");
        // Without SECONDS the step holds four numbers, with it five; no default is filled in here,
        // unlike in WaitUntil.
        if (word == "drag") return Numbers(K::Drag, 4, 1, "drag X1 Y1 X2 Y2 [SECONDS]", true);
        if (word == "click") return Quoted(K::Click, "click \"NAME\"");
        if (word == "focus") return Quoted(K::Focus, "focus \"NAME\"");
        if (word == "type") return Quoted(K::Type, "type \"TEXT\"");
        // For swipe and answer alike, the first of the two words is the one that sets the step's
        // flag.
        if (word == "swipe") return Side(K::Swipe, "right", "left", true);
        if (word == "answer") return Side(K::Answer, "right", "wrong", false);
        if (word == "key") return KeyName();
        if (word == "pause") return Bare(K::Pause);
        if (word == "resume") return Bare(K::Resume);
        if (word == "quit") return Bare(K::Quit);
        if (word == "expect") return Expect();
        // The cursor goes back so that the error shows the unknown word itself and not only what
        // follows it.
        at_ = 0;
        return Fail("an action or a check");
    }

  private:
    // What was found is read at the cursor, so a caller must leave `at_` on the token at fault
    // before it fails.
    std::optional<ParseError> Fail(const std::string& expected) const {
        return ParseError{step_.line, expected, Shown(t_, at_)};
    }
    // Refuses leftover words: `pause now` fails with "pause alone" expected and `now` found.
    std::optional<ParseError> End(const std::string& form) {
        if (at_ < t_.size()) return Fail(form);
        return std::nullopt;
    }
    std::optional<ParseError> Bare(Step::Kind kind) {
        step_.kind = kind;
        return End(t_[0].text + " alone");
    }
    // `required` numbers, then up to `optional` more; the last one may be
    // seconds, within [0, kMaxScriptSeconds].
    std::optional<ParseError> Numbers(Step::Kind kind, std::size_t required, std::size_t optional,
                                      const std::string& form, bool lastIsSeconds = false) {
        step_.kind = kind;
        for (std::size_t i = 0; i < required + optional && at_ < t_.size(); ++i) {
            // Only the last possible number can be seconds. In `drag 1 2 3 4 0.5` the indexes 0 to
            // 3 are coordinates, and index 4, where i + 1 equals 4 + 1, is read as seconds.
            const bool seconds = lastIsSeconds && i + 1 >= required && i + 1 == required + optional;
            const auto v = seconds ? Seconds(t_[at_]) : Number(t_[at_]);
            // Tells a wrong amount from a wrong word: `wait 4000` is answered with the allowed
            // range, `wait soon` with the form of the command.
            if (!v) return Fail(seconds && ReadsAsNumber(t_[at_]) ? kSecondsForm : form);
            step_.numbers.push_back(*v);
            ++at_;
        }
        // The loop also stops when the words run out. `tap 10` gets here with one number and the
        // cursor at the end, so the error finds the end of the line.
        if (step_.numbers.size() < required) return Fail(form);
        return End(form);
    }
    std::optional<ParseError> Quoted(Step::Kind kind, const std::string& form) {
        step_.kind = kind;
        if (at_ >= t_.size() || !t_[at_].quoted) return Fail(form);
        step_.text = t_[at_++].text;
        return End(form);
    }
    // Reads one of two words and sets `flag` when it is `yes`. Where `allowShort` is false, a
    // following `short` is left unread and End refuses it.
    std::optional<ParseError> Side(Step::Kind kind, const char* yes, const char* no,
                                   bool allowShort) {
        step_.kind = kind;
        const std::string form = t_[0].text + " " + yes + "|" + no + (allowShort ? " [short]" : "");
        if (at_ >= t_.size() || t_[at_].quoted) return Fail(form);
        if (t_[at_].text != yes && t_[at_].text != no) return Fail(form);
        step_.flag = t_[at_++].text == yes;
        if (allowShort && at_ < t_.size() && !t_[at_].quoted && t_[at_].text == "short") {
            step_.flagShort = true;
            ++at_;
        }
        return End(form);
    }
    std::optional<ParseError> KeyName() {
        step_.kind = Step::Kind::Key;
        if (at_ >= t_.size() || !KeyByName(t_[at_].text))
            return Fail("key NAME (" + KeyNames() + ")");
        // The step keeps the name and not the key found for it; the lookup above only proves that
        // the name is known.
        step_.text = t_[at_++].text;
        return End("key NAME");
    }
    // Does not check for the end of the line, because in `wait-until` seconds may follow the
    // state. Each caller calls End itself.
    std::optional<ParseError> State(Step::Kind kind) {
        step_.kind = kind;
        if (at_ >= t_.size() || t_[at_].quoted || !StateByName(t_[at_].text))
            return Fail("a game state (" + StateNames() + ")");
        step_.text = t_[at_++].text;
        return std::nullopt;
    }
    std::optional<ParseError> WaitUntil() {
        const std::string form = "wait-until state STATE [SECONDS]";
        if (at_ >= t_.size() || t_[at_].text != "state" || t_[at_].quoted) return Fail(form);
        ++at_;
        if (auto e = State(Step::Kind::WaitUntilState)) return e;
        // The default goes in first and is overwritten if seconds are given, so a parsed step has
        // exactly one number: 10, or 30 for a line ending in 30.
        step_.numbers.push_back(10);
        if (at_ < t_.size()) {
            const auto v = Seconds(t_[at_]);
            if (!v) return Fail(ReadsAsNumber(t_[at_]) ? kSecondsForm : form);
            step_.numbers.back() = *v;
            ++at_;
        }
        return End(form);
    }
    // A missing argument is answered with the whole form, an unfit one with "a whole number". The
    // cursor moves only after success, so the error shows the unfit word.
    std::optional<ParseError> Whole(Step::Kind kind, const std::string& form) {
        step_.kind = kind;
        if (at_ >= t_.size()) return Fail(form);
        const auto v = WholeNumber(t_[at_]);
        if (!v) return Fail("a whole number");
        step_.numbers.push_back(*v);
        ++at_;
        return End(form);
    }
    /// One bare word that `known` accepts, into the step's text.
    std::optional<ParseError> Named(Step::Kind kind, bool (*known)(const std::string&),
                                    const std::string& form) {
        step_.kind = kind;
        if (at_ >= t_.size() || t_[at_].quoted || !known(t_[at_].text)) return Fail(form);
        step_.text = t_[at_++].text;
        return End(form);
    }
    std::optional<ParseError> Expect() {
        using K = Step::Kind;
        const std::string form =
            "expect state|money|level|cards-left|label|no-label|saved level|saved money|log|"
            "sound|no-sound|haptic|no-haptic|screenshot";
        if (at_ >= t_.size() || t_[at_].quoted) return Fail(form);
        // Moves past the word, so the helpers below find their argument at the cursor. Paths that
        // reject the word itself must step back first.
        const std::string what = t_[at_++].text;
        if (what == "state") {
            if (auto e = State(K::ExpectState)) return e;
            return End("expect state STATE");
        }
        if (what == "money") return Whole(K::ExpectMoney, "expect money N");
        if (what == "level") return Whole(K::ExpectLevel, "expect level N");
        if (what == "cards-left") return Whole(K::ExpectCardsLeft, "expect cards-left N");
        if (what == "label") return Quoted(K::ExpectLabel, "expect label \"TEXT\"");
        if (what == "no-label") return Quoted(K::ExpectNoLabel, "expect no-label \"TEXT\"");
        if (what == "log") return Quoted(K::ExpectLog, "expect log \"TEXT\"");
        if (what == "sound")
            return Named(K::ExpectSound, IsSoundName, "expect sound NAME (" + SoundNames() + ")");
        if (what == "haptic")
            return Named(K::ExpectHaptic, IsHapticName,
                         "expect haptic KIND (success, failure, soft, vibrate)");
        if (what == "no-sound") {
            step_.kind = K::ExpectNoSound;
            return End("expect no-sound");
        }
        if (what == "no-haptic") {
            step_.kind = K::ExpectNoHaptic;
            return End("expect no-haptic");
        }
        if (what == "screenshot") return Screenshot();
        // A bare `expect saved` fails this test and falls through to the general error, which
        // lists every check.
        if (what == "saved" && at_ < t_.size() && !t_[at_].quoted) {
            const std::string which = t_[at_++].text;
            if (which == "level") return Whole(K::ExpectSavedLevel, "expect saved level N");
            if (which == "money") return Whole(K::ExpectSavedMoney, "expect saved money N");
            // Back to the word after `saved`, so `expect saved coins 5` reports `coins 5` as
            // found.
            --at_;
            return Fail("expect saved level N or expect saved money N");
        }
        --at_;
        return Fail(form);
    }

    // `expect screenshot NAME [TOLERANCE%]`. The name becomes a file name
    // beside the script, so it is a plain word: no folder, no way out of it.
    std::optional<ParseError> Screenshot() {
        const std::string form = "expect screenshot NAME [TOLERANCE%]";
        step_.kind = Step::Kind::ExpectScreenshot;
        if (at_ >= t_.size() || t_[at_].quoted || !IsPictureName(t_[at_].text))
            return Fail("a screenshot NAME of letters, digits, - and _ (at most 64)");
        step_.text = t_[at_++].text;
        double tolerance = 0;
        if (at_ < t_.size()) {
            // A copy, because the percent sign is cut off before the conversion: `2.5%` and `2.5`
            // both give 2.5. A lone `%` leaves an empty text, which Number refuses.
            Token t = t_[at_];
            if (t.text.ends_with('%')) t.text.pop_back();
            const auto v = Number(t);
            if (!v || !(*v >= 0 && *v <= 100)) return Fail("a TOLERANCE% from 0 to 100");
            tolerance = *v;
            ++at_;
        }
        // Pushed even when no tolerance was given, so the step has one number, then 0.
        step_.numbers.push_back(tolerance);
        return End(form);
    }

    const std::vector<Token>& t_;
    Step& step_;
    // Index of the next token to read; after a failure, where the "found" text starts.
    std::size_t at_ = 0;
};

}  // namespace

bool IsPictureName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    // The ranges are spelled out, so the answer does not depend on the locale. An accented letter
    // is refused, as its UTF-8 bytes lie outside them.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
}

// On an error the result still holds the steps read before it, and the lines up to and including
// the bad one, so `error` has to be checked before the steps are used.
Script ParseScript(const std::string& source) {
    Script script;
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // Left in place, the mark would stick to the first word and make that command unknown.
    std::istringstream in(source.starts_with(kByteOrderMark) ? source.substr(kByteOrderMark.size())
                                                             : source);
    double timeout = kDefaultTimeoutSeconds;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts blank and comment lines too, which keeps line N at index N - 1 of `lines`.
        ++number;
        script.lines.push_back(line.ends_with('\r') ? line.substr(0, line.size() - 1) : line);
        std::string tokenError;
        const std::vector<Token> tokens = Tokenize(line, tokenError);
        // Must come before the test for no tokens, or a line with an unclosed quote would be
        // skipped as blank.
        if (!tokenError.empty()) {
            script.error = ParseError{number, tokenError, ShownQuoted(line)};
            return script;
        }
        if (tokens.empty()) continue;
        Step step;
        step.line = number;
        if (auto error = LineParser(tokens, step).Parse()) {
            script.error = std::move(error);
            return script;
        }
        // Done before the timeout is copied, so a `timeout` line already carries its own new
        // value. Index 0 exists because Numbers requires one number for this command.
        if (step.kind == Step::Kind::Timeout) timeout = step.numbers[0];
        step.timeout = timeout;
        script.steps.push_back(std::move(step));
    }
    return script;
}

}  // namespace scenario
