#include "app/frontend/content_watch.h"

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
    // An editor that rewrites in place keeps the inode and may keep the
    // size; one that saves by a rename keeps neither.
    std::vector<Entry> entries;
    for (const char* file : kContentFiles) AddStamp((folder_ / file).string(), file, entries);
    AddFolderStamps((folder_ / kTileLevelFolder).string(), std::string(kTileLevelFolder) + "/",
                    entries);
    SortStamps(entries);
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
