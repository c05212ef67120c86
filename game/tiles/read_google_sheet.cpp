#include "game/tiles/read_google_sheet.h"

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/scene/object.h"
#include "game/tiles/level_editor.h"
#include "game/tiles/tiles.h"

namespace {

using Json = nlohmann::json;

/// Counts a read as in flight for as long as its sequence lives, however it
/// ends (finished, failed, or stopped with its object).
class InFlight {
  public:
    explicit InFlight(int& count) : count_(count) { ++count_; }
    ~InFlight() { --count_; }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;

  private:
    int& count_;
};

/// The text of one cell: the service sends texts; a number or a flag is
/// taken as written.
bool CellText(const Json& cell, std::string& text) {
    if (cell.is_string()) {
        text = cell.get<std::string>();
        return true;
    }
    if (cell.is_number() || cell.is_boolean()) {
        text = cell.dump();
        return true;
    }
    return false;
}

}  // namespace

void ReadGoogleSheet::ReadSheet() {
    StartRoutine(Fetch());
}

engine::Routine ReadGoogleSheet::Fetch() {
    InFlight counted(readsInFlight_);
    std::vector<std::string> secrets;
    // Every line goes through here, so no text of the answer or of curl can
    // carry the key into the log.
    const auto fail = [&secrets](const std::string& why) {
        engine::Log::Info("ERROR: " + engine::RedactSecrets(why, secrets));
    };

    std::string why;
    if (!sheet_service::IsUsableHost(Service.host, why)) {
        fail(why);
        co_return;
    }
    const std::optional<std::string> key = sheet_service::ReadAccessKey(Service, why);
    if (!key) {
        fail(why);
        co_return;
    }
    API_Key = *key;
    secrets = {*key, engine::PercentEncode(*key)};
    engine::WebRequestSettings limits = Service.limits;
    limits.secrets.insert(limits.secrets.end(), secrets.begin(), secrets.end());

    const std::unique_ptr<engine::WebRequest> request = engine::WebRequest::Get(
        sheet_service::ValuesUrl(Service.host, SheetID, SheetName, *key), std::move(limits));
    co_await engine::WaitFor{*request};

    if (request->status() != engine::WebRequestStatus::Success) {
        fail(request->error());
        co_return;
    }
    Json answer;
    try {
        answer = Json::parse(request->text());
    } catch (const Json::parse_error& e) {
        fail(std::string("the sheet's answer is not JSON: ") + e.what());
        co_return;
    }
    if (!answer.is_object()) {
        fail("the sheet's answer is not a JSON object");
        co_return;
    }

    // The service leaves "values" out of a sheet without cells.
    static const Json kNoRows = Json::array();
    const auto values = answer.find("values");
    const Json& rows = values == answer.end() ? kNoRows : *values;
    if (!rows.is_array()) {
        fail("the sheet's \"values\" is not a list of rows");
        co_return;
    }
    std::string data;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!rows[r].is_array()) {
            fail("row " + std::to_string(r) + " of the sheet is not a list of cells");
            co_return;
        }
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            std::string text;
            if (!CellText(rows[r][c], text)) {
                fail("row " + std::to_string(r) + ", cell " + std::to_string(c) +
                     " of the sheet is not a text");
                co_return;
            }
            data += text;
            data += '/';
        }
    }
    const int rowCount = static_cast<int>(rows.size());
    const int columnCount = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    engine::Log::Info(std::to_string(rowCount) + "  " + std::to_string(columnCount));
    if (!data.empty()) data.pop_back();
    SheetData = data;
    if (rows.empty()) co_return;  // nothing to build
    RowCount = rowCount;
    ColumnCount = columnCount;

    LevelEditor* editor = object().GetComponent<LevelEditor>();
    if (!editor) {
        fail("the sheet reader's object has no LevelEditor");
        co_return;
    }
    try {
        editor->SetLevelByGoogleSheet(SheetData, RowCount, ColumnCount);
    } catch (const TileLevelError& e) {
        fail(e.what());
    }
}
