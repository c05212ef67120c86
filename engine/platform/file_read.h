#pragma once
#include <cstddef>
#include <string>

namespace engine {

/// The outcome of ReadSmallFile.
struct FileRead {
    enum class Status {
        Ok,
        Missing,     ///< no such file
        NotRegular,  ///< a folder, a FIFO, a device: never read
        TooLarge,    ///< more than the limit
        Failed,      ///< it exists but cannot be opened or read
    };
    Status status = Status::Failed;
    std::string bytes;  ///< the whole file when Ok
    /// When not Ok: one line naming the file and the reason.
    std::string error;

    bool ok() const { return status == Status::Ok; }
};

/// Reads all of a regular file of at most `limit` bytes. A FIFO, a folder or a
/// device in the file's place is refused before anything is read (so it
/// cannot block or stream without end), and a file past `limit` is refused
/// after reading at most `limit` + 1 bytes.
FileRead ReadSmallFile(const std::string& path, std::size_t limit);

}  // namespace engine
