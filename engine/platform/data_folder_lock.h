#pragma once
#include <string>

namespace engine {

/// Holds a data folder for one running game, so that two games never write
/// the same save: an exclusive lock on "<folder>/.lock", released when the
/// holder is destroyed or the process ends (a crash included). Where the
/// platform has no file locks (a browser build), nothing is held and the
/// game goes on. The in-memory data folder (kMemoryDataFolder) is held at
/// once: no other process can reach it.
class DataFolderLock {
  public:
    enum class State {
        Held,           ///< this process holds the folder
        HeldElsewhere,  ///< another running game holds it
        /// Something that is not a lockable regular file stands at the lock's
        /// name (a folder, a link, a FIFO, a file that cannot be locked): the
        /// folder may be in use, so the game must not start on it.
        Refused,
        /// No lock on this platform, or none can be made in this folder (it is
        /// read-only, say); play on without one.
        Unavailable,
    };

    /// Tries once, without waiting.
    explicit DataFolderLock(const std::string& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return state_; }
    /// Why the lock is not held, naming the folder; empty when it is.
    const std::string& reason() const { return reason_; }

  private:
    State state_ = State::Unavailable;
    std::string reason_;
    int fd_ = -1;
};

}  // namespace engine
