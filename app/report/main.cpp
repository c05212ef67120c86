// The balance report: the funnel, win rates, money and give-ups per level as
// one HTML page, from a simulation's levels.csv or from the analytics logs
// of real play.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>

#include "app/report/html_report.h"
#include "app/report/report_data.h"
#include "engine/platform/file_write.h"

namespace {

// Goes by the extension alone and in exact case, so a .csv file of another name counts too, while
// "LEVELS.CSV" does not and would be read as an analytics log.
bool IsLevelsCsv(const std::filesystem::path& p) {
    return p.extension() == ".csv";
}

// A folder stands for its levels.csv, or else for the analytics logs in it.
std::vector<std::string> Expand(const std::vector<std::string>& inputs) {
    std::vector<std::string> files;
    for (const std::string& input : inputs) {
        // A path that is no folder passes through unchecked, even one that does not exist; opening
        // it is left to the reader.
        if (!std::filesystem::is_directory(input)) {
            files.push_back(input);
            continue;
        }
        // A levels.csv wins over logs in the same folder, which are then not looked for.
        if (std::filesystem::exists(std::filesystem::path(input) / "levels.csv")) {
            files.push_back((std::filesystem::path(input) / "levels.csv").string());
            continue;
        }
        std::vector<std::string> logs;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(input))
            if (entry.is_regular_file() && entry.path().extension() == ".jsonl")
                logs.push_back(entry.path().string());
        if (logs.empty()) throw std::runtime_error(input + ": no levels.csv and no .jsonl files");
        // Directory iteration has no set order; sorting makes the same folder give the same list
        // on each run.
        std::sort(logs.begin(), logs.end());
        files.insert(files.end(), logs.begin(), logs.end());
    }
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{
        "Writes the balance report, one HTML file, from a simulation's levels.csv or "
        "from analytics.jsonl files of real play."};
    std::vector<std::string> inputs;
    std::string out;
    cli.add_option("INPUT", inputs, "levels.csv, or analytics .jsonl files (or folders of them)")
        ->required();
    cli.add_option("--out", out, "The HTML file to write")->required();
    CLI11_PARSE(cli, argc, argv);

    try {
        const std::vector<std::string> files = Expand(inputs);
        const auto csvs = std::count_if(files.begin(), files.end(),
                                        [](const std::string& f) { return IsLevelsCsv(f); });
        // Two shard folders that each hold a levels.csv give csvs == 2 and are refused; so is one
        // CSV beside one log, with csvs == 1 and two files.
        if (csvs > 1 || (csvs == 1 && files.size() > 1))
            throw std::runtime_error(
                "give one levels.csv, or analytics files, not both "
                "(merge simulation shards with quizduel-sim merge)");
        // A CSV that got past the check above is the only file, so front() is it.
        const report::ReportData data =
            csvs == 1 ? report::ReadLevelsCsv(files.front()) : report::ReadAnalytics(files);
        // Tested before the write, so a run without levels leaves the file at out as it was.
        if (data.levels.empty()) throw std::runtime_error("no level was played in " + data.source);
        engine::ReplaceFile(out, report::HtmlReport(data));
        // Skipped lines are only a warning: the report is already written and the exit code stays
        // 0.
        if (data.tornLines || data.foreignLines)
            std::fprintf(stderr, "quizduel-report: skipped %llu torn and %llu foreign lines\n",
                         static_cast<unsigned long long>(data.tornLines),
                         static_cast<unsigned long long>(data.foreignLines));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quizduel-report: %s\n", e.what());
        return 1;
    }
}
