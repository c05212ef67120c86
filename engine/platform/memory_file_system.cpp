#include "engine/platform/memory_file_system.h"

#include <algorithm>

namespace engine {

std::vector<std::uint8_t> MemoryFileSystem::ReadFile(const std::string& path, std::size_t limit) {
    std::optional<Bytes> bytes = ReadFileIfPresent(path, limit);
    if (!bytes) throw MissingFile(path);
    return std::move(*bytes);
}

std::optional<std::vector<std::uint8_t>> MemoryFileSystem::ReadFileIfPresent(
    const std::string& path, std::size_t limit) {
    const auto it = files_.find(path);
    if (it == files_.end()) return std::nullopt;
    const Bytes& bytes = *it->second;
    return Bytes(bytes.begin(),
                 bytes.begin() + static_cast<std::ptrdiff_t>(std::min(limit, bytes.size())));
}

FileSystem::Handle MemoryFileSystem::CreateForWrite(const std::string& path) {
    auto [it, created] = files_.try_emplace(path, std::make_shared<Bytes>());
    if (!created)
        throw FileError("cannot create " + path + ": File exists",
                        path + ": cannot create: File exists");
    open_[next_] = it->second;
    return next_++;
}

MemoryFileSystem::Bytes& MemoryFileSystem::Open(Handle file) {
    const auto it = open_.find(file);
    if (it == open_.end()) throw FileError("not an open file");
    return *it->second;
}

void MemoryFileSystem::Write(Handle file, std::span<const std::uint8_t> bytes) {
    Bytes& data = Open(file);
    data.insert(data.end(), bytes.begin(), bytes.end());
}

void MemoryFileSystem::Sync(Handle file) {
    Open(file);
}

void MemoryFileSystem::Close(Handle file) {
    if (open_.erase(file) == 0) throw FileError("close failed: not an open file");
}

void MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
    const auto it = files_.find(from);
    if (it == files_.end())
        throw FileError("cannot rename " + from + " to " + to + ": No such file or directory");
    std::shared_ptr<Bytes> file = it->second;
    files_.erase(it);
    files_[to] = std::move(file);
}

void MemoryFileSystem::SyncFolder(const std::string&) {}

void MemoryFileSystem::Remove(const std::string& path) noexcept {
    files_.erase(path);
}

FileSystem::Handle MemoryFileSystem::OpenForAppend(const std::string& path) {
    auto [it, created] = files_.try_emplace(path, std::make_shared<Bytes>());
    open_[next_] = it->second;
    return next_++;
}

std::uint64_t MemoryFileSystem::SizeOf(Handle file) {
    return Open(file).size();
}

std::size_t MemoryFileSystem::ReadAt(Handle file, std::uint64_t offset,
                                     std::span<std::uint8_t> into) {
    const Bytes& data = Open(file);
    if (offset >= data.size()) return 0;
    const std::size_t n = std::min<std::size_t>(into.size(), data.size() - offset);
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(offset), n, into.begin());
    return n;
}

void MemoryFileSystem::Truncate(Handle file, std::uint64_t size) {
    Open(file).resize(size);
}

std::vector<std::string> MemoryFileSystem::List(const std::string& folder) {
    std::vector<std::string> names;
    const std::string prefix = folder + "/";
    for (auto it = files_.lower_bound(prefix); it != files_.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        const std::string name = it->first.substr(prefix.size());
        if (name.find('/') == std::string::npos) names.push_back(name);
    }
    return names;
}

MemoryFileSystem& MemoryDataFiles() {
    static MemoryFileSystem files;
    return files;
}

}  // namespace engine
