#include "engine/platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/platform/data_folder.h"
#include "engine/platform/memory_file_system.h"

namespace engine {
namespace {

[[noreturn]] void FailWithErrno(const std::string& what) {
    throw FileError(what + ": " + std::strerror(errno));
}

/// "<verb> <path>: <reason>", also named as "<path>: <verb>: <reason>".
template <class Error>
[[noreturn]] void Fail(const std::string& verb, const std::string& path,
                       const std::string& reason) {
    throw Error(verb + " " + path + ": " + reason, path + ": " + verb + ": " + reason);
}

[[noreturn]] void FailOn(const std::string& verb, const std::string& path) {
    Fail<FileError>(verb, path, std::strerror(errno));
}

/// Closes `fd` after a failed call and reports that call's errno, not close's.
[[noreturn]] void CloseAndFailOn(int fd, const std::string& verb, const std::string& path) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    FailOn(verb, path);
}

[[noreturn]] void NotRegular(const std::string& path, const std::string& why = "") {
    throw FileNotRegular("cannot read " + path + ": not a regular file" + why,
                         path + ": not a regular file" + why);
}

/// Opens `path` without following a link at its name and without blocking
/// on a FIFO, and refuses anything but a regular file before a byte moves.
/// A missing file throws FileMissing, or returns -1 when `missingIsNone`.
int OpenRegular(const std::string& path, int flags, bool missingIsNone = false) {
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == ENOENT && missingIsNone) return -1;
        if (errno == ENOENT) Fail<FileMissing>("cannot open", path, std::strerror(errno));
        if (errno == ELOOP) NotRegular(path, " (a symbolic link, not followed)");
        if (errno == EISDIR) NotRegular(path);
        FailOn("cannot open", path);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) CloseAndFailOn(fd, "cannot read", path);
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        NotRegular(path);
    }
    // Blocking again: a regular file never waits, and writes must not come back short.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

[[noreturn]] void NotSupported(const char* what) {
    throw FileError(std::string(what) + " is not supported by this file system");
}

}  // namespace

FileMissing MissingFile(const std::string& path) {
    const std::string reason = std::strerror(ENOENT);
    return FileMissing("cannot open " + path + ": " + reason, path + ": cannot open: " + reason);
}

std::optional<std::vector<std::uint8_t>> FileSystem::ReadFileIfPresent(const std::string& path,
                                                                       std::size_t limit) {
    try {
        return ReadFile(path, limit);
    } catch (const FileMissing&) {
        return std::nullopt;
    }
}

FileSystem::Handle FileSystem::OpenForAppend(const std::string&) {
    NotSupported("appending");
}
std::uint64_t FileSystem::SizeOf(Handle) {
    NotSupported("asking a size");
}
std::size_t FileSystem::ReadAt(Handle, std::uint64_t, std::span<std::uint8_t>) {
    NotSupported("reading at an offset");
}
void FileSystem::Truncate(Handle, std::uint64_t) {
    NotSupported("truncating");
}
std::vector<std::string> FileSystem::List(const std::string&) {
    return {};
}

namespace {

/// The first `limit` bytes of the regular file open as `fd`, which it closes.
std::vector<std::uint8_t> ReadOpened(int fd, const std::string& path, std::size_t limit) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) CloseAndFailOn(fd, "cannot read", path);
    // The size sizes the buffer (one byte more sees a file that grew); the
    // loop reads what is really there.
    const std::size_t hint = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    std::vector<std::uint8_t> bytes(std::min(hint, limit) + (hint < limit ? 1 : 0));
    std::size_t used = 0;
    while (used < limit) {
        if (used == bytes.size())
            bytes.resize(std::min(limit, std::max<std::size_t>(64, used * 2)));
        const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            CloseAndFailOn(fd, "cannot read", path);
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(used);
    return bytes;
}

}  // namespace

std::vector<std::uint8_t> PosixFileSystem::ReadFile(const std::string& path, std::size_t limit) {
    return ReadOpened(OpenRegular(path, O_RDONLY), path, limit);
}

std::optional<std::vector<std::uint8_t>> PosixFileSystem::ReadFileIfPresent(const std::string& path,
                                                                            std::size_t limit) {
    const int fd = OpenRegular(path, O_RDONLY, /*missingIsNone=*/true);
    if (fd < 0) return std::nullopt;
    return ReadOpened(fd, path, limit);
}

FileSystem::Handle PosixFileSystem::CreateForWrite(const std::string& path) {
    // Exclusive and without following links: a link planted at the name
    // must not have its target overwritten.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) FailOn("cannot create", path);
    return fd;
}

void PosixFileSystem::Write(Handle file, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(file, bytes.data() + done, bytes.size() - done);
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
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) FailWithErrno("cannot open folder " + folder);
    int result;
    while ((result = ::fsync(fd)) != 0 && errno == EINTR) {
    }
    const int saved = errno;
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

FileSystem::Handle PosixFileSystem::OpenForAppend(const std::string& path) {
    if (const int fd = OpenRegular(path, O_RDWR | O_APPEND, /*missingIsNone=*/true); fd >= 0)
        return fd;
    // Created only where nothing stands; a link planted meanwhile is refused.
    const int fd =
        ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    if (errno == EEXIST) return OpenRegular(path, O_RDWR | O_APPEND);
    FailOn("cannot create", path);
}

std::uint64_t PosixFileSystem::SizeOf(Handle file) {
    struct stat info {};
    if (::fstat(file, &info) != 0) FailWithErrno("cannot read a file's size");
    return info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

std::size_t PosixFileSystem::ReadAt(Handle file, std::uint64_t offset,
                                    std::span<std::uint8_t> into) {
    std::size_t used = 0;
    while (used < into.size()) {
        const ssize_t n = ::pread(file, into.data() + used, into.size() - used,
                                  static_cast<off_t>(offset + used));
        if (n < 0) {
            if (errno == EINTR) continue;
            FailWithErrno("read failed");
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    return used;
}

void PosixFileSystem::Truncate(Handle file, std::uint64_t size) {
    while (::ftruncate(file, static_cast<off_t>(size)) != 0) {
        if (errno != EINTR) FailWithErrno("truncate failed");
    }
}

std::vector<std::string> PosixFileSystem::List(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

/// Sends each call to memory or to the disk by path; a handle knows its side
/// by its number (memory handles start at MemoryFileSystem::kFirstHandle).
class RoutingFileSystem final : public FileSystem {
  public:
    std::vector<std::uint8_t> ReadFile(const std::string& path, std::size_t limit) override {
        return For(path).ReadFile(path, limit);
    }
    std::optional<std::vector<std::uint8_t>> ReadFileIfPresent(const std::string& path,
                                                               std::size_t limit) override {
        return For(path).ReadFileIfPresent(path, limit);
    }
    Handle CreateForWrite(const std::string& path) override {
        return For(path).CreateForWrite(path);
    }
    void Write(Handle file, std::span<const std::uint8_t> bytes) override {
        For(file).Write(file, bytes);
    }
    void Sync(Handle file) override { For(file).Sync(file); }
    void Close(Handle file) override { For(file).Close(file); }
    void Rename(const std::string& from, const std::string& to) override {
        if (IsInMemoryDataFolder(from) != IsInMemoryDataFolder(to))
            throw FileError("cannot rename " + from + " to " + to + ": not on one file system");
        For(from).Rename(from, to);
    }
    void SyncFolder(const std::string& folder) override { For(folder).SyncFolder(folder); }
    void Remove(const std::string& path) noexcept override { For(path).Remove(path); }
    Handle OpenForAppend(const std::string& path) override { return For(path).OpenForAppend(path); }
    std::uint64_t SizeOf(Handle file) override { return For(file).SizeOf(file); }
    std::size_t ReadAt(Handle file, std::uint64_t offset, std::span<std::uint8_t> into) override {
        return For(file).ReadAt(file, offset, into);
    }
    void Truncate(Handle file, std::uint64_t size) override { For(file).Truncate(file, size); }
    std::vector<std::string> List(const std::string& folder) override {
        return For(folder).List(folder);
    }

  private:
    FileSystem& For(const std::string& path) {
        return IsInMemoryDataFolder(path) ? static_cast<FileSystem&>(MemoryDataFiles())
                                          : DiskFiles();
    }
    FileSystem& For(Handle file) {
        return file >= MemoryFileSystem::kFirstHandle ? static_cast<FileSystem&>(MemoryDataFiles())
                                                      : DiskFiles();
    }
};

}  // namespace

FileSystem& Files() {
    static RoutingFileSystem files;
    return files;
}

FileSystem& DiskFiles() {
    static PosixFileSystem disk;
    return disk;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace engine
