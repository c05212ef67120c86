#include "engine/platform/data_folder_lock.h"

#include <cerrno>
#include <cstring>

#include "engine/platform/data_folder.h"

#if defined(__EMSCRIPTEN__) || !__has_include(<sys/file.h>)
#define QUIZDUEL_NO_FILE_LOCKS 1
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace engine {

#ifdef QUIZDUEL_NO_FILE_LOCKS

DataFolderLock::DataFolderLock(const std::string& folder)
    : state_(IsInMemoryDataFolder(folder) ? State::Held : State::Unavailable),
      reason_(state_ == State::Held
                  ? ""
                  : "no file locks on this platform; " + folder + " is not locked") {}
DataFolderLock::~DataFolderLock() = default;

#else

DataFolderLock::DataFolderLock(const std::string& folder) {
    // A folder in memory belongs to this process alone.
    if (IsInMemoryDataFolder(folder)) {
        state_ = State::Held;
        return;
    }
    const std::string path = folder + "/.lock";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) {
        reason_ = "cannot open " + path + " (" + std::strerror(errno) + "); playing without a lock";
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Held;
        return;
    }
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    if (error == EWOULDBLOCK) {
        state_ = State::HeldElsewhere;
        reason_ = "the data folder " + folder + " is in use by another running game";
        return;
    }
    // ENOLCK, EINVAL, ENOTSUP and the like: the file system has no locks.
    reason_ = "cannot lock " + path + " (" + std::strerror(error) + "); playing without a lock";
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

#endif

}  // namespace engine
