#pragma once
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "content/game_content.h"
#include "game/tiles/sheet_service.h"

// The logic of the content writer's tool (quizduel-content), kept apart from
// its command line so tests call it without running the program.

namespace content_tool {

/// What `fetch` reads and where it writes.
struct FetchOptions {
    std::string sheetId;
    std::string sheetName;
    /// The service's host, the key file (empty: the key variable) and the
    /// request's limits, as the tile tool's fetch has them.
    SheetServiceSettings service;
    /// The content folder questions.json is written into.
    std::string outFolder;
};

/// The questions of a question sheet: one row per card, `category, question,
/// picture, answer` (yes or no), a question's rows one after another; a
/// first row that reads `category, question, picture, answer` is a header.
/// Throws tile_code_names::TileGridError naming the cell as the sheet does
/// ("D7: expected yes or no, found \"maybe\"").
std::vector<content::Question> QuestionsOfSheet(const sheet_service::SheetTable& table);

/// questions.json's text for `questions`, one card a line, as the shipped
/// file is laid out.
std::string QuestionsJson(const std::vector<content::Question>& questions);

/// `export DIR`: the questions of DIR as a question sheet's rows in CSV, a
/// header row first, for starting a spreadsheet from the shipped content.
/// Returns 0, or 2 with the error on `err` when the questions cannot be read.
int Export(const std::filesystem::path& folder, std::ostream& out, std::ostream& err);

/// `fetch`: reads the sheet, checks every row and the game's rules on the
/// questions, and writes OUT/questions.json atomically (levels.json and
/// opponents.json are left alone); prints "OUT/questions.json: N questions,
/// M cards" and returns 0. On every failure prints one "ERROR: " line to
/// `err`, returns 1 and creates or changes no file. The key is never printed.
int Fetch(const FetchOptions& options, std::ostream& out, std::ostream& err);

/// One fault `check` found: the file, the entry ("question 12 \"Can it
/// fly?\"", empty for the file as a whole) and what is wrong.
struct Finding {
    std::string file;
    std::string entry;
    std::string message;
    /// "questions.json: question 12 \"Can it fly?\": picture 🚀 appears twice".
    std::string Line() const;
};

/// Whether a picture of the content can be drawn by the shipped picture
/// assets; empty means every picture counts as drawable.
using PictureCheck = std::function<bool(const std::string& texture)>;
/// Whether a question's text fits its place on the phone screen; empty means
/// every text fits.
using TextFitCheck = std::function<bool(const std::string& sentence)>;

/// The shipped picture assets of a content folder: an emoji picture is
/// drawable when its SVG file (named as both front ends name it) is a
/// regular file in FOLDER/pictures; a picture that is no emoji is left to
/// the game's own rules.
PictureCheck ShippedPictures(const std::filesystem::path& folder);

struct CheckOptions {
    PictureCheck pictureDrawable;
    TextFitCheck textFits;
};

/// The writer's rules beside the game's own, for content the game accepts:
/// 6 to 10 cards a question, a yes share of 30 to 70 %, every picture
/// drawable, every question's text fitting. (No picture twice in a deck, no
/// unknown category and a question for every level are the game's own rules,
/// which Check applies first.)
std::vector<Finding> WriterFindings(const content::GameContent& content,
                                    const CheckOptions& options);

/// `check DIR`: the game's rules at start (the first fault the game would
/// refuse to start with), then the writer's rules (every fault). Prints one
/// line a fault (or, with `json`, one JSON document {"ok", "errors": [{file,
/// entry, message}]}) and returns 0 when there is none, 1 when there are
/// faults, 2 when a file cannot be read or is not JSON.
int Check(const std::filesystem::path& folder, bool json, const CheckOptions& options,
          std::ostream& out, std::ostream& err);

/// `diff A B` over two content folders (or two questions.json files):
/// questions added, removed and changed, and their cards, one line each:
///   + question "Can it fly?" (Unique, 7 cards)
///   - question "Is it red?"
///   ~ question "Can it fly?": category Unique -> Common
///   + card "Can it fly?" 🚀 yes
///   - card "Can it fly?" 🐢 no
///   ~ card "Can it fly?" 🐝 yes -> no
/// Returns 0 when equal, 1 when different, 2 with the error on `err` when
/// either cannot be read.
int Diff(const std::filesystem::path& a, const std::filesystem::path& b, std::ostream& out,
         std::ostream& err);

}  // namespace content_tool
