#pragma once
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "content/game_content.h"

namespace content {

/// A content file that cannot be used. The message names the file and the
/// entry: "content/questions.json: questions[3].pictures[1]: answer must be
/// true or false".
class ContentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Limits the game relies on.
inline constexpr std::size_t kMinPicturesPerQuestion = 3;
inline constexpr std::size_t kMaxPicturesPerQuestion = 10;
/// The opponent roulette shows three different heads at once.
inline constexpr std::size_t kMinOpponents = 3;
/// Bounds that keep start-up and drawing quick whatever a pack holds: a
/// question is read at a glance, a name fits its banner.
inline constexpr std::size_t kMaxSentenceBytes = 200;
inline constexpr std::size_t kMaxNameBytes = 64;
inline constexpr std::size_t kMaxTextureNameBytes = 256;
inline constexpr std::size_t kMaxViewersPerLevel = 16;
inline constexpr std::size_t kMaxEntries = 10000;
inline constexpr std::size_t kMaxContentFileBytes = std::size_t{8} << 20;
/// The largest fixed amount an answer may move.
inline constexpr int kMostFixedAmount = 100;

// Each parser reads one file's text; `fileName` is only used in messages.
// Every entry is checked (types, ranges, repeats, unknown keys), and the
// first fault found throws ContentError.

/// {"questions": [{"category": "Common"|"Unique"|"Meme", "sentence": "...",
///   "pictures": [{"picture": "emoji:🍎", "answer": true}, ...]}, ...]}
std::vector<Question> ParseQuestions(std::string_view json, const std::string& fileName);
/// {"opponents": [{"name": "...", "head": "emoji:🤖", "color": "#RRGGBB"}, ...]}
std::vector<Opponent> ParseOpponents(std::string_view json, const std::string& fileName);
/// {"levels": [{"name": "1", "backdrop": "#RRGGBB", "viewers": ["emoji:🐻"]}, ...],
///  "repeatStartingLevel": 0}. Fills `levels` and `repeatStartingLevel` of `into`.
void ParseLevels(std::string_view json, const std::string& fileName, GameContent& into);

/// {"fixedAmount": 1..100, "opponentOdds": {"firstAnswer", "ahead", "even",
///  "behind": each 0..1}, "earlyCeiling": [{"lastLevelIndex": 0..9999,
///  "maxOpponentScore": 0..10}, ...] (indexes rising), "drawCompletesLevel":
///  true|false}. Every key may be left out and keeps its default (Tuning).
Tuning ParseTuning(std::string_view json, const std::string& fileName);

/// All of the content file `name`: a regular file (a link at the name is not
/// followed) of at most kMaxContentFileBytes. Throws ContentError naming it.
std::string ReadContentFile(const std::string& name);
/// The same, or none when nothing is at `name`.
std::optional<std::string> ReadContentFileIfPresent(const std::string& name);

/// Reads "questions.json", "opponents.json" and "levels.json" from `folder`
/// and checks them against each other (a question for every level), and
/// "tuning.json" when the folder holds one (the defaults without it).
/// Messages name the files as `folder` / file name.
GameContent LoadGameContent(const std::filesystem::path& folder);

/// Where the game's content files are: $QUIZDUEL_CONTENT_DIR when set, else
/// "content" in the working directory when it holds the files, else the
/// content folder of the source tree this program was built from.
std::filesystem::path DefaultContentFolder();

}  // namespace content
