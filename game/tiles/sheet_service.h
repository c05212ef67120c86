#pragma once
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/web_request.h"
#include "game/tiles/tile_code_names.h"

/// How the spreadsheet reader reaches the spreadsheet service. Settings of
/// the program, never of the scene: the access key in particular is read
/// from the environment or a key file when a read starts, and only ever
/// travels in the request itself.
struct SheetServiceSettings {
    /// The public spreadsheet service.
    static constexpr const char* kDefaultHost = "https://sheets.googleapis.com";
    /// The environment variable that holds the access key when no key file
    /// is named.
    static constexpr const char* kKeyVariable = "QUIZDUEL_SHEETS_KEY";

    /// Scheme, host and optional port, no path ("https://example.org",
    /// "http://127.0.0.1:8080"). Plain http is refused except to this machine,
    /// since the key travels in the request.
    std::string host = kDefaultHost;
    /// A file whose text (surrounding blanks dropped) is the access key;
    /// empty: the key is taken from kKeyVariable.
    std::string keyFile;
    /// The largest answer read: a sheet of the largest grid, written out by
    /// the service one cell a line, fits.
    static constexpr std::size_t kMaxAnswerBytes = 16 * 1024 * 1024;
    /// The largest key file read.
    static constexpr std::size_t kMaxKeyFileBytes = 4 * 1024;

    /// Timeouts and the answer's size cap; the key is added to its secrets.
    engine::WebRequestSettings limits = DefaultLimits();

    static engine::WebRequestSettings DefaultLimits() {
        engine::WebRequestSettings settings;
        settings.maxAnswerBytes = kMaxAnswerBytes;
        return settings;
    }
};

namespace sheet_service {

/// The access key the settings name, or none with `error` saying why (the
/// error never holds the key).
std::optional<std::string> ReadAccessKey(const SheetServiceSettings& settings, std::string& error);

/// Whether `host` is a host the reader may send the key to; `error` says
/// why not.
bool IsUsableHost(const std::string& host, std::string& error);

/// The values request: host + "/v4/spreadsheets/" + sheet id + "/values/" +
/// sheet name + "?alt=json&key=" + key, with the id, the name and the key
/// each percent-encoded, so each stays one path segment or query value
/// whatever it holds.
std::string ValuesUrl(const std::string& host, const std::string& sheetId,
                      const std::string& sheetName, const std::string& key);

/// Reads the values answer `body` while it is parsed, cell by cell, with the
/// rules of tile_code_names::TileGridReader: a clean rectangle of at most 1,000 x
/// 1,000 known code names. Nothing beyond one cell's text and the grid's code
/// names is built, so a grid past the bounds is refused before it costs
/// memory. None with `error` saying why (a cell named as the sheet names it,
/// "C2: expected ..., found ...", or the answer's shape); outside text in
/// the error is escaped.
/// The grid has no rows for a sheet without cells.
std::optional<tile_code_names::TileGridReader> ReadSheetGrid(std::string_view body,
                                                             std::string& error);

/// The cells of a values answer as the service sent them, for the sheet
/// reader: `data` holds their texts joined with "/" row by row, `columns`
/// the first row's cell count. Bounded as ReadSheetGrid is (at most 1,000
/// rows, 1,000 cells a row) while it is parsed, but the texts are not
/// checked: the grid builder reads them.
struct SheetCells {
    std::string data;
    int rows = 0;
    int columns = 0;
};
std::optional<SheetCells> ReadSheetCells(std::string_view body, std::string& error);

/// The cells of a values answer as rows of texts, each cell as the service
/// sent it (a row ends at its last filled cell), bounded as ReadSheetGrid is
/// while it is parsed; for sheets whose cells are free text rather than code
/// names (the question sheets of quizduel-content).
struct SheetTable {
    std::vector<std::vector<std::string>> rows;
};
std::optional<SheetTable> ReadSheetTable(std::string_view body, std::string& error);

/// What FetchSheet found: why it failed (empty when the body was read) and
/// the key as it travelled, for redacting the messages that come after.
struct SheetFetch {
    std::string error;
    std::vector<std::string> secrets;
};

/// The tools' blocking read of one sheet: checks the host and reads the key
/// as the settings say, sends the values request for `sheetId` and
/// `sheetName` with the settings' limits, waits for it (it ends by its own
/// timeouts) and hands the answer's body to `read`, which returns why it
/// refuses the body or "". Every error has the key replaced by "***". The
/// body is gone when FetchSheet returns.
SheetFetch FetchSheet(const SheetServiceSettings& settings, const std::string& sheetId,
                      const std::string& sheetName,
                      const std::function<std::string(std::string_view body)>& read);

/// Why `request` (done, not a success) failed, for one "ERROR: " line: its
/// error text and, for an HTTP error status, the service's reason: the
/// "message" of the service's JSON error ({"error": {"message": ...}} or
/// {"error": "..."}), else the first 200 bytes of the body. Every secret is
/// replaced by "***" and outside text is escaped.
std::string FailureText(const engine::WebRequest& request, std::span<const std::string> secrets);

}  // namespace sheet_service
