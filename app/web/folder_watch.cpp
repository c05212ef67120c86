#include "app/web/folder_watch.h"

namespace app_web {

bool FolderWatch::Changed() {
    now_.clear();
    // A save replaces its file by a rename, so the inode tells a new file
    // even when size and time (milliseconds) are the same.
    frontend::AddFolderStamps(folder_, "", now_);
    frontend::SortStamps(now_);
    const bool changed = now_ != last_;
    last_.swap(now_);
    return changed;
}

}  // namespace app_web
