#pragma once
#include <cstdint>
#include <string>

namespace sim {

/// Where each simulated player's game keeps its save file and analytics
/// while it plays: a fresh folder a player, gone when the player is done,
/// so every player starts as a new install.
class PlayerFolders {
  public:
    /// Makes the run's temporary folder (in /dev/shm where there is one,
    /// else under $TMPDIR). Throws
    /// std::runtime_error when it cannot.
    PlayerFolders();
    /// Removes the run's temporary folder and anything left in it.
    ~PlayerFolders();
    PlayerFolders(const PlayerFolders&) = delete;
    PlayerFolders& operator=(const PlayerFolders&) = delete;

    /// The data folder of player `index`, made empty. Called in the player's process.
    std::string Open(std::uint64_t index) const;
    /// Removes what Open() made.
    void Close(std::uint64_t index) const;

  private:
    std::string root_;
};

}  // namespace sim
