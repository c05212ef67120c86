#include "engine/platform/file_write.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <utility>

#include "engine/base/log.h"

namespace engine {
namespace {

void CloseQuietly(FileSystem& fileSystem, FileSystem::Handle file) noexcept {
    try {
        fileSystem.Close(file);
    } catch (...) {
        // Already failing; the first error is the one worth reporting.
    }
}

// A name no other writer uses at the same time: two games, or two writes of
// one game, never share a temporary file.
std::string TemporaryNameFor(const std::string& path) {
    static std::atomic<unsigned> count{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(count++);
}

/// The paths whose last line this run has checked (and so appends whole lines to).
std::set<std::string>& Checked() {
    static std::set<std::string> paths;
    return paths;
}

/// The size of the file up to and including its last newline.
std::uint64_t WholeLinesSize(FileSystem& fileSystem, FileSystem::Handle file, std::uint64_t size) {
    std::vector<std::uint8_t> chunk(4096);
    std::uint64_t end = size;
    while (end > 0) {
        const std::uint64_t start = end > chunk.size() ? end - chunk.size() : 0;
        const std::size_t n = fileSystem.ReadAt(
            file, start, std::span(chunk.data(), static_cast<std::size_t>(end - start)));
        for (std::size_t i = n; i > 0; --i)
            if (chunk[i - 1] == '\n') return start + i;
        end = start;
    }
    return 0;
}

void CutTornLastLine(FileSystem& fileSystem, FileSystem::Handle file, const std::string& path) {
    const std::uint64_t size = fileSystem.SizeOf(file);
    if (size == 0) return;
    std::uint8_t last = 0;
    if (fileSystem.ReadAt(file, size - 1, std::span(&last, 1)) == 1 && last == '\n') return;
    const std::uint64_t whole = WholeLinesSize(fileSystem, file, size);
    fileSystem.Truncate(file, whole);
    Log::Info(path + ": cut 1 torn last line (" + std::to_string(size - whole) +
              " bytes) back to the last whole line");
}

constexpr std::size_t kBufferBytes = 64 * 1024;

std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void ReplaceWithPieces(FileSystem& fileSystem, const std::string& path,
                       std::span<const std::string_view> pieces) {
    const std::string temp = TemporaryNameFor(path);
    const char* step = "cannot be written";
    try {
        FileSystem::Handle file = fileSystem.CreateForWrite(temp);
        try {
            for (const std::string_view piece : pieces) fileSystem.Write(file, BytesOf(piece));
            // The data must be durable before the rename publishes it, or a
            // power cut could leave the new name pointing at empty blocks.
            fileSystem.Sync(file);
        } catch (...) {
            CloseQuietly(fileSystem, file);
            throw;
        }
        fileSystem.Close(file);
        step = "cannot be replaced";
        fileSystem.Rename(temp, path);
    } catch (const std::exception& e) {
        fileSystem.Remove(temp);
        throw FileError(path + ": " + step + ": " + e.what());
    }
    try {
        fileSystem.SyncFolder(FolderOf(path));
    } catch (const std::exception& e) {
        throw FileNotDurable(path + ": written, but not yet safe from a power cut: " + e.what());
    }
}

}  // namespace

void ReplaceFile(FileSystem& fileSystem, const std::string& path,
                 std::span<const std::uint8_t> bytes) {
    const std::string_view whole(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    ReplaceWithPieces(fileSystem, path, std::span(&whole, 1));
}

void ReplaceFile(const std::string& path, std::string_view bytes) {
    ReplaceWithPieces(Files(), path, std::span(&bytes, 1));
}

void ReplaceFile(const std::string& path, std::span<const std::string_view> pieces) {
    ReplaceWithPieces(Files(), path, pieces);
}

ReplaceFileStream::ReplaceFileStream(std::string path)
    : path_(std::move(path)), temp_(TemporaryNameFor(path_)) {
    try {
        file_ = Files().CreateForWrite(temp_);
    } catch (const std::exception& e) {
        throw FileError(path_ + ": cannot be written: " + e.what());
    }
}

ReplaceFileStream::~ReplaceFileStream() {
    Abandon();
}

void ReplaceFileStream::Write(std::string_view bytes) {
    if (file_ == -1) throw FileError(path_ + ": cannot be written: the stream is closed");
    buffer_ += bytes;
    if (buffer_.size() >= kBufferBytes) Flush();
}

void ReplaceFileStream::Flush() {
    try {
        Files().Write(file_, BytesOf(buffer_));
        buffer_.clear();
    } catch (const std::exception& e) {
        Fail("cannot be written", e);
    }
}

void ReplaceFileStream::Commit() {
    if (file_ == -1) throw FileError(path_ + ": cannot be written: the stream is closed");
    Flush();
    try {
        Files().Sync(file_);
    } catch (const std::exception& e) {
        Fail("cannot be written", e);
    }
    const FileSystem::Handle file = std::exchange(file_, -1);
    try {
        Files().Close(file);
        Files().Rename(temp_, path_);
    } catch (const std::exception& e) {
        Files().Remove(temp_);
        throw FileError(path_ + ": cannot be replaced: " + e.what());
    }
    try {
        Files().SyncFolder(FolderOf(path_));
    } catch (const std::exception& e) {
        throw FileNotDurable(path_ + ": written, but not yet safe from a power cut: " + e.what());
    }
}

void ReplaceFileStream::Abandon() noexcept {
    if (file_ == -1) return;
    CloseQuietly(Files(), std::exchange(file_, -1));
    Files().Remove(temp_);
}

void ReplaceFileStream::Fail(const char* step, const std::exception& e) {
    const std::string why = e.what();
    Abandon();
    throw FileError(path_ + ": " + step + ": " + why);
}

bool IsReplaceTemporaryName(std::string_view name) {
    const std::size_t at = name.rfind(".tmp-");
    if (at == std::string_view::npos || at == 0) return false;
    const std::string_view rest = name.substr(at + 5);
    const std::size_t dash = rest.find('-');
    const auto digits = [](std::string_view s) {
        return !s.empty() &&
               std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return dash != std::string_view::npos && digits(rest.substr(0, dash)) &&
           digits(rest.substr(dash + 1));
}

int RemoveStaleTemporaries(const std::string& folder) {
    FileSystem& files = Files();
    int removed = 0;
    for (const std::string& name : files.List(folder)) {
        const bool old = name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0;
        if (!old && !IsReplaceTemporaryName(name)) continue;
        files.Remove(folder + "/" + name);
        ++removed;
    }
    if (removed > 0)
        Log::Info("Removed " + std::to_string(removed) + " stale temporary file" +
                  (removed == 1 ? "" : "s") + " from " + folder);
    return removed;
}

void AppendLines(FileSystem& fileSystem, const std::string& path,
                 const std::vector<std::string>& lines, const RollOver* rollOver) {
    std::string chunk;
    for (const std::string& line : lines) {
        if (line.find('\n') != std::string::npos)
            throw FileError("cannot append to " + path + ": a line holds a newline");
        chunk += line;
        chunk += '\n';
    }
    FileSystem::Handle file;
    try {
        file = fileSystem.OpenForAppend(path);
    } catch (const std::exception& e) {
        throw FileError("cannot append to " + path + ": " + e.what());
    }
    std::uint64_t before = 0;
    try {
        if (!Checked().count(path)) {
            CutTornLastLine(fileSystem, file, path);
            Checked().insert(path);
        }
        before = fileSystem.SizeOf(file);
        if (rollOver && before > 0 && before + chunk.size() > rollOver->atBytes) {
            fileSystem.Close(file);
            file = -1;
            fileSystem.Rename(path, rollOver->toPath);
            file = fileSystem.OpenForAppend(path);
            before = fileSystem.SizeOf(file);
        }
        fileSystem.Write(
            file, std::span(reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size()));
        fileSystem.Sync(file);
    } catch (const std::exception& e) {
        // Whatever part of the chunk reached the file goes again; when even
        // that fails, the next append of the run checks the last line anew.
        if (file != -1) {
            try {
                if (Checked().count(path)) fileSystem.Truncate(file, before);
            } catch (const std::exception&) {
                Checked().erase(path);
            }
            CloseQuietly(fileSystem, file);
        }
        throw FileError("cannot append to " + path + ": " + e.what());
    }
    // The lines are on disk: a failing close loses nothing.
    CloseQuietly(fileSystem, file);
}

void AppendLines(const std::string& path, const std::vector<std::string>& lines,
                 const RollOver* rollOver) {
    AppendLines(Files(), path, lines, rollOver);
}

}  // namespace engine
