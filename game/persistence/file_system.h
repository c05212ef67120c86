#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Dovra::SaveLoadManager {

/// A file operation of the save layer failed; what() names the file and the reason.
class SaveFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// The file to read does not exist: the one failure that is not a fault.
class SaveFileMissing : public SaveFileError {
  public:
    using SaveFileError::SaveFileError;
};

/// The handful of file operations the save file needs. An interface so that
/// tests can fail, or cut the power at, any single step. Every operation
/// throws SaveFileError on failure except Remove, which is best effort.
class FileSystem {
  public:
    using Handle = int;

    virtual ~FileSystem() = default;

    /// The first `limit` bytes of `path` (all of it when shorter). Throws
    /// SaveFileMissing when there is no such file, SaveFileError when it
    /// cannot be read or is not a regular file (a FIFO, a folder, a device).
    virtual std::vector<std::uint8_t> ReadFile(const std::string& path, std::size_t limit) = 0;
    /// Creates `path`, which must not exist yet (not even as a link), and opens
    /// it for writing.
    virtual Handle CreateForWrite(const std::string& path) = 0;
    /// Writes all of `bytes` at the end of what was written so far.
    virtual void Write(Handle file, std::span<const std::uint8_t> bytes) = 0;
    /// Returns once the file's data would survive a power cut (fsync).
    virtual void Sync(Handle file) = 0;
    /// Releases the handle; it is invalid afterwards even when this throws.
    virtual void Close(Handle file) = 0;
    /// Replaces `to` by `from` in one step: readers see the old file or the new one.
    virtual void Rename(const std::string& from, const std::string& to) = 0;
    /// Returns once the folder's entries (a rename into it) would survive a power cut.
    virtual void SyncFolder(const std::string& folder) = 0;
    virtual void Remove(const std::string& path) noexcept = 0;
};

/// The real file system through POSIX calls.
class PosixFileSystem final : public FileSystem {
  public:
    std::vector<std::uint8_t> ReadFile(const std::string& path, std::size_t limit) override;
    Handle CreateForWrite(const std::string& path) override;
    void Write(Handle file, std::span<const std::uint8_t> bytes) override;
    void Sync(Handle file) override;
    void Close(Handle file) override;
    void Rename(const std::string& from, const std::string& to) override;
    void SyncFolder(const std::string& folder) override;
    void Remove(const std::string& path) noexcept override;
};

/// One process-wide PosixFileSystem (it has no state).
FileSystem& RealFileSystem();

}  // namespace Dovra::SaveLoadManager
