#include "app/frontend/content_watch.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <utility>

namespace frontend {
namespace {

// The content files the game loads, and the folder of its tile levels.
constexpr const char* kContentFiles[] = {"questions.json", "opponents.json", "levels.json",
                                         "tuning.json"};
constexpr const char* kTileLevelFolder = "LevelScriptable";

}  // namespace

ContentWatch::ContentWatch(std::filesystem::path folder, Clock::time_point now)
    : folder_(std::move(folder)), lastLook_(now), reported_(Look()), seen_(reported_) {}

std::vector<ContentWatch::Entry> ContentWatch::Look() const {
    std::vector<Entry> entries;
    const auto add = [&entries](const std::string& path, std::string name) {
        // The loader follows no link, so neither does the watch: lstat sees
        // a link replaced as a change of the name itself.
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0) return;
        // An editor that rewrites in place keeps the inode and may keep the
        // size; one that saves by a rename keeps neither.
        entries.push_back(
            {std::move(name), static_cast<std::uint64_t>(st.st_ino),
             static_cast<std::int64_t>(st.st_size),
             static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec});
    };
    for (const char* file : kContentFiles) add((folder_ / file).string(), file);
    const std::string tiles = (folder_ / kTileLevelFolder).string();
    if (DIR* dir = opendir(tiles.c_str())) {
        while (const dirent* e = readdir(dir)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            add(tiles + "/" + name, std::string(kTileLevelFolder) + "/" + name);
        }
        closedir(dir);
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

std::vector<std::string> ContentWatch::Files() const {
    std::vector<std::string> names;
    for (const Entry& e : Look()) names.push_back(e.name);
    return names;
}

std::vector<std::string> ContentWatch::Poll(Clock::time_point now) {
    if (now - lastLook_ < kPollInterval) return {};
    lastLook_ = now;
    std::vector<Entry> look = Look();
    const bool settled = look == seen_;
    seen_ = std::move(look);
    if (!settled || seen_ == reported_) return {};

    // Names in either state whose entry differs (or is missing from one).
    std::vector<std::string> changed;
    auto a = reported_.begin();
    auto b = seen_.begin();
    while (a != reported_.end() || b != seen_.end()) {
        if (b == seen_.end() || (a != reported_.end() && a->name < b->name)) {
            changed.push_back((a++)->name);
        } else if (a == reported_.end() || b->name < a->name) {
            changed.push_back((b++)->name);
        } else {
            if (!(*a == *b)) changed.push_back(a->name);
            ++a;
            ++b;
        }
    }
    reported_ = seen_;
    return changed;
}

}  // namespace frontend
