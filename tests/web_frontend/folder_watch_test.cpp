// The data folder watch decides when the page copies the game's files to
// the browser's storage: a change it misses is progress lost on reload.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/web/folder_watch.h"
#include "tests/support/fixture_world.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(FolderWatch, SeesEveryKindOfChangeAndNothingElse) {
    testing_support::FixtureWorld w;  // a fresh temporary data folder
    const fs::path& dir = w.dataFolder();
    Write(dir / "GameData.dovra", "first");
    app_web::FolderWatch watch(dir.string());
    EXPECT_FALSE(watch.Changed()) << "construction takes the folder as it is";

    struct Step {
        const char* what;
        std::function<void()> change;
        bool seen;
    };
    const Step steps[] = {
        {"nothing", [] {}, false},
        {"a new file", [&] { Write(dir / "prefs.json", "{}"); }, true},
        {"a longer rewrite", [&] { Write(dir / "prefs.json", "{\"a\":1}"); }, true},
        // A save writes a temporary file and renames it over the old one;
        // same size, and possibly within the clock's resolution.
        {"replaced by a rename, same size",
         [&] {
             Write(dir / "GameData.tmp", "other");
             fs::rename(dir / "GameData.tmp", dir / "GameData.dovra");
         },
         true},
        {"a removal", [&] { fs::remove(dir / "prefs.json"); }, true},
        {"nothing again", [] {}, false},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(watch.Changed(), s.seen) << s.what;
    }
}

TEST(FolderWatch, AMissingFolderIsEmptyNotAnError) {
    app_web::FolderWatch watch("no/such/folder");
    EXPECT_FALSE(watch.Changed());
}

}  // namespace
