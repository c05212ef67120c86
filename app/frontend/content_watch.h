#pragma once
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/frontend/file_stamp.h"

namespace frontend {

/// Tells a running development game which of its content files changed on
/// disk: the four content files of the folder and every file of its tile
/// level folder. It only looks at file stats (no file is opened), at most
/// once per poll interval of real time, so asking every frame costs little.
///
/// A change is reported once the files have held still for one poll: an
/// editor that saves in several writes is read when it is done, not halfway.
class ContentWatch {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kPollInterval = std::chrono::milliseconds(250);

    /// Takes the folder's files as they are now as the unchanged state.
    explicit ContentWatch(std::filesystem::path folder, Clock::time_point now = Clock::now());

    /// The files (as "questions.json", "LevelScriptable/Level-2.json") made,
    /// rewritten, replaced or removed since the last report, in name order;
    /// empty when nothing changed, while the change is still settling, or
    /// when less than kPollInterval has passed since the last look.
    std::vector<std::string> Poll(Clock::time_point now = Clock::now());

    /// The files watched that are there now, named as Poll names them.
    std::vector<std::string> Files() const;

    const std::filesystem::path& folder() const { return folder_; }

  private:
    using Entry = FileStamp;
    std::vector<Entry> Look() const;

    std::filesystem::path folder_;
    Clock::time_point lastLook_;
    std::vector<Entry> reported_;  ///< the state last reported (or first seen)
    std::vector<Entry> seen_;      ///< the state the last look found
};

}  // namespace frontend
