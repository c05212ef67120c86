#pragma once
#include <string>
#include <vector>

#include "app/frontend/file_stamp.h"

namespace app_web {

/// Tells when anything in one folder (not below it) changed: a file made,
/// rewritten, replaced or removed. The web page keeps the game's data
/// folder in memory and copies it to the browser's storage; asking this
/// after every frame makes every save point of the game reach the storage
/// in the frame it happened, without the game knowing about browsers.
class FolderWatch {
  public:
    explicit FolderWatch(std::string folder) : folder_(std::move(folder)) { Changed(); }

    /// Whether the folder differs from the last call (or construction).
    bool Changed();

  private:
    std::string folder_;
    std::vector<frontend::FileStamp> last_;
    std::vector<frontend::FileStamp> now_;
};

}  // namespace app_web
