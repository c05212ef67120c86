#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/tiles/tiles_tool.h"
#include "tests/support/local_http_server.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::HttpAnswer;
using testing_support::HttpRequest;

constexpr const char* kKey = "fetch-Secret-Key-42";

HttpAnswer Rows(const std::string& rows) {
    return {200, R"({"range": "Level!A1:C2", "majorDimension": "ROWS", "values": )" + rows + "}"};
}

class FetchTest : public ::testing::Test {
  protected:
    FetchTest() {
        options.sheetId = "doc-1";
        options.sheetName = "Level 1";
        options.service.host = server.Url();
        options.service.keyFile = folder.Write("sheets.key", kKey);
        options.service.limits.totalTimeoutSeconds = 2;
        options.out = folder.Path("Level-1.json");
    }

    testing_support::TempFolder folder;
    testing_support::LocalHttpServer server;
    tiles_tool::FetchOptions options;
};

TEST_F(FetchTest, WritesALevelFileThatChecks) {
    server.SetHandler([](const HttpRequest&) {
        return Rows(R"([["2,3,1", "3,0,0", "4,0,0"], ["1,0,0", "0,0,0", "2,0,1"]])");
    });
    std::ostringstream out, err;
    ASSERT_EQ(tiles_tool::Fetch(options, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), options.out + ": 3 x 2 tiles\n");
    EXPECT_EQ(err.str(), "");

    const LevelData level = tile_level_files::ReadLevelFile(options.out);
    EXPECT_EQ(level.HorizontalTileCount, 3);
    EXPECT_EQ(level.VerticalTileCount, 2);
    EXPECT_EQ(level.LevelCodeNames, "2,3,1/3,0,0/4,0,0/1,0,0/0,0,0/2,0,1");
    std::ostringstream checked, problems;
    EXPECT_EQ(tiles_tool::Check(options.out, checked, problems), 0) << problems.str();
    EXPECT_EQ(folder.Read("Level-1.json").find(kKey), std::string::npos);
}

TEST_F(FetchTest, EveryFailureExitsWithTheErrorAndWritesNothing) {
    struct Case {
        const char* what;
        HttpAnswer answer;
        std::string error;  // the whole error line
    };
    const std::string wide = "[" + [] {
        std::string cells;
        for (int i = 0; i < 1001; ++i) cells += std::string(i ? "," : "") + "\"0,0,0\"";
        return cells;
    }() + "]";
    const std::vector<Case> cases = {
        {"invalid key, the service's JSON error",
         {400, std::string(R"({"error": {"code": 400, "message": "API key )") + kKey +
                   R"( not valid.", "status": "INVALID_ARGUMENT"}})"},
         "ERROR: HTTP/1.1 400 Bad Request: API key *** not valid."},
        {"an error as a bare text",
         {403, R"({"error": "no access"})"},
         "ERROR: HTTP/1.1 403 Forbidden: no access"},
        {"an error page, shown in part and escaped",
         {502, "<html>\x1b[31m" + std::string(300, 'x'), "text/html"},
         "ERROR: HTTP/1.1 502 Bad Gateway: <html>\\x1b[31m" + std::string(200 - 11, 'x')},
        {"no rows", {200, R"({"range": "Level!A1:Z9"})"}, "ERROR: the sheet holds no rows"},
        {"short later row", Rows(R"([["0,0,0", "1,0,0"], ["4,0,0"]])"),
         "ERROR: B2: expected a code name, found the end of row 2 (row 1 has 2 cells)"},
        {"short first row", Rows(R"([["0,0,0"], ["4,0,0", "1,0,0"]])"),
         "ERROR: B2: expected the end of row 2 (row 1 has 1 cells), found \"1,0,0\""},
        {"empty row", Rows(R"([["0,0,0"], [], ["4,0,0"]])"),
         "ERROR: A2: expected a code name, found an empty row"},
        {"empty cell", Rows(R"([["0,0,0", ""]])"),
         "ERROR: B1: expected a code name, found an empty cell"},
        {"two code names in a cell", Rows(R"([["0,0,0", "1,0,0/2,0,0"]])"),
         "ERROR: B1: expected one code name, found \"1,0,0/2,0,0\""},
        {"unknown tile type", Rows(R"([["7,0,0", "1,0,0"]])"),
         "ERROR: A1: expected a tile type 0 to 4, found \"7,0,0\""},
        {"escape codes in a cell",
         Rows(R"([["0,0,0", "\u001b]0;pwned\u0007 and more text that runs on"]])"),
         "ERROR: B1: expected a code name type,colour,locked, found \"\\x1b]0;pwned\\x07 and "
         "more text that r...\""},
        {"a cell not a text", Rows(R"([["0,0,0", ["1,0,0"]]])"),
         "ERROR: B1: expected a text, found a list"},
        {"a cell a number, as its text", Rows(R"([["0,0,0", 1.50]])"),
         "ERROR: B1: expected a code name type,colour,locked, found \"1.50\""},
        {"another member nested past the bound",
         {200,
          R"({"values": [["0,0,0"]], "x": )" + std::string(70, '[') + std::string(70, ']') + "}"},
         "ERROR: the sheet's answer is not JSON: nested deeper than 64"},
        {"too wide", Rows("[" + wide + "]"),
         "ERROR: ALM1: expected at most 1000 columns, found \"0,0,0\""},
        {"garbage",
         {200, "not json"},
         "ERROR: the sheet's answer is not JSON: parse error at line 1, column 2: Invalid value."},
    };
    folder.Write("Level-1.json", "the level as it was");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HttpAnswer answer = c.answer;
        // NOLINTNEXTLINE(performance-no-automatic-move): every request gets this copy
        server.SetHandler([answer](const HttpRequest&) { return answer; });
        std::ostringstream out, err;
        EXPECT_EQ(tiles_tool::Fetch(options, out, err), 1);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(), c.error + "\n");
        EXPECT_EQ(err.str().find(kKey), std::string::npos) << err.str();
        EXPECT_EQ(folder.Read("Level-1.json"), "the level as it was");
        EXPECT_EQ(folder.Entries(), 2u) << "the key file and the old level, nothing else";
    }

    // A failed fetch does not create the file either.
    options.out = folder.Path("Level-2.json");
    server.SetHandler([](const HttpRequest&) { return Rows(R"([["0,0,0"], ["1"]])"); });
    std::ostringstream out, err;
    EXPECT_EQ(tiles_tool::Fetch(options, out, err), 1);
    EXPECT_EQ(folder.Read("Level-2.json"), "(missing)");

    // Without a key nothing is even asked.
    options.service.keyFile.clear();
    ::unsetenv(SheetServiceSettings::kKeyVariable);
    const int asked = server.requestCount();
    std::ostringstream out2, err2;
    EXPECT_EQ(tiles_tool::Fetch(options, out2, err2), 1);
    EXPECT_EQ(server.requestCount(), asked);
    EXPECT_NE(err2.str().find("ERROR: no access key"), std::string::npos) << err2.str();
}

TEST_F(FetchTest, AnOutputThatCannotBeWrittenFailsNamingItAndLeavesNothing) {
    server.SetHandler([](const HttpRequest&) { return Rows(R"([["2,3,1", "4,0,0"]])"); });
    std::filesystem::create_directory(folder.path() / "taken.json");
    const struct {
        std::string out, error;
    } cases[] = {
        {folder.Path("taken.json"), "ERROR: " + folder.Path("taken.json") + ": cannot be replaced"},
        {folder.Path("no/such/Level-1.json"),
         "ERROR: " + folder.Path("no/such/Level-1.json") + ": cannot be written"},
    };
    for (const auto& c : cases) {
        options.out = c.out;
        std::ostringstream out, err;
        EXPECT_EQ(tiles_tool::Fetch(options, out, err), 1);
        EXPECT_EQ(out.str(), "") << "nothing says it was written";
        EXPECT_EQ(err.str().rfind(c.error, 0), 0u) << err.str();
        EXPECT_EQ(folder.Entries(), 2u) << "the key file and the folder, no temporary";
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "taken.json"));
}

}  // namespace
