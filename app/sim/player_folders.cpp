#include "app/sim/player_folders.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace sim {

namespace {

// The game syncs its save to the disk at every level's end; in memory that
// costs nothing, on a disk it is most of a player's time.
std::string TemporaryRoot() {
    if (access("/dev/shm", W_OK | X_OK) == 0) return "/dev/shm";
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

}  // namespace

PlayerFolders::PlayerFolders() {
    std::string pattern = TemporaryRoot() + "/quizduel-sim.XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder for the players' data (" +
                                 pattern + "): " + std::strerror(errno));
    root_ = pattern;
}

PlayerFolders::~PlayerFolders() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

std::string PlayerFolders::Open(std::uint64_t index) const {
    const std::string folder = root_ + "/" + std::to_string(index);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directory(folder, ec);
    return folder;
}

void PlayerFolders::Close(std::uint64_t index) const {
    std::error_code ec;
    std::filesystem::remove_all(root_ + "/" + std::to_string(index), ec);
}

}  // namespace sim
