// The balance report: the funnel, win rates, time, money, give-ups and the
// most-missed cards per level as one HTML page, from a simulation's output
// or from the analytics logs of real play; given several runs, a comparison.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/report/html_report.h"
#include "app/report/input_file.h"
#include "app/report/report_data.h"
#include "engine/platform/file_write.h"

namespace {

namespace fs = std::filesystem;

// A run named on the command line: a simulation (folder or levels.csv), or
// a group of analytics files.
struct RunSpec {
    // Replaces the source name of the data when not empty; loose analytics files leave it empty
    // and keep the name their reader gave.
    std::string label;
    // For a simulation exactly one path, the only one Read looks at; otherwise files and folders
    // that AnalyticsFiles expands.
    std::vector<std::string> paths;
    bool simulation = false;
};

bool IsSimulation(const std::string& input) {
    // With an error code the file system calls do not throw: a path that cannot be examined counts
    // as no folder and is judged by its extension.
    std::error_code ignored;
    if (fs::is_directory(input, ignored))
        return fs::exists(fs::symlink_status(fs::path(input) / "levels.csv", ignored));
    return fs::path(input).extension() == ".csv";
}

// A folder of real play stands for the .jsonl files under it.
std::vector<std::string> AnalyticsFiles(const std::vector<std::string>& inputs) {
    // Paths that are not folders pass through unchanged, whatever their extension and whether or
    // not they exist. The order of the inputs is kept.
    std::vector<std::string> files;
    for (const std::string& input : inputs) {
        std::error_code ignored;
        if (!fs::is_directory(input, ignored)) {
            files.push_back(input);
            continue;
        }
        std::vector<std::string> logs;
        for (const auto& entry : fs::recursive_directory_iterator(input))
            if (!entry.is_directory() && entry.path().extension() == ".jsonl")
                logs.push_back(entry.path().string());
        if (logs.empty()) throw std::runtime_error(input + ": no levels.csv and no .jsonl files");
        // Directory iteration has no set order, so each folder's logs are sorted to read them in
        // the same order every time.
        std::sort(logs.begin(), logs.end());
        files.insert(files.end(), logs.begin(), logs.end());
    }
    return files;
}

// Takes every "--label NAME PATH..." group out of the arguments; a group
// ends at the next argument that starts with "--".
std::vector<RunSpec> TakeLabelGroups(std::vector<std::string>& args) {
    // Everything outside a group goes to `rest` in its old order and replaces `args` at the end.
    // From "--label A a.jsonl b.jsonl --out r.html" comes group A with two paths, and "--out
    // r.html" remains. A RUN written straight after a group's paths would be taken as one more
    // path.
    std::vector<RunSpec> groups;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--label") {
            rest.push_back(args[i]);
            continue;
        }
        // Two more arguments must follow, and the name may not look like an option.
        if (i + 2 >= args.size() || args[i + 1].starts_with("--"))
            throw std::runtime_error("--label needs a NAME and at least one analytics PATH");
        RunSpec group{args[++i], {}, false};
        while (i + 1 < args.size() && !args[i + 1].starts_with("--"))
            group.paths.push_back(args[++i]);
        // Reached when an option follows the name directly, as in "--label A --out r.html".
        if (group.paths.empty())
            throw std::runtime_error("--label " + group.label + ": no analytics PATH");
        groups.push_back(std::move(group));
    }
    args = std::move(rest);
    return groups;
}

// Simulations are one run each; loose analytics files together are one.
std::vector<RunSpec> PositionalRuns(const std::vector<std::string>& inputs) {
    // Simulations keep their order and the analytics run goes last, even if its files were named
    // first. This matters because the first run is the one the others are compared with: "x.jsonl
    // simA simB" compares against simA.
    std::vector<RunSpec> runs;
    RunSpec play;
    for (const std::string& input : inputs)
        if (IsSimulation(input))
            runs.push_back({input, {input}, true});
        else
            play.paths.push_back(input);
    if (!play.paths.empty()) runs.push_back(std::move(play));
    return runs;
}

// Loads one run by its kind, applies the label and then refuses data without levels, so the error
// already uses the label. Skipped lines only give a warning on stderr.
report::ReportData Read(const RunSpec& spec) {
    report::ReportData data = spec.simulation ? report::ReadSimulation(spec.paths.front())
                                              : report::ReadAnalytics(AnalyticsFiles(spec.paths));
    if (!spec.label.empty()) data.source = spec.label;
    if (data.levels.empty()) throw std::runtime_error("no level was played in " + data.source);
    if (data.tornLines || data.foreignLines)
        std::fprintf(stderr, "quizduel-report: %s: skipped %llu torn and %llu foreign lines\n",
                     data.source.c_str(), static_cast<unsigned long long>(data.tornLines),
                     static_cast<unsigned long long>(data.foreignLines));
    return data;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<RunSpec> groups;
    try {
        // The groups come out before CLI11 parses, which would otherwise meet "--label" as an
        // unknown option. This step has its own catch because it runs outside the main try block.
        groups = TakeLabelGroups(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quizduel-report: %s\n", e.what());
        return 1;
    }
    CLI::App cli{
        "Writes the balance report, one HTML file, from a simulation's output or from "
        "analytics.jsonl files of real play; given two or more runs, it compares them with "
        "the first. --label NAME PATH... makes a group of analytics files one run."};
    std::vector<std::string> inputs;
    std::string out, csv, target;
    cli.add_option("RUN", inputs,
                   "Simulation folders or levels.csv files (one run each), or analytics .jsonl "
                   "files and folders of them (one run together)");
    cli.add_option("--out", out, "The HTML file to write")->required();
    cli.add_option("--csv", csv, "Also write the figures drawn to this CSV file");
    cli.add_option("--target-win-rate", target,
                   "LO-HI: the win rate aimed at, as shares (0.6-0.8); levels outside are listed");
    cli.name(argc > 0 ? argv[0] : "quizduel-report");
    // CLI11's parse of a vector expects the arguments in reverse order, as it takes them from the
    // back.
    std::reverse(args.begin(), args.end());
    try {
        cli.parse(args);
    } catch (const CLI::ParseError& e) {
        // Asking for help also arrives here as an exception; exit prints the fitting text and
        // returns the code, 0 for help.
        return cli.exit(e);
    }

    try {
        report::ReportOptions options;
        // Checked before any run is read, so a mistyped range fails at once.
        if (!target.empty()) options.targetWinRate = report::ParseTargetWinRate(target);
        std::vector<RunSpec> specs = PositionalRuns(inputs);
        // Labelled groups follow the positional runs, so a group is the baseline only when no RUN
        // was given.
        specs.insert(specs.end(), groups.begin(), groups.end());
        if (specs.empty()) throw std::runtime_error("give at least one RUN or --label group");
        std::vector<report::ReportData> runs;
        runs.reserve(specs.size());
        // All runs are read before anything is written, so a bad input leaves existing output
        // files as they were. The overwrite checks below also need the inputs each run recorded.
        for (const RunSpec& spec : specs) runs.push_back(Read(spec));
        report::RefuseOverwritingInput(out, runs);
        if (!csv.empty()) {
            report::RefuseOverwritingInput(csv, runs);
            // Neither file need exist yet, so the names are compared as normalized absolute paths:
            // "r.html" and "./r.html" count as the same.
            if (fs::absolute(csv).lexically_normal() == fs::absolute(out).lexically_normal())
                throw std::runtime_error("--csv and --out name the same file");
            engine::ReplaceFile(csv, report::FiguresCsv(runs));
        }
        engine::ReplaceFile(out, report::HtmlReport(runs, options));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quizduel-report: %s\n", e.what());
        return 1;
    }
}
