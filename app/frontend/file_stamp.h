#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

/// What tells one version of a file from another without opening it: a
/// front end that watches files (the game's content, the browser's data
/// folder) compares stamps between looks.
struct FileStamp {
    std::string name;
    /// A file saved by a rename is a new inode even when its size and time
    /// (to the file system's resolution) are the same.
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

/// Adds the stamp of the file at `path`, named `name`, to `into`; nothing
/// when no file is there. A link is stamped itself, never followed, as the
/// game's file readers never follow one.
void AddStamp(const std::string& path, std::string name, std::vector<FileStamp>& into);

/// Adds the stamps of every entry of `folder` (not below it), each named
/// `prefix` + its name; nothing when there is no such folder.
void AddFolderStamps(const std::string& folder, const std::string& prefix,
                     std::vector<FileStamp>& into);

/// Sorts stamps by name, so that two looks compare entry by entry.
void SortStamps(std::vector<FileStamp>& stamps);

}  // namespace frontend
