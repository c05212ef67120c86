#include "game/tiles/read_google_sheet.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/json.h"
#include "game/tiles/level_editor.h"
#include "game/tiles/tile_template.h"
#include "game/tiles/tiles.h"
#include "tests/support/fixture_world.h"
#include "tests/support/local_http_server.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::HttpAnswer;
using testing_support::HttpRequest;

/// A key with characters that would change a URL if they were not encoded.
constexpr const char* kKey = "sk-T3st&key=x/y?z#1";
constexpr const char* kEncodedKey = "sk-T3st%26key%3Dx%2Fy%3Fz%231";

/// A values answer; rows as the service sends them (row by row).
HttpAnswer Sheet(const std::vector<std::vector<std::string>>& values) {
    namespace json = engine::json;
    json::Document answer;
    answer.SetObject();
    auto& allocator = answer.GetAllocator();
    json::Value rows(rapidjson::kArrayType);
    for (const auto& row : values) {
        json::Value cells(rapidjson::kArrayType);
        for (const std::string& cell : row) cells.PushBack(json::String(cell, answer), allocator);
        rows.PushBack(cells, allocator);
    }
    answer.AddMember("range", "Sheet1!A1:C2", allocator);
    answer.AddMember("majorDimension", "ROWS", allocator);
    answer.AddMember("values", rows, allocator);
    return {200, json::Write(answer, {json::KeyOrder::Sorted, 0})};
}

class ReadGoogleSheetTest : public ::testing::Test {
  protected:
    ReadGoogleSheetTest() {
        keyFile = folder.Write("sheets.key", std::string(kKey) + "\n");
        engine::Object& object = w.world.CreateObject("LevelEditor");
        editor = object.AddComponent<LevelEditor>();
        editor->SampleTile = tile_template::TileTemplate();
        reader = object.AddComponent<ReadGoogleSheet>();
        reader->SheetID = "doc-1";
        reader->SheetName = "Sheet1";
        reader->Service.host = server.Url();
        reader->Service.keyFile = keyFile;
        reader->Service.limits.connectTimeoutSeconds = 2;
        reader->Service.limits.totalTimeoutSeconds = 2;
        reader->Service.limits.maxAnswerBytes = 64 * 1024;
    }

    /// Runs frames until every read has finished (each ends by its timeouts).
    void WaitForReads() {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (reader->readsInFlight() > 0 && std::chrono::steady_clock::now() < give_up) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            w.Frame();
        }
        ASSERT_EQ(reader->readsInFlight(), 0);
    }
    void Read() {
        reader->ReadSheet();
        WaitForReads();
    }
    std::string GridCodeNames() const {
        std::string names;
        if (!editor->createdLevel()) return "(no grid)";
        for (const auto& tile : editor->createdLevel()->children())
            names += (names.empty() ? "" : "/") + tile->GetComponent<Tiles>()->CreateCodeName();
        return names;
    }
    /// No line of the log holds the key, plain or encoded.
    void ExpectKeyNeverLogged() const {
        for (const engine::LogLine& line : w.log.lines()) {
            EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find(kEncodedKey), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find("T3st"), std::string::npos) << line.text;
        }
    }

    testing_support::TempFolder folder;
    std::string keyFile;
    testing_support::LocalHttpServer server;
    testing_support::FixtureWorld w;
    LevelEditor* editor = nullptr;
    ReadGoogleSheet* reader = nullptr;
};

TEST_F(ReadGoogleSheetTest, TwoRowsOfThreeCellsBuildAThreeByTwoGrid) {
    std::string target;
    server.SetHandler([&](const HttpRequest& request) {
        target = request.target;
        return Sheet({{"2,3,1", "3,0,0", "4,0,0"}, {"1,0,0", "0,0,0", "2,0,1"}});
    });
    // The id and the name each stay one path segment, whatever they hold.
    reader->SheetID = "doc/1";
    reader->SheetName = "Level 1/\xC3\x84?#";
    Read();

    EXPECT_EQ(target, std::string("/v4/spreadsheets/doc%2F1/values/Level%201%2F%C3%84%3F%23"
                                  "?alt=json&key=") +
                          kEncodedKey);
    EXPECT_EQ(reader->SheetData, "2,3,1/3,0,0/4,0,0/1,0,0/0,0,0/2,0,1");
    EXPECT_EQ(reader->RowCount, 2);
    EXPECT_EQ(reader->ColumnCount, 3);
    EXPECT_EQ(GridCodeNames(), "2,3,1/3,0,0/4,0,0/1,0,0/0,0,0/2,0,1");
    EXPECT_TRUE(w.log.Contains("2  3"));
    EXPECT_EQ(w.log.Count("ERROR: "), 0);
    ExpectKeyNeverLogged();
}

TEST_F(ReadGoogleSheetTest, CellTextsArriveDecoded) {
    server.SetHandler([](const HttpRequest&) {
        return HttpAnswer{200, R"({"values": [["say \"hi\"", "back\\slash", "tab\tand \u00c4"]]})"};
    });
    Read();
    EXPECT_EQ(reader->SheetData, "say \"hi\"/back\\slash/tab\tand \xC3\x84");
    // Not code names: the grid builder says so for the first tile.
    EXPECT_EQ(w.log.Count("ERROR: "), 1);
    EXPECT_TRUE(w.log.Contains(
        "ERROR: A1: expected a code name type,colour,locked, found \"say \\\"hi\\\"\""));
}

TEST_F(ReadGoogleSheetTest, FailuresLogOneErrorLineWithoutTheKeyAndChangeNothing) {
    struct Case {
        const char* what;
        HttpAnswer answer;
        const char* line;  // the start of the one error line
    };
    const std::string big(100 * 1024, ' ');
    std::string tall = R"({"values": [)";
    for (int r = 0; r < 1001; ++r) tall += r ? ",[]" : "[]";
    tall += "]}";
    reader->Service.limits.totalTimeoutSeconds = 1;  // the slow server takes 5
    const Case cases[] = {
        {"invalid key",
         {400, std::string(R"({"error": {"code": 400, "message": "API key not valid: )") + kKey +
                   "\"}}"},
         "ERROR: HTTP/1.1 400 Bad Request"},
        {"garbage",
         {200, "<html>key=" + std::string(kKey) + "</html>"},
         "ERROR: the sheet's answer is not JSON: "},
        {"not an object", {200, "[1, 2]"}, "ERROR: the sheet's answer is not a JSON object"},
        {"rows not a list",
         {200, R"({"values": "1,0,0"})"},
         "ERROR: the sheet's \"values\" is not a list of rows"},
        {"cell not a text",
         {200, R"({"values": [["1,0,0", {"x": 1}]]})"},
         "ERROR: B1: expected a text, found an object"},
        // Refused while parsed, before a grid of its size is built.
        {"too many rows",
         {200, tall},
         "ERROR: A1001: expected at most 1000 rows, found another row"},
        {"truncated",
         {200, Sheet({{"1,0,0", "1,0,0"}}).body, "application/json", 0, 10},
         "ERROR: transfer closed with "},
        {"slow",
         {200, Sheet({{"1,0,0"}}).body, "application/json", 5},
         "ERROR: Operation timed out after "},
        {"over the cap",
         {200, "{\"values\": [[\"" + big + "\"]]}"},
         "ERROR: answer larger than 65536 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.SetHandler([](const HttpRequest&) { return Sheet({{"4,0,0", "2,1,1"}}); });
        Read();
        const engine::Ref<engine::Object> grid = editor->createdLevel();
        ASSERT_TRUE(grid);
        w.log.Clear();

        const HttpAnswer answer = c.answer;
        // NOLINTNEXTLINE(performance-no-automatic-move): every request gets this copy
        server.SetHandler([answer](const HttpRequest&) { return answer; });
        Read();
        ASSERT_EQ(w.log.Count("ERROR: "), 1);
        EXPECT_EQ(w.log.lines().back().text.rfind(c.line, 0), 0u) << w.log.lines().back().text;
        ExpectKeyNeverLogged();
        EXPECT_EQ(reader->SheetData, "4,0,0/2,1,1");
        EXPECT_EQ(editor->createdLevel(), grid);
        EXPECT_EQ(GridCodeNames(), "4,0,0/2,1,1");
    }
}

TEST_F(ReadGoogleSheetTest, ShortRowsNameTheFirstMissingTile) {
    server.SetHandler([](const HttpRequest&) {
        return Sheet({{"0,0,0", "1,0,0", "4,0,0"}, {"2,1,0"}});
    });
    Read();
    EXPECT_EQ(reader->SheetData, "0,0,0/1,0,0/4,0,0/2,1,0");
    EXPECT_EQ(w.log.Count("ERROR: "), 1);
    EXPECT_TRUE(
        w.log.Contains("ERROR: B2: expected a code name, found the end of the code names (4)"));
}

TEST_F(ReadGoogleSheetTest, AnAnswerWithoutRowsBuildsNothing) {
    server.SetHandler([](const HttpRequest&) { return Sheet({{"4,0,0"}}); });
    Read();
    const engine::Ref<engine::Object> grid = editor->createdLevel();
    server.SetHandler([](const HttpRequest&) {
        return HttpAnswer{200, R"({"range": "Sheet1!A1:Z1000", "majorDimension": "ROWS"})"};
    });
    Read();
    EXPECT_EQ(reader->SheetData, "");
    EXPECT_EQ(editor->createdLevel(), grid);
    EXPECT_EQ(w.log.Count("ERROR: "), 0);
}

TEST_F(ReadGoogleSheetTest, OverlappingReadsBothBuildTheLaterAnswerLast) {
    server.SetHandler([](const HttpRequest& request) {
        if (request.path.ends_with("/slow")) {
            HttpAnswer answer = Sheet({{"1,0,0"}});
            answer.delaySeconds = 0.4;
            return answer;
        }
        return Sheet({{"4,0,0", "4,0,0"}});
    });
    reader->SheetName = "slow";
    reader->ReadSheet();
    reader->SheetName = "fast";
    reader->ReadSheet();
    EXPECT_EQ(reader->readsInFlight(), 2);
    WaitForReads();

    // The fast answer built first, the slow one last.
    ASSERT_EQ(w.log.lines().size(), 2u);
    EXPECT_EQ(w.log.lines()[0].text, "1  2");
    EXPECT_EQ(w.log.lines()[1].text, "1  1");
    EXPECT_EQ(reader->SheetData, "1,0,0");
    EXPECT_EQ(GridCodeNames(), "1,0,0");
}

TEST_F(ReadGoogleSheetTest, KeyAndHostSettings) {
    server.SetHandler([](const HttpRequest& request) {
        return request.query.ends_with("key=from-env") ? Sheet({{"4,0,0"}})
                                                       : HttpAnswer{400, "bad key"};
    });
    ::setenv(SheetServiceSettings::kKeyVariable, " from-env\n", 1);
    reader->Service.keyFile.clear();
    Read();
    EXPECT_EQ(GridCodeNames(), "4,0,0") << "the key comes from the environment";
    ::unsetenv(SheetServiceSettings::kKeyVariable);

    const std::string fifo = folder.Path("fifo.key");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::string host, keyFile;
        std::string line;
    };
    const Case cases[] = {
        {"no key anywhere", server.Url(), "",
         "ERROR: no access key: set QUIZDUEL_SHEETS_KEY or name a key file"},
        {"missing key file", server.Url(), folder.Path("none.key"),
         "ERROR: the key file " + folder.Path("none.key") +
             ": cannot open: No such file or directory"},
        {"a FIFO for a key file, refused without blocking", server.Url(), fifo,
         "ERROR: the key file " + fifo + ": not a regular file"},
        {"a key file past 4 KiB", server.Url(), folder.Write("big.key", std::string(4097, 'k')),
         "ERROR: the key file " + folder.Path("big.key") + ": larger than 4096 bytes"},
        {"empty key file", server.Url(), folder.Write("empty.key", " \n"),
         "ERROR: the key file " + folder.Path("empty.key") + " holds no access key"},
        {"plain http elsewhere", "http://example.org", keyFile,
         "ERROR: the sheet service host must use https; plain http only reaches this machine"},
        {"a path in the host", server.Url() + "/v4", keyFile,
         "ERROR: the sheet service host must be written https://host[:port], not \"" +
             server.Url() + "/v4\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.log.Clear();
        const int before = server.requestCount();
        reader->Service.host = c.host;
        reader->Service.keyFile = c.keyFile;
        Read();
        ASSERT_EQ(w.log.lines().size(), 1u);
        EXPECT_EQ(w.log.lines()[0].text, c.line);
        EXPECT_EQ(server.requestCount(), before) << "nothing was sent";
        EXPECT_EQ(GridCodeNames(), "4,0,0");
    }
}

}  // namespace
