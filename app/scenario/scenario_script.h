#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

// The script language, one action or check a line; `#` starts a comment,
// blank lines are skipped. Coordinates are screen pixels, origin bottom left.
// A script starts once the game scene is up and in MAIN_MENU. Actions wait
// until what they act on is ready, and checks retry every frame until they
// hold, both up to the timeout (5 s of game time; `timeout` changes it).
//   timeout SECONDS                    the timeout of the lines after it
//   wait SECONDS                       game time passes
//   wait-until state STATE [SECONDS]   run until the state is STATE (default 10 s)
//   tap X Y | press X Y | move X Y | release X Y
//   drag X1 Y1 X2 Y2 [SECONDS]         press, move over SECONDS (0.2), release
//   click "NAME"                       tap the one active, interactable button
//                                      whose label (or, for an icon button,
//                                      whose name) reads NAME, once it is on
//                                      the screen, still and not covered
//   focus "NAME"                       tap the text field whose caption or
//                                      placeholder reads NAME
//   swipe right|left [short]           the touchable top card, past the release
//                                      threshold (or one pixel short of it)
//   answer right|wrong                 swipe the top card the right (wrong) way
//   type "TEXT" | key NAME             text into the focused field; a key press
//   pause | resume | quit              as the application would be; only checks
//                                      may follow quit
//   expect state STATE | money N | level N | cards-left N
//   expect label "TEXT" | no-label "TEXT"
//   expect saved level N | saved money N   read back from the save file
//   expect log "TEXT"                  a log line since the last check holds TEXT
//   expect sound NAME | no-sound       a sound NAME (none at all) started since
//                                      the last sound check: pickup, putback,
//                                      swipe-yes, swipe-no, right, wrong, coin,
//                                      roulette, wheel, won, lost, tap; sounds
//                                      after the one found stay for the next
//   expect haptic KIND | no-haptic     a haptic KIND (none at all) since the last
//                                      haptic check: success, failure, soft,
//                                      vibrate; the same way
//   expect screenshot NAME [TOLERANCE%]   the frame matches NAME.WxH.png beside
//                                      the script, all but TOLERANCE % of its
//                                      pixels (0 by default)
// Seconds are at most kMaxScriptSeconds; a run ends, failed, after that much
// game time.

/// The longest wait, timeout or whole run a script may ask for.
constexpr double kMaxScriptSeconds = 3600;
/// How long an action waits for its target and a check for its value.
constexpr double kDefaultTimeoutSeconds = 5;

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
        Focus,
        Swipe,
        Answer,
        Type,
        Key,
        Pause,
        Resume,
        Quit,
        Timeout,
        ExpectState,
        ExpectMoney,
        ExpectLevel,
        ExpectCardsLeft,
        ExpectLabel,
        ExpectNoLabel,
        ExpectSavedLevel,
        ExpectSavedMoney,
        ExpectLog,
        ExpectSound,
        ExpectNoSound,
        ExpectHaptic,
        ExpectNoHaptic,
        ExpectScreenshot,
    };
    Kind kind = Kind::Wait;
    int line = 0;                 ///< 1-based line of the script
    std::vector<double> numbers;  ///< coordinates, seconds, N
    std::string text;             ///< a label, a state, a key name, typed text
    bool flag = false;            ///< swipe: right; answer: right; swipe: short in `flagShort`
    bool flagShort = false;
    /// How long the step waits for its target or its value: the script's
    /// timeout at this line.
    double timeout = kDefaultTimeoutSeconds;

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
    /// The source's lines as read (line N at N - 1), for traces.
    std::vector<std::string> lines;
};

/// A screenshot name: 1 to 64 letters, digits, `-` and `_`.
bool IsPictureName(std::string_view name);

/// Parses a script: one action or check a line, `#` starts a comment, blank
/// lines are skipped, quoted arguments may hold spaces (`\"` and `\\` escape),
/// a UTF-8 byte-order mark at the start is skipped. Stops at the first line
/// that is not understood; what it found there is escaped for output.
Script ParseScript(const std::string& source);

}  // namespace scenario
