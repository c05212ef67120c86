#include "app/sim/sim_output.h"

#include <filesystem>

#include "engine/platform/file_system.h"

namespace sim {

OutputWriter::OutputWriter(std::string folder) : folder_(std::move(folder)) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (!std::filesystem::is_directory(folder_))
        throw std::runtime_error(folder_ + ": cannot make the output folder" +
                                 (ec ? ": " + ec.message() : std::string()));
    lock_ = std::make_unique<engine::DataFolderLock>(folder_);
    switch (lock_->state()) {
        case engine::DataFolderLock::State::Held:
        case engine::DataFolderLock::State::Unavailable:
            break;
        case engine::DataFolderLock::State::HeldElsewhere:
            throw FolderInUse(folder_ + ": the output folder is in use by another run or merge");
        case engine::DataFolderLock::State::Refused:
            throw FolderInUse(lock_->reason());
    }
    RemoveStaleTemporaries();
    try {
        players_ = std::make_unique<engine::ReplaceFileStream>(folder_ + "/" + Tally::kPlayersFile);
    } catch (const engine::FileError& e) {
        throw std::runtime_error(e.what());
    }
    Write(kPlayersHeader);
}

void OutputWriter::RemoveStaleTemporaries() {
    // With the lock held, temporaries of the output's own files are a killed
    // writer's; anything else in the folder is the user's and stays.
    static constexpr const char* kOwn[] = {Tally::kPlayersFile,    Tally::kLevelsFile,
                                           Tally::kHistogramsFile, Tally::kReachHistogramsFile,
                                           Tally::kTotalsFile,     Tally::kCardsFile,
                                           RunInfo::kFileName};
    engine::FileSystem& files = engine::Files();
    for (const std::string& name : files.List(folder_)) {
        if (!engine::IsReplaceTemporaryName(name)) continue;
        const std::string file = name.substr(0, name.rfind(".tmp-"));
        for (const char* own : kOwn)
            if (file == own) files.Remove(folder_ + "/" + name);
    }
}

void OutputWriter::Write(std::string_view bytes) {
    try {
        players_->Write(bytes);
    } catch (const engine::FileError& e) {
        throw std::runtime_error(e.what());
    }
}

void OutputWriter::Add(const PlayerResult& player) {
    Write(PlayerRow(player));
    tally_.Add(player);
}

void OutputWriter::AddRow(std::string_view row) {
    Write(row);
    Write("\n");
}

void OutputWriter::Finish(const RunInfo& info) {
    try {
        engine::Files().Remove(folder_ + "/" + RunInfo::kFileName);
        engine::ReplaceFile(folder_ + "/" + Tally::kLevelsFile, tally_.LevelsCsv());
        engine::ReplaceFile(folder_ + "/" + Tally::kHistogramsFile, tally_.HistogramsCsv());
        engine::ReplaceFile(folder_ + "/" + Tally::kReachHistogramsFile,
                            tally_.ReachHistogramsCsv());
        engine::ReplaceFile(folder_ + "/" + Tally::kTotalsFile, tally_.TotalsCsv());
        engine::ReplaceFile(folder_ + "/" + Tally::kCardsFile, tally_.CardsCsv());
        players_->Commit();
        engine::ReplaceFile(folder_ + "/" + RunInfo::kFileName, info.ToJson());
    } catch (const engine::FileError& e) {
        throw std::runtime_error(e.what());
    }
}

void OutputWriter::Abandon() noexcept {
    if (players_) players_->Abandon();
}

}  // namespace sim
