#include "game/tiles/read_google_sheet.h"

#include <memory>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/object.h"
#include "game/tiles/level_editor.h"
#include "game/tiles/tiles.h"

namespace {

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
        fail(sheet_service::FailureText(*request, secrets));
        co_return;
    }
    // Read while parsed and bounded, so no answer builds more than a grid of
    // the largest size; the service leaves "values" out of a sheet without
    // cells.
    std::optional<sheet_service::SheetCells> cells =
        sheet_service::ReadSheetCells(request->text(), why);
    if (!cells) {
        fail(why);
        co_return;
    }
    engine::Log::Info(std::to_string(cells->rows) + "  " + std::to_string(cells->columns));
    SheetData = std::move(cells->data);
    if (cells->rows == 0) co_return;  // nothing to build
    RowCount = cells->rows;
    ColumnCount = cells->columns;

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
