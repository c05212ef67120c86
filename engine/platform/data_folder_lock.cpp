#include "engine/platform/data_folder_lock.h"

#include <cerrno>
#include <cstring>

#include "engine/platform/data_folder.h"

#if defined(__EMSCRIPTEN__) || !__has_include(<sys/file.h>)
#define QUIZDUEL_NO_FILE_LOCKS 1
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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
    const auto refuse = [&](const std::string& why) {
        state_ = State::Refused;
        reason_ = "the data folder " + folder + " cannot be locked: " + path + " " + why +
                  "; another game may be using the folder";
    };
    // Non-blocking, so that a FIFO at the name cannot stop the start.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd_ < 0) {
        const int error = errno;
        struct stat info {};
        // Something stands at the name and cannot be opened as a lock: fail
        // closed. Nothing there and none can be made: the folder is read-only
        // (or the like), and nothing will be written into it anyway.
        if (::lstat(path.c_str(), &info) == 0) {
            refuse(S_ISLNK(info.st_mode) ? "is a symbolic link"
                   : S_ISDIR(info.st_mode)
                       ? "is a folder"
                       : std::string("cannot be opened (") + std::strerror(error) + ")");
            return;
        }
        reason_ = "cannot open " + path + " (" + std::strerror(error) + "); playing without a lock";
        return;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        refuse("is not a regular file");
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
    // ENOLCK, EINVAL, ENOTSUP and the like: a lock that cannot be taken
    // cannot keep a second game out.
    refuse(std::string("cannot be locked (") + std::strerror(error) + ")");
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

#endif

}  // namespace engine
