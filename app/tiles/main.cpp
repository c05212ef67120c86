#include <CLI/CLI.hpp>
#include <iostream>
#include <string>

#ifdef QUIZ_TILES_HAS_PICTURE
#include "app/cli/sheet_options.h"
#include "app/tiles/tile_picture.h"
#endif
#include "app/tiles/tiles_tool.h"

int main(int argc, char** argv) {
    CLI::App app{"Checks, draws and fetches QuizDuel tile levels (LevelScriptable/Level-N.json)."};
    app.require_subcommand(1);

    std::string file;
    CLI::App* check = app.add_subcommand(
        "check",
        "Validate the level file FILE (a regular file of at most 16 MiB): its counts (1 to "
        "1000), one code name per tile, and every code name's type (0-4), car colour (0-3) "
        "and lock (0 or 1). Exits with 1 and the first bad cell, named as a sheet names it "
        "(C2), otherwise.");
    check->add_option("FILE", file, "level file")->required();

    std::string png;
#ifdef QUIZ_TILES_HAS_PICTURE
    int size = tiles_tool::kDefaultPictureSize;
    CLI::App* render = app.add_subcommand(
        "render",
        "Draw the level file FILE from above as a PNG picture: a ruler of column letters and "
        "row numbers (the cell names of the error messages), floor light grey, off the board "
        "dark, exits green, rocks grey diamonds, cars blue, red, purple and orange marked B, R, "
        "P and O, locks gold; locks and exits stay marked on grids of any size; a legend at "
        "the bottom.");
    render->add_option("FILE", file, "level file")->required();
    render->add_option("--png", png, "picture to write")->required();
    render->add_option("--size", size, "picture side in pixels")
        ->capture_default_str()
        ->check(CLI::Range(tiles_tool::kMinPictureSize, tiles_tool::kMaxPictureSize));
#endif

    tiles_tool::FetchOptions fetchOptions;
    CLI::App* fetch = app.add_subcommand(
        "fetch",
        "Read a sheet of the spreadsheet service, one tile code name per cell, and write it as "
        "the level file OUT. The sheet must be a clean rectangle of at most 1000 x 1000 known "
        "code names, checked as check does; otherwise exits with 1, naming the first bad cell "
        "as the sheet does (C2), and OUT is not created or changed. " +
            cli::SheetKeySentence());
    cli::AddSheetOptions(*fetch, fetchOptions);
    fetch->add_option("--out", fetchOptions.out, "level file to write")->required();

#ifdef QUIZ_TILES_HAS_PICTURE
    std::string fetchPng;
    int fetchSize = tiles_tool::kDefaultPictureSize;
    fetch->add_option("--render", fetchPng, "also draw the fetched level as this PNG picture");
    fetch->add_option("--size", fetchSize, "picture side in pixels, with --render")
        ->capture_default_str()
        ->check(CLI::Range(tiles_tool::kMinPictureSize, tiles_tool::kMaxPictureSize));
#endif

    std::string before, after;
    CLI::App* diff = app.add_subcommand(
        "diff",
        "Print the cells whose code names differ between the level files A and B, one a line "
        "(C2: 2,1,1 -> 0,0,0). Exits with 0 when they are equal, 1 when they differ, 2 when "
        "either cannot be read.");
    diff->add_option("A", before, "level file")->required();
    diff->add_option("B", after, "level file")->required();

    CLI11_PARSE(app, argc, argv);
#ifdef QUIZ_TILES_HAS_PICTURE
    if (!fetchPng.empty())
        fetchOptions.afterWrite = [&](const LevelData& level) {
            tiles_tool::SavePng(tiles_tool::DrawTileLevel(level, fetchSize), fetchPng);
        };
#endif
    if (diff->parsed()) return tiles_tool::Diff(before, after, std::cout, std::cerr);
    if (fetch->parsed()) return tiles_tool::Fetch(fetchOptions, std::cout, std::cerr);
    if (check->parsed()) return tiles_tool::Check(file, std::cout, std::cerr);
#ifdef QUIZ_TILES_HAS_PICTURE
    if (render->parsed()) return tiles_tool::Render(file, png, size, std::cerr);
#endif
    return 1;
}
