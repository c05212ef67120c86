/*
 * Parses a subcommand, dump or new, and passes the file path to the save_tool function of that
 * name, whose result becomes the exit code.
 */
#include <CLI/CLI.hpp>
#include <iostream>
#include <string>

#include "game/persistence/save_tool.h"

int main(int argc, char** argv) {
    CLI::App app{"Inspects and creates QuizDuel save files (GameData.dovra)."};
    app.require_subcommand(1);

    // Both subcommands bind this one string, which works because a run accepts only one of them.
    std::string file;
    CLI::App* dump = app.add_subcommand(
        "dump",
        "Print every field of the save in FILE as JSON (an absent string is null). "
        "Exits with 1 and the reader's message when FILE cannot be read.");
    dump->add_option("FILE", file, "save file")->required();

    CLI::App* fresh = app.add_subcommand(
        "new",
        "Write fresh default data to FILE, replacing it. The camera values are plain "
        "defaults, since no scene is there to take them from: camera move factor 0, move "
        "factor 0.5, free camera speed 1, target camera follow speed 4 and look speed "
        "10, every offset and angle (0, 0, 0); each also stored as its default.");
    fresh->add_option("FILE", file, "save file to write")->required();

    CLI11_PARSE(app, argc, argv);
    // require_subcommand(1) has already rejected a call without a subcommand, so not dump means
    // new.
    if (dump->parsed()) return save_tool::Dump(file, std::cout, std::cerr);
    return save_tool::New(file, std::cerr);
}
