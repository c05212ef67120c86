#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

/// A file operation failed; what() names the file and the reason.
class FileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
    /// `named` says the same as `message` in the form "<path>: <what went wrong>".
    FileError(const std::string& message, std::string named)
        : std::runtime_error(message), named_(std::move(named)) {}

    /// The failure as "<path>: <what went wrong>" where the thrower gave
    /// that form (the save's log lines keep the form of what()).
    std::string named() const { return named_.empty() ? what() : named_; }

  private:
    std::string named_;
};

/// The file to read does not exist: the one failure that is not a fault.
class FileMissing : public FileError {
  public:
    using FileError::FileError;
};

/// The FileMissing the file systems throw for `path` ("cannot open <path>:
/// No such file or directory"), for a caller told of a missing file without one.
FileMissing MissingFile(const std::string& path);

/// Something other than a regular file (a folder, a FIFO, a device, a link
/// that is not followed) stands at the name.
class FileNotRegular : public FileError {
  public:
    using FileError::FileError;
};

/// The file operations the data files need: the seam every data file goes
/// through, so that tests can fail or cut the power at any single step and
/// the data folder can live in memory. Every operation throws FileError on
/// failure except Remove, which is best effort. No operation follows a
/// symbolic link at the final name, and none opens anything but a regular
/// file (a FIFO never blocks: it is refused).
class FileSystem {
  public:
    using Handle = int;

    virtual ~FileSystem() = default;

    /// The first `limit` bytes of `path` (all of it when shorter), in a
    /// buffer sized to the file. Throws FileMissing when there is no such
    /// file, FileNotRegular when it is not a regular file, FileError when it
    /// cannot be read.
    virtual std::vector<std::uint8_t> ReadFile(const std::string& path, std::size_t limit) = 0;
    /// As ReadFile, but a missing file is an answer rather than a failure:
    /// none comes back where ReadFile throws FileMissing (every other failure
    /// throws as there). A first start asks for files that are not there yet
    /// (the save, the configuration), and unwinding an exception for each
    /// was among the dearest things it did. The default asks ReadFile.
    virtual std::optional<std::vector<std::uint8_t>> ReadFileIfPresent(const std::string& path,
                                                                       std::size_t limit);
    /// Creates `path`, which must not exist yet (not even as a link), and
    /// opens it for writing.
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

    // Appending and listing. File systems made only for the save (test
    // doubles) need not have them: these default to throwing FileError.

    /// Opens `path` for appending and reading, creating it when missing.
    /// FileNotRegular for anything but a regular file.
    virtual Handle OpenForAppend(const std::string& path);
    virtual std::uint64_t SizeOf(Handle file);
    /// Reads up to `into.size()` bytes at `offset`; returns how many were read.
    virtual std::size_t ReadAt(Handle file, std::uint64_t offset, std::span<std::uint8_t> into);
    /// Cuts the file to `size` bytes.
    virtual void Truncate(Handle file, std::uint64_t size);
    /// The names (not paths) of the entries of `folder`; empty when it cannot be listed.
    virtual std::vector<std::string> List(const std::string& folder);
};

/// The disk, through POSIX calls (no state of its own).
class PosixFileSystem final : public FileSystem {
  public:
    std::vector<std::uint8_t> ReadFile(const std::string& path, std::size_t limit) override;
    std::optional<std::vector<std::uint8_t>> ReadFileIfPresent(const std::string& path,
                                                               std::size_t limit) override;
    Handle CreateForWrite(const std::string& path) override;
    void Write(Handle file, std::span<const std::uint8_t> bytes) override;
    void Sync(Handle file) override;
    void Close(Handle file) override;
    void Rename(const std::string& from, const std::string& to) override;
    void SyncFolder(const std::string& folder) override;
    void Remove(const std::string& path) noexcept override;
    Handle OpenForAppend(const std::string& path) override;
    std::uint64_t SizeOf(Handle file) override;
    std::size_t ReadAt(Handle file, std::uint64_t offset, std::span<std::uint8_t> into) override;
    void Truncate(Handle file, std::uint64_t size) override;
    std::vector<std::string> List(const std::string& folder) override;
};

/// The process's file system: paths in the in-memory data folder (see
/// data_folder.h) go to memory, every other path to the disk. Main thread only
/// while a memory folder is in use.
FileSystem& Files();

/// The disk alone.
FileSystem& DiskFiles();

/// The folder part of `path` ("." when it has none).
std::string FolderOf(const std::string& path);

}  // namespace engine
