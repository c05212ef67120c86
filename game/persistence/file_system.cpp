#include "game/persistence/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Dovra::SaveLoadManager {
namespace {

[[noreturn]] void FailWithErrno(const std::string& what) {
    throw SaveFileError(what + ": " + std::strerror(errno));
}

/// Closes `fd` after a failed call and reports that call's errno, not close's.
[[noreturn]] void CloseAndFailWithErrno(int fd, const std::string& what) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    FailWithErrno(what);
}

}  // namespace

std::vector<std::uint8_t> PosixFileSystem::ReadFile(const std::string& path, std::size_t limit) {
    // Non-blocking, so that a FIFO in the file's place cannot stop the open;
    // anything but a regular file is refused before a byte is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            throw SaveFileMissing("cannot open " + path + ": " + std::strerror(errno));
        FailWithErrno("cannot open " + path);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) CloseAndFailWithErrno(fd, "cannot read " + path);
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        throw SaveFileError("cannot read " + path + ": not a regular file");
    }
    // The size is only a hint for the buffer; the loop reads what is there.
    std::size_t hint = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    std::vector<std::uint8_t> bytes(std::min(hint, limit) + 1);
    std::size_t used = 0;
    while (used < limit) {
        if (used == bytes.size()) bytes.resize(std::min(limit, bytes.size() * 2));
        ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            CloseAndFailWithErrno(fd, "cannot read " + path);
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(used);
    return bytes;
}

FileSystem::Handle PosixFileSystem::CreateForWrite(const std::string& path) {
    // Exclusive and without following links: a link planted at the name
    // must not have its target overwritten with save bytes.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) FailWithErrno("cannot create " + path);
    return fd;
}

void PosixFileSystem::Write(Handle file, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(file, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            FailWithErrno("write failed");
        }
        done += static_cast<std::size_t>(n);
    }
}

void PosixFileSystem::Sync(Handle file) {
    while (::fsync(file) != 0) {
        if (errno != EINTR) FailWithErrno("fsync failed");
    }
}

void PosixFileSystem::Close(Handle file) {
    // No retry on EINTR: on Linux the descriptor is gone either way.
    if (::close(file) != 0 && errno != EINTR) FailWithErrno("close failed");
}

void PosixFileSystem::Rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        FailWithErrno("cannot rename " + from + " to " + to);
}

void PosixFileSystem::SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) FailWithErrno("cannot open folder " + folder);
    int result;
    while ((result = ::fsync(fd)) != 0 && errno == EINTR) {
    }
    int saved = errno;
    ::close(fd);
    // Some file systems cannot sync a folder at all (EINVAL); nothing more can be done there.
    if (result != 0 && saved != EINVAL) {
        errno = saved;
        FailWithErrno("fsync of folder " + folder + " failed");
    }
}

void PosixFileSystem::Remove(const std::string& path) noexcept {
    ::unlink(path.c_str());
}

FileSystem& RealFileSystem() {
    static PosixFileSystem fileSystem;
    return fileSystem;
}

}  // namespace Dovra::SaveLoadManager
