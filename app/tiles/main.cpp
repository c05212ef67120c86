#include <CLI/CLI.hpp>
#include <iostream>
#include <string>

#ifdef QUIZ_TILES_HAS_PICTURE
#include "app/tiles/tile_picture.h"
#endif
#include "app/tiles/tiles_tool.h"

int main(int argc, char** argv) {
    CLI::App app{"Checks, draws and fetches QuizDuel tile levels (LevelScriptable/Level-N.json)."};
    app.require_subcommand(1);

    std::string file;
    CLI::App* check = app.add_subcommand(
        "check",
        "Validate the level file FILE: its counts, one code name per tile, and every code "
        "name's type (0-4), car colour (0-3) and lock (0 or 1). Exits with 1 and the first "
        "bad entry otherwise.");
    check->add_option("FILE", file, "level file")->required();

    std::string png;
#ifdef QUIZ_TILES_HAS_PICTURE
    int size = tiles_tool::kDefaultPictureSize;
    CLI::App* render = app.add_subcommand(
        "render",
        "Draw the level file FILE from above as a PNG picture: floor light grey, outside dark, "
        "exits green, cars blue, red, purple and orange, locks gold with a dark keyhole, "
        "obstacles grey diamonds.");
    render->add_option("FILE", file, "level file")->required();
    render->add_option("--png", png, "picture to write")->required();
    render->add_option("--size", size, "picture side in pixels")
        ->capture_default_str()
        ->check(CLI::Range(tiles_tool::kMinPictureSize, tiles_tool::kMaxPictureSize));
#endif

    CLI11_PARSE(app, argc, argv);
    if (check->parsed()) return tiles_tool::Check(file, std::cout, std::cerr);
#ifdef QUIZ_TILES_HAS_PICTURE
    if (render->parsed()) return tiles_tool::Render(file, png, size, std::cerr);
#endif
    return 1;
}
