#pragma once
#include <optional>
#include <string>
#include <vector>

namespace scenario {

/// One line of a scenario script that does something: an action or a check.
struct Step {
    enum class Kind {
        Wait,
        WaitUntilState,
        Tap,
        Press,
        Move,
        Release,
        Drag,
        Click,
        Swipe,
        Answer,
        Type,
        Key,
        Pause,
        Resume,
        Quit,
        ExpectState,
        ExpectMoney,
        ExpectLevel,
        ExpectLabel,
        ExpectNoLabel,
        ExpectSavedLevel,
        ExpectSavedMoney,
        ExpectLog,
    };
    Kind kind = Kind::Wait;
    int line = 0;                 ///< 1-based line of the script
    std::vector<double> numbers;  ///< coordinates, seconds, N
    std::string text;             ///< a label, a state, a key name, typed text
    bool flag = false;            ///< swipe: right; answer: right; swipe: short in `flagShort`
    bool flagShort = false;

    /// True for the expect lines, which count as checks.
    bool IsCheck() const { return kind >= Kind::ExpectState; }
};

/// A parse error: the line and what was expected and found there.
struct ParseError {
    int line = 0;
    std::string expected;
    std::string found;
};

/// A whole script, or the first line that is not one.
struct Script {
    std::vector<Step> steps;
    std::optional<ParseError> error;
};

/// Parses a script: one action or check a line, `#` starts a comment, blank
/// lines are skipped, quoted arguments may hold spaces (`\"` and `\\` escape).
/// Stops at the first line that is not understood.
Script ParseScript(const std::string& source);

}  // namespace scenario
