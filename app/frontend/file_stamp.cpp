/*
 * Reads file metadata into stamps that can be compared between looks; callers collect stamps first
 * and sort them once at the end.
 */
#include "app/frontend/file_stamp.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <utility>

namespace frontend {

void AddStamp(const std::string& path, std::string name, std::vector<FileStamp>& into) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return;
    into.push_back(
        {std::move(name), static_cast<std::uint64_t>(st.st_ino),
         static_cast<std::int64_t>(st.st_size),
         static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec});
}

void AddFolderStamps(const std::string& folder, const std::string& prefix,
                     std::vector<FileStamp>& into) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        // An entry removed since readdir returned it fails lstat in AddStamp and is simply left
        // out.
        AddStamp(folder + "/" + name, prefix + name, into);
    }
    closedir(dir);
}

// Directory order is unspecified, and ContentWatch::Poll compares and merges its lists by
// position, so unsorted stamps would show up as false changes.
void SortStamps(std::vector<FileStamp>& stamps) {
    std::sort(stamps.begin(), stamps.end(),
              [](const FileStamp& a, const FileStamp& b) { return a.name < b.name; });
}

}  // namespace frontend
