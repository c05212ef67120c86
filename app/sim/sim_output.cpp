#include "app/sim/sim_output.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace sim {

OutputWriter::OutputWriter(std::string folder) : folder_(std::move(folder)) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (!std::filesystem::is_directory(folder_))
        throw std::runtime_error(folder_ + ": cannot make the output folder" +
                                 (ec ? ": " + ec.message() : std::string()));
    std::filesystem::remove(folder_ + "/" + RunInfo::kFileName, ec);
    if (ec) throw std::runtime_error(folder_ + "/" + RunInfo::kFileName + ": " + ec.message());
    const std::string players = folder_ + "/" + Tally::kPlayersFile + ".part";
    players_.open(players, std::ios::binary | std::ios::trunc);
    if (!players_) throw std::runtime_error(players + ": cannot write: " + std::strerror(errno));
    players_ << kPlayersHeader;
}

void OutputWriter::Add(const PlayerResult& player) {
    players_ << PlayerRow(player);
    tally_.Add(player);
}

void OutputWriter::AddRow(const std::string& row) {
    players_ << row << '\n';
}

void OutputWriter::Finish(const RunInfo& info) {
    const std::string players = folder_ + "/" + Tally::kPlayersFile;
    players_.flush();
    if (!players_)
        throw std::runtime_error(players + ".part: cannot write: " + std::strerror(errno));
    players_.close();
    WriteWholeFile(folder_ + "/" + Tally::kLevelsFile, tally_.LevelsCsv());
    WriteWholeFile(folder_ + "/" + Tally::kHistogramsFile, tally_.HistogramsCsv());
    std::error_code ec;
    std::filesystem::rename(players + ".part", players, ec);
    if (ec) throw std::runtime_error(players + ": cannot write: " + ec.message());
    WriteWholeFile(folder_ + "/" + RunInfo::kFileName, info.ToJson());
}

void OutputWriter::Abandon() {
    players_.close();
    std::error_code ec;
    std::filesystem::remove(folder_ + "/" + Tally::kPlayersFile + ".part", ec);
}

}  // namespace sim
