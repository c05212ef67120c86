#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include "app/sim/run_info.h"
#include "app/sim/tally.h"
#include "engine/platform/data_folder_lock.h"
#include "engine/platform/file_write.h"

namespace sim {

/// The output folder is held by another run or merge (exit 3).
class FolderInUse : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Writes an output folder: players.csv as rows come (into an exclusively
/// created temporary, never through a link), the other files at the end
/// through engine::ReplaceFile, run.json last. The folder is locked as the
/// game locks its data folder for as long as the writer lives. Until
/// Finish() the folder's files are those of the run before, whole; Finish()
/// removes the old run.json first, so a folder caught midway never claims
/// to be whole.
class OutputWriter {
  public:
    /// Makes the folder if needed and locks it. Throws FolderInUse when
    /// another run or merge holds it, std::runtime_error naming the folder
    /// or file otherwise.
    explicit OutputWriter(std::string folder);

    /// One player, in index order: its row and its counts. Throws
    /// std::runtime_error with the write's own error (a full disk) at once.
    void Add(const PlayerResult& player);
    /// A row of players.csv written as it stands (merges), without its newline.
    void AddRow(std::string_view row);
    Tally& tally() { return tally_; }

    /// Writes every file, run.json last.
    void Finish(const RunInfo& info);
    /// Removes the temporary (a failed run changes none of the folder's files).
    void Abandon() noexcept;

  private:
    void RemoveStaleTemporaries();
    void Write(std::string_view bytes);

    std::string folder_;
    std::unique_ptr<engine::DataFolderLock> lock_;
    std::unique_ptr<engine::ReplaceFileStream> players_;
    Tally tally_;
};

}  // namespace sim
