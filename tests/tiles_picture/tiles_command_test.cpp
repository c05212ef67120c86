#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/local_http_server.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::HttpAnswer;
using testing_support::HttpRequest;

constexpr const char* kKey = "cmd-Secret-Key-7";

/// Runs the tool with `arguments` (already quoted), its output into files of
/// `folder`; returns its exit code.
int RunTool(const testing_support::TempFolder& folder, const std::string& arguments) {
    const std::string command = std::string("'") + QUIZ_TILES_TOOL + "' " + arguments + " >'" +
                                folder.Path("stdout") + "' 2>'" + folder.Path("stderr") + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

TEST(TilesCommandTest, FetchedSheetChecksAndDraws) {
    testing_support::TempFolder folder;
    testing_support::LocalHttpServer server([](const HttpRequest& request) {
        if (request.query != std::string("alt=json&key=") + kKey) return HttpAnswer{400, "{}"};
        return HttpAnswer{200, R"({"values": [["1,0,0", "4,0,0", "1,0,0"],
                                               ["2,0,0", "3,0,0", "2,3,1"]]})"};
    });
    const std::string keyFile = folder.Write("sheets.key", std::string(kKey) + "\n");
    const std::string level = folder.Path("Level-9.json");

    ASSERT_EQ(RunTool(folder, "fetch --sheet-id doc-1 --sheet-name " + Quoted("Level 9") +
                                  " --host " + server.Url() + " --key-file " + Quoted(keyFile) +
                                  " --out " + Quoted(level)),
              0)
        << folder.Read("stderr");
    EXPECT_EQ(folder.Read("stdout"), level + ": 3 x 2 tiles\n");
    for (const char* output : {"stdout", "stderr", "Level-9.json"})
        EXPECT_EQ(folder.Read(output).find(kKey), std::string::npos) << output;

    ASSERT_EQ(RunTool(folder, "check " + Quoted(level)), 0) << folder.Read("stderr");
    EXPECT_EQ(folder.Read("stdout"), level + ": 3 x 2 tiles, ok\n");

    const std::string png = folder.Path("level.png");
    ASSERT_EQ(RunTool(folder, "render " + Quoted(level) + " --png " + Quoted(png) + " --size 96"),
              0)
        << folder.Read("stderr");
    EXPECT_EQ(folder.Read("level.png").substr(1, 3), "PNG");
    // A level file of any name draws, not only one named "Level-<n>.json".
    const std::string renamed = folder.Write("fetched.json", folder.Read("Level-9.json"));
    ASSERT_EQ(RunTool(folder, "render " + Quoted(renamed) + " --png " +
                                  Quoted(folder.Path("renamed.png")) + " --size 96"),
              0)
        << folder.Read("stderr");
    EXPECT_EQ(folder.Read("renamed.png").substr(1, 3), "PNG");

    // fetch --render draws what it fetched in the same run, and diff finds no change.
    const std::string again = folder.Path("Level-9b.json");
    ASSERT_EQ(RunTool(folder, "fetch --sheet-id doc-1 --sheet-name " + Quoted("Level 9") +
                                  " --host " + server.Url() + " --key-file " + Quoted(keyFile) +
                                  " --out " + Quoted(again) + " --render " +
                                  Quoted(folder.Path("fetched.png")) + " --size 64"),
              0)
        << folder.Read("stderr");
    EXPECT_EQ(folder.Read("fetched.png").substr(1, 3), "PNG");
    EXPECT_EQ(RunTool(folder, "diff " + Quoted(level) + " " + Quoted(again)), 0)
        << folder.Read("stdout") << folder.Read("stderr");
    EXPECT_EQ(folder.Read("stdout"), "");

    // A key on the command line is no option of the tool.
    EXPECT_NE(RunTool(folder, "fetch --sheet-id d --sheet-name s --key x --out " +
                                  Quoted(folder.Path("other.json"))),
              0);
    EXPECT_EQ(folder.Read("other.json"), "(missing)");
}

}  // namespace
