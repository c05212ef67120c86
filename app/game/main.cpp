#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "app/game/headless_demo.h"
#include "engine/loop/random.h"
#include "engine/platform/data_folder.h"

int main(int argc, char** argv) {
    CLI::App cli{"Swipe Quiz Duel"};
    double seconds = 6;
    std::optional<std::uint32_t> seed;
    std::string dataDir;
    cli.add_option("--seconds", seconds, "How long the headless run lasts (game time)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--seed", seed, "Seed of the random generator (default: unseeded)");
    cli.add_option("--data-dir", dataDir, "Folder for the save file and settings");
    CLI11_PARSE(cli, argc, argv);

    if (seed) engine::Random::Seed(*seed);
    if (!dataDir.empty()) engine::SetPersistentDataFolder(dataDir);
    return app::RunHeadlessDemo(seconds);
}
