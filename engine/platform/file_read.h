#pragma once
#include <cstddef>
#include <string>

namespace engine {

class FileSystem;

/// The outcome of ReadSmallFile.
struct FileRead {
    enum class Status {
        Ok,
        Missing,     ///< no such file
        NotRegular,  ///< a folder, a FIFO, a device, a symbolic link: never read
        TooLarge,    ///< more than the limit
        Failed,      ///< it exists but cannot be opened or read
    };
    Status status = Status::Failed;
    std::string bytes;  ///< the whole file when Ok
    /// When not Ok: one line naming the file and the reason.
    std::string error;

    bool ok() const { return status == Status::Ok; }
};

/// Reads all of a regular file of at most `limit` bytes into a buffer the
/// size of the file. A link at the name is not followed, and a FIFO, a
/// folder or a device in the file's place is refused before anything is read
/// (so it cannot block or stream without end). A file past `limit` is
/// refused after reading at most `limit` + 1 bytes, with an error naming the
/// file and the limit. Through engine::Files() unless a file system is given.
FileRead ReadSmallFile(const std::string& path, std::size_t limit);
FileRead ReadSmallFile(FileSystem& fileSystem, const std::string& path, std::size_t limit);

}  // namespace engine
