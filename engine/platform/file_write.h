#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/file_system.h"

namespace engine {

/// ReplaceFile put the new content in place, but the folder could not be
/// synced: it may not survive a power cut yet.
class FileNotDurable : public FileError {
  public:
    using FileError::FileError;
};

/// Replaces the content of `path` so that at every moment, a power cut
/// included, `path` holds either its previous content or all of `bytes`:
/// they go to a new file of a name no other writer uses (`path` +
/// ".tmp-<process>-<count>", created exclusively, so a link planted there is
/// never followed), which is synced, renamed over `path`, and the folder is
/// synced. Throws FileError naming `path` when a step fails (the previous
/// content then stays and the temporary is removed), FileNotDurable when only
/// the final folder sync failed. Through engine::Files() unless a file system
/// is given.
void ReplaceFile(FileSystem& fileSystem, const std::string& path,
                 std::span<const std::uint8_t> bytes);
void ReplaceFile(const std::string& path, std::string_view bytes);
/// The same for content given in pieces, written one after the other into
/// the one temporary (a gathered write), so a large text and the few bytes
/// around it reach the file without first being copied into one buffer.
void ReplaceFile(const std::string& path, std::span<const std::string_view> pieces);

/// ReplaceFile for content written as it comes (a file too large to hold in
/// memory): the bytes go to the same kind of exclusively created temporary,
/// and Commit() syncs it and renames it over the path. Until then the path
/// keeps its previous content; a stream destroyed without Commit() removes
/// its temporary. Writes are gathered in a small buffer, so a write error
/// (a full disk) surfaces within that many bytes of where it happened.
/// Every failure throws FileError naming the path, with the error of the
/// step that failed, and removes the temporary. Through engine::Files().
class ReplaceFileStream {
  public:
    explicit ReplaceFileStream(std::string path);
    ~ReplaceFileStream();
    ReplaceFileStream(const ReplaceFileStream&) = delete;
    ReplaceFileStream& operator=(const ReplaceFileStream&) = delete;

    void Write(std::string_view bytes);
    /// Puts the content in place; FileNotDurable as ReplaceFile's.
    void Commit();
    /// Removes the temporary; the path keeps its previous content.
    void Abandon() noexcept;
    const std::string& temporaryPath() const { return temp_; }

  private:
    void Flush();
    [[noreturn]] void Fail(const char* step, const std::exception& e);

    std::string path_;
    std::string temp_;
    FileSystem::Handle file_ = -1;
    std::string buffer_;
};

/// True for the names ReplaceFile gives its temporaries beside a file of
/// that folder ("<name>.tmp-<digits>-<digits>").
bool IsReplaceTemporaryName(std::string_view name);

/// Removes from `folder` the temporaries a killed writer left: ReplaceFile's
/// names and "<name>.tmp" (what earlier versions of the game used). Only
/// safe while no other process writes there: call it with the data folder's
/// lock held. Writes one log line giving the count when there were any;
/// returns the count. A damaged save set aside (".unreadable") is not a
/// temporary and stays.
int RemoveStaleTemporaries(const std::string& folder);

/// Appends `lines`, each followed by a newline, to `path` in one write, then
/// syncs it. The file is created when missing; a link at the name is not
/// followed and anything but a regular file is refused. Before the first
/// append of this run to `path`, a torn last line (one without its newline,
/// left by a crash or a full disk) is cut back to the last newline, with one
/// log line giving its size. All or nothing: when the write fails, what it
/// left is cut off again, so no line is ever half written. A line must not
/// hold a newline. Throws FileError naming `path`.
///
/// With `rollOver`, a file that the lines would take past `rollOver->atBytes`
/// is first renamed to `rollOver->toPath` (replacing the generation before),
/// and the lines start a new file: the two files together stay near twice
/// the limit.
struct RollOver {
    std::uint64_t atBytes = 0;
    std::string toPath;
};
void AppendLines(FileSystem& fileSystem, const std::string& path,
                 const std::vector<std::string>& lines, const RollOver* rollOver = nullptr);
void AppendLines(const std::string& path, const std::vector<std::string>& lines,
                 const RollOver* rollOver = nullptr);

}  // namespace engine
