/*
 * Parses the command line and hands the one chosen subcommand to its function in content_tool,
 * whose return value becomes the exit code. The options are bound to local variables that the
 * parser fills, so they are declared first, then parsed, then read. The check command first puts
 * together the picture and text checks this build offers.
 */
#include <CLI/CLI.hpp>
#include <iostream>
#include <string>

#include "app/cli/sheet_options.h"
#include "app/content_tool/content_tool.h"
#ifdef QUIZ_CONTENT_HAS_TEXT_FIT
#include "app/content_tool/text_fit.h"
#include "app/window/window_options.h"
#include "content/content_loader.h"
#endif

namespace {

/// `check` with every rule this build can apply: the question texts are
/// measured where the window's font renderer is built in.
int RunCheck(const std::string& folder, bool json) {
    content_tool::CheckOptions options;
    // Set in every build; the text check below stays empty without the font renderer, and Check
    // then skips that rule.
    options.pictureDrawable = content_tool::ShippedPictures(folder);
#ifdef QUIZ_CONTENT_HAS_TEXT_FIT
    // Laid out only for content the game accepts; Check reports the rest.
    std::unique_ptr<content_tool::QuestionTextFit> fit;
    // Measuring is optional: if the layout cannot be built, `fit` stays null and the other rules
    // still run. The handler for ContentError comes first so that bad content is not reported here
    // as well.
    try {
        fit = std::make_unique<content_tool::QuestionTextFit>(folder, app_window::kDefaultFontPath);
    } catch (const content::ContentError&) {
        // Check names what is wrong with the content itself.
    } catch (const std::exception& e) {
        // Goes to the error stream, so that with --json the standard output still holds a single
        // document.
        std::cerr << "note: question texts not measured: " << e.what() << "\n";
    }
    // The function refers to `fit` instead of owning it. That holds because `fit` lives until
    // Check has returned.
    if (fit) options.textFits = [&fit](const std::string& sentence) { return fit->Fits(sentence); };
#endif
    return content_tool::Check(folder, json, options, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Fetches, checks and compares QuizDuel content (questions.json, opponents.json, "
        "levels.json)."};
    // Exactly one subcommand must be given, which is what lets the last return of main stand for
    // diff without a test.
    app.require_subcommand(1);

    // add_option keeps references to these fields, so the object must stay in place until parsing
    // is done.
    content_tool::FetchOptions fetchOptions;
    CLI::App* fetch = app.add_subcommand(
        "fetch",
        "Read the questions of a sheet of the spreadsheet service, one row per card: category "
        "(Common, Unique or Meme), question, picture (an emoji), answer (yes or no), a "
        "question's rows one after another, an optional header row. Writes DIR/questions.json "
        "and leaves the other content files alone. A bad row exits with 1, naming the cell as "
        "the sheet does (D7), and nothing is written. " +
            cli::SheetKeySentence());
    // Binds the sheet, host and key file options into the same object, so Fetch gets everything in
    // one argument.
    cli::AddSheetOptions(*fetch, fetchOptions);
    fetch
        ->add_option("--out", fetchOptions.outFolder, "content folder to write questions.json into")
        ->required();

    std::string folder;
    bool json = false;
    CLI::App* check = app.add_subcommand(
        "check",
        "Check the content folder DIR: every rule the game applies at start, then the writer's: "
        "6 to 10 cards a question, a yes share of 30 to 70 %, no picture twice in a deck, every "
        "picture drawn from a file of DIR/pictures, every question on two lines of a 390x844 "
        "screen. One line a fault, naming the file and the entry. Exits with 0 when there is none, "
        "1 when "
        "there are faults, 2 when a file cannot be read.");
    check->add_option("DIR", folder, "content folder")->required();
    check->add_flag("--json", json, "print the result as one JSON document");

    std::string before, after;
    CLI::App* diff = app.add_subcommand(
        "diff",
        "Print the questions and cards added (+), removed (-) and changed (~) between the "
        "content folders (or questions.json files) A and B, one a line. Exits with 0 when they "
        "are equal, 1 when they differ, 2 when either cannot be read.");
    diff->add_option("A", before, "content folder or questions.json")->required();
    diff->add_option("B", after, "content folder or questions.json")->required();

    std::string exported;
    CLI::App* exportSheet = app.add_subcommand(
        "export",
        "Print the questions of the content folder DIR as the rows of a question sheet, in CSV "
        "with a header row: a spreadsheet to start from.");
    exportSheet->add_option("DIR", exported, "content folder or questions.json")->required();

    // The macro returns from main itself on --help or a parse error, with the code CLI11 chooses,
    // so the lines below run only after a successful parse.
    CLI11_PARSE(app, argc, argv);
    // A subcommand converts to true when it was given on the command line.
    if (*exportSheet) return content_tool::Export(exported, std::cout, std::cerr);
    if (*fetch) return content_tool::Fetch(fetchOptions, std::cout, std::cerr);
    if (*check) return RunCheck(folder, json);
    return content_tool::Diff(before, after, std::cout, std::cerr);
}
