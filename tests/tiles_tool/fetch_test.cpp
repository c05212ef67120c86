#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/tiles/tiles_tool.h"
#include "tests/support/local_http_server.h"
#include "tests/tiles/temp_folder.h"

namespace {

using testing_support::HttpAnswer;
using testing_support::HttpRequest;

constexpr const char* kKey = "fetch-Secret-Key-42";

HttpAnswer Rows(const std::string& rows) {
    return {200, R"({"range": "Level!A1:C2", "majorDimension": "ROWS", "values": )" + rows + "}"};
}

int CountOf(const std::string& text, const std::string& fragment) {
    int count = 0;
    for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
        ++count;
    return count;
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
    EXPECT_EQ(err.str(), "2  3\n");

    const content::TileLevel level = tiles_tool::ReadLevelFile(options.out);
    EXPECT_EQ(level.horizontalTileCount, 3);
    EXPECT_EQ(level.verticalTileCount, 2);
    EXPECT_EQ(level.levelCodeNames, "2,3,1/3,0,0/4,0,0/1,0,0/0,0,0/2,0,1");
    std::ostringstream checked, problems;
    EXPECT_EQ(tiles_tool::Check(options.out, checked, problems), 0) << problems.str();
    EXPECT_EQ(folder.Read("Level-1.json").find(kKey), std::string::npos);
}

TEST_F(FetchTest, EveryFailureExitsWithTheErrorAndWritesNothing) {
    struct Case {
        const char* what;
        HttpAnswer answer;
        std::string error;  // the error line
    };
    const std::vector<Case> cases = {
        {"invalid key",
         {400, std::string(R"({"error": "key )") + kKey + " not valid\"}"},
         "ERROR: HTTP/1.1 400 Bad Request"},
        {"no rows",
         {200, R"({"range": "Level!A1:Z9"})"},
         "ERROR: the sheet holds no rows; nothing was written"},
        {"short rows", Rows(R"([["0,0,0", "1,0,0"], ["4,0,0"]])"),
         "ERROR: tile 3 (row 1, column 1) has no code name: the text holds only 3"},
        // The reader builds nothing for type 7, but such a file would not check.
        {"unknown tile type", Rows(R"([["7,0,0", "1,0,0"]])"),
         "ERROR: " + folder.Path("Level-1.json") +
             ": LevelCodeNames[0] (row 0, column 0): tile type 7 is not 0 to 4"},
        {"garbage", {200, "not json"}, "ERROR: the sheet's answer is not JSON: "},
    };
    folder.Write("Level-1.json", "the level as it was");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HttpAnswer answer = c.answer;
        server.SetHandler([answer](const HttpRequest&) { return answer; });
        std::ostringstream out, err;
        EXPECT_EQ(tiles_tool::Fetch(options, out, err), 1);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(CountOf(err.str(), "ERROR: "), 1) << err.str();
        EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
        EXPECT_EQ(err.str().find(kKey), std::string::npos) << err.str();
        EXPECT_EQ(folder.Read("Level-1.json"), "the level as it was");
        EXPECT_EQ(folder.Entries(), 2u) << "the key file and the old level, nothing else";
    }

    // Without a key nothing is even asked.
    options.service.keyFile.clear();
    ::unsetenv(SheetServiceSettings::kKeyVariable);
    const int asked = server.requestCount();
    std::ostringstream out, err;
    EXPECT_EQ(tiles_tool::Fetch(options, out, err), 1);
    EXPECT_EQ(server.requestCount(), asked);
    EXPECT_NE(err.str().find("ERROR: no access key"), std::string::npos) << err.str();
}

}  // namespace
