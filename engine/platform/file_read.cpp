#include "engine/platform/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

FileRead Failure(FileRead::Status status, const std::string& path, const std::string& reason) {
    FileRead r;
    r.status = status;
    r.error = path + ": " + reason;
    return r;
}

}  // namespace

FileRead ReadSmallFile(const std::string& path, std::size_t limit) {
    // Non-blocking, so that opening a FIFO returns at once; it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        return Failure(error == ENOENT ? FileRead::Status::Missing : FileRead::Status::Failed, path,
                       std::string("cannot open: ") + std::strerror(error));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return Failure(FileRead::Status::Failed, path,
                       std::string("cannot read: ") + std::strerror(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return Failure(FileRead::Status::NotRegular, path, "not a regular file");
    }
    FileRead r;
    r.bytes.resize(limit + 1);
    std::size_t used = 0;
    while (used < r.bytes.size()) {
        const ssize_t n = ::read(fd, r.bytes.data() + used, r.bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            return Failure(FileRead::Status::Failed, path,
                           std::string("cannot read: ") + std::strerror(error));
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (used > limit)
        return Failure(FileRead::Status::TooLarge, path,
                       "larger than " + std::to_string(limit) + " bytes");
    r.bytes.resize(used);
    r.status = FileRead::Status::Ok;
    return r;
}

}  // namespace engine
