#include "app/web/folder_watch.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

namespace app_web {

bool FolderWatch::Changed() {
    now_.clear();
    if (DIR* dir = opendir(folder_.c_str())) {
        while (const dirent* e = readdir(dir)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            struct stat st {};
            if (stat((folder_ + "/" + name).c_str(), &st) != 0) continue;
            // A save replaces its file by a rename, so the inode tells a new
            // file even when size and time (milliseconds) are the same.
            now_.push_back(
                {name, static_cast<std::uint64_t>(st.st_ino), static_cast<std::int64_t>(st.st_size),
                 static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec});
        }
        closedir(dir);
    }
    std::sort(now_.begin(), now_.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    const bool changed = now_ != last_;
    last_.swap(now_);
    return changed;
}

}  // namespace app_web
