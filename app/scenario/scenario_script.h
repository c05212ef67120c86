#pragma once
#include <optional>
#include <string>
#include <vector>

namespace scenario {

// The script language, one action or check a line; `#` starts a comment,
// blank lines are skipped. Coordinates are screen pixels, origin bottom left.
//   wait SECONDS                       game time passes
//   wait-until state STATE [SECONDS]   run until the state is STATE (default 10 s)
//   tap X Y | press X Y | move X Y | release X Y
//   drag X1 Y1 X2 Y2 [SECONDS]         press, move over SECONDS (0.2), release
//   click "LABEL"                      tap the one active, interactable button
//                                      whose label reads LABEL
//   swipe right|left [short]           the touchable top card, past the release
//                                      threshold (or one pixel short of it)
//   answer right|wrong                 swipe the top card the right (wrong) way
//   type "TEXT" | key NAME             text into the focused field; a key press
//   pause | resume | quit              as the application would be; only checks
//                                      may follow quit
//   expect state STATE | money N | level N | label "TEXT" | no-label "TEXT"
//   expect saved level N | saved money N   read back from the save file
//   expect log "TEXT"                  a log line since the last check holds TEXT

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
