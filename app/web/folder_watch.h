#pragma once
#include <cstdint>
#include <string>
#include <vector>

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
    struct Entry {
        std::string name;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modified = 0;
        bool operator==(const Entry&) const = default;
    };
    std::string folder_;
    std::vector<Entry> last_;
    std::vector<Entry> now_;
};

}  // namespace app_web
