#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/file_system.h"

namespace engine {

/// A file system held in memory: regular files only, every folder present,
/// nothing ever reaches the disk (syncs do nothing). Open handles follow
/// their file through renames, as descriptors do. Not thread-safe.
class MemoryFileSystem final : public FileSystem {
  public:
    /// Handles of memory files start here, far above any descriptor number,
    /// so that a handle tells which file system it belongs to.
    static constexpr Handle kFirstHandle = 1 << 30;

    /// Removes every file; handles still open go on writing to files no
    /// name reaches.
    void Clear() { files_.clear(); }
    std::size_t FileCount() const { return files_.size(); }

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

  private:
    using Bytes = std::vector<std::uint8_t>;
    Bytes& Open(Handle file);

    std::map<std::string, std::shared_ptr<Bytes>> files_;
    std::map<Handle, std::shared_ptr<Bytes>> open_;
    Handle next_ = kFirstHandle;
};

/// The one memory file system behind the in-memory data folder.
MemoryFileSystem& MemoryDataFiles();

}  // namespace engine
