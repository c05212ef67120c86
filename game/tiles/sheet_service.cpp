#include "game/tiles/sheet_service.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <thread>

#include "engine/base/json.h"
#include "engine/base/log_text.h"
#include "engine/platform/file_read.h"
#include "game/tiles/tile_code_names.h"

namespace sheet_service {
namespace {

std::string Trimmed(std::string text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && blank(text[start])) ++start;
    return text.substr(start);
}

namespace json = engine::json;

/// The cells as the service sent them, joined with "/", bounded as a tile
/// grid is; the same calls as tile_code_names::TileGridReader's.
class RawCells {
  public:
    void Cell(std::string_view text) {
        if (rows_ >= tile_code_names::kMaxTileCount)
            Fail("expected at most " + std::to_string(tile_code_names::kMaxTileCount) +
                 " rows, found another row");
        if (column_ >= tile_code_names::kMaxTileCount)
            Fail("expected at most " + std::to_string(tile_code_names::kMaxTileCount) +
                 " columns, found " + tile_code_names::Quoted(text));
        if (cells_ > 0) data_ += '/';
        data_.append(text);
        ++cells_;
        ++column_;
    }
    void EndRow() {
        if (rows_ >= tile_code_names::kMaxTileCount)
            Fail("expected at most " + std::to_string(tile_code_names::kMaxTileCount) +
                 " rows, found another row");
        if (rows_ == 0) columns_ = column_;
        ++rows_;
        column_ = 0;
    }
    [[noreturn]] void Fail(const std::string& what) const {
        throw tile_code_names::TileGridError(tile_code_names::CellName(rows_, column_) + ": " +
                                             what);
    }
    int rows() const { return rows_; }
    SheetCells Take() { return {std::move(data_), rows_, columns_}; }

  private:
    std::string data_;
    std::size_t cells_ = 0;
    int rows_ = 0;
    int columns_ = 0;
    int column_ = 0;
};

/// The cells as rows of texts, bounded as a tile grid is; the same calls as
/// tile_code_names::TileGridReader's.
class TableCells {
  public:
    void Cell(std::string_view text) {
        if (rows_.size() >= static_cast<std::size_t>(tile_code_names::kMaxTileCount))
            Fail("expected at most " + std::to_string(tile_code_names::kMaxTileCount) +
                 " rows, found another row");
        if (row_.size() >= static_cast<std::size_t>(tile_code_names::kMaxTileCount))
            Fail("expected at most " + std::to_string(tile_code_names::kMaxTileCount) +
                 " columns, found " + tile_code_names::Quoted(text));
        row_.emplace_back(text);
    }
    void EndRow() {
        if (rows_.size() >= static_cast<std::size_t>(tile_code_names::kMaxTileCount))
            Fail("expected at most " + std::to_string(tile_code_names::kMaxTileCount) +
                 " rows, found another row");
        rows_.push_back(std::move(row_));
        row_.clear();
    }
    [[noreturn]] void Fail(const std::string& what) const {
        throw tile_code_names::TileGridError(
            tile_code_names::CellName(rows(), static_cast<int>(row_.size())) + ": " + what);
    }
    int rows() const { return static_cast<int>(rows_.size()); }
    SheetTable Take() { return {std::move(rows_)}; }

  private:
    std::vector<std::vector<std::string>> rows_;
    std::vector<std::string> row_;
};

/// Walks the values answer as it is parsed: the top object's "values" member
/// is a list of rows, each a list of cells; every other member is skipped
/// unread. Each cell goes straight to `Grid` (the tile grid reader, or the
/// raw cells), which may refuse it.
template <class Grid>
class SheetSax : public json::Handler {
  public:
    bool Null() override { return Scalar("null"); }
    bool Bool(bool value) override { return Scalar(value ? "true" : "false"); }
    bool Int64(std::int64_t value) override { return Scalar(std::to_string(value)); }
    bool Uint64(std::uint64_t value) override { return Scalar(std::to_string(value)); }
    bool Double(double, std::string_view text) override { return Scalar(text); }
    bool String(std::string_view text) override { return Scalar(text); }
    bool StartObject() override { return Open(false); }
    bool EndObject() override { return Close(); }
    bool StartArray() override { return Open(true); }
    bool EndArray() override { return Close(); }
    bool Key(std::string_view name) override {
        if (skipping_ == 0 && depth_ == 1) {
            valuesNext_ = name == "values";
            if (valuesNext_ && sawValues_)
                return Refuse("the sheet's answer holds \"values\" twice");
        }
        return true;
    }

    Grid grid;
    std::string error;

  private:
    // Depth 0: before the answer; 1: in the top object; 2: in "values";
    // 3: in a row.
    bool Open(bool list) {
        if (skipping_ > 0) {
            ++depth_;
            return true;
        }
        switch (depth_) {
            case 0:
                if (list) return Refuse(kNotAnObject);
                break;
            case 1:
                if (!valuesNext_) {
                    skipping_ = depth_;  // another member: skipped to its end
                    break;
                }
                valuesNext_ = false;
                sawValues_ = true;
                if (!list) return Refuse(kNotRows);
                break;
            case 2:
                if (!list) return Refuse(NotARow());
                break;
            default:
                return Cell(list ? "a list" : "an object", false);
        }
        ++depth_;
        return true;
    }
    bool Close() {
        --depth_;
        if (skipping_ > 0) {
            if (depth_ == skipping_) skipping_ = 0;
            return true;
        }
        if (depth_ == 2) return Guarded([&] { grid.EndRow(); });
        return true;
    }
    bool Scalar(std::string_view text) {
        if (skipping_ > 0) return true;
        switch (depth_) {
            case 0:
                return Refuse(kNotAnObject);
            case 1:
                if (valuesNext_) return Refuse(kNotRows);
                return true;  // another member's value
            case 2:
                return Refuse(NotARow());
            default:
                return Cell(text, true);
        }
    }
    bool Cell(std::string_view text, bool isText) {
        return Guarded([&] {
            if (!isText) grid.Fail("expected a text, found " + std::string(text));
            grid.Cell(text);
        });
    }
    template <class Step>
    bool Guarded(const Step& step) {
        try {
            step();
            return true;
        } catch (const tile_code_names::TileGridError& e) {
            return Refuse(e.what());
        }
    }
    bool Refuse(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }
    std::string NotARow() const {
        return "row " + std::to_string(grid.rows() + 1) + " of the sheet is not a list of cells";
    }

    static constexpr const char* kNotAnObject = "the sheet's answer is not a JSON object";
    static constexpr const char* kNotRows = "the sheet's \"values\" is not a list of rows";

    int depth_ = 0;
    int skipping_ = 0;  // the depth a skipped member's value returns to
    bool valuesNext_ = false;
    bool sawValues_ = false;
};

/// The service's own words for an HTTP error, or the start of the body.
std::string ServiceReason(const std::string& body) {
    // An error answer is small; a large one is not parsed, only shown in part.
    constexpr std::size_t kParsed = 64 * 1024;
    if (body.size() <= kParsed) {
        json::TextTree answer;
        if (json::Parse(body, answer).empty()) {
            const json::Value* error = json::Find(answer.root(), "error");
            if (error && error->IsString()) return std::string(json::Text(*error));
            const json::Value* message = error ? json::Find(*error, "message") : nullptr;
            if (message && message->IsString()) return std::string(json::Text(*message));
        }
    }
    return body.substr(0, kParsed);
}

template <class Grid>
std::optional<Grid> WalkSheet(std::string_view body, std::string& error) {
    SheetSax<Grid> sax;
    const std::string reason = json::Walk(body, sax);
    if (!sax.error.empty()) {
        error = sax.error;
        return std::nullopt;
    }
    if (!reason.empty()) {
        error = "the sheet's answer is not JSON: " + tile_code_names::Escaped(reason, 200);
        return std::nullopt;
    }
    return std::move(sax.grid);
}

}  // namespace

std::optional<tile_code_names::TileGridReader> ReadSheetGrid(std::string_view body,
                                                             std::string& error) {
    return WalkSheet<tile_code_names::TileGridReader>(body, error);
}

std::optional<SheetCells> ReadSheetCells(std::string_view body, std::string& error) {
    std::optional<RawCells> cells = WalkSheet<RawCells>(body, error);
    if (!cells) return std::nullopt;
    return cells->Take();
}

std::optional<SheetTable> ReadSheetTable(std::string_view body, std::string& error) {
    std::optional<TableCells> cells = WalkSheet<TableCells>(body, error);
    if (!cells) return std::nullopt;
    return cells->Take();
}

SheetFetch FetchSheet(const SheetServiceSettings& settings, const std::string& sheetId,
                      const std::string& sheetName,
                      const std::function<std::string(std::string_view body)>& read) {
    SheetFetch fetch;
    if (!IsUsableHost(settings.host, fetch.error)) return fetch;
    const std::optional<std::string> key = ReadAccessKey(settings, fetch.error);
    if (!key) return fetch;
    fetch.secrets = {*key, engine::PercentEncode(*key)};
    engine::WebRequestSettings limits = settings.limits;
    limits.secrets.insert(limits.secrets.end(), fetch.secrets.begin(), fetch.secrets.end());
    const std::unique_ptr<engine::WebRequest> request = engine::WebRequest::Get(
        ValuesUrl(settings.host, sheetId, sheetName, *key), std::move(limits));
    while (!request->IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (request->status() != engine::WebRequestStatus::Success) {
        fetch.error = FailureText(*request, fetch.secrets);
        return fetch;
    }
    fetch.error = engine::RedactSecrets(read(request->text()), fetch.secrets);
    return fetch;
}

std::string FailureText(const engine::WebRequest& request, std::span<const std::string> secrets) {
    std::string text =
        tile_code_names::Escaped(engine::RedactSecrets(request.error(), secrets), 200);
    if (request.status() == engine::WebRequestStatus::HttpError) {
        // Redacted before it is cut, so no part of a key is left at the cut.
        const std::string reason = engine::RedactSecrets(ServiceReason(request.text()), secrets);
        if (!reason.empty()) text += ": " + tile_code_names::Escaped(reason.substr(0, 200), 1000);
    }
    return text;
}

std::optional<std::string> ReadAccessKey(const SheetServiceSettings& settings, std::string& error) {
    std::string key;
    if (!settings.keyFile.empty()) {
        engine::FileRead read =
            engine::ReadSmallFile(settings.keyFile, SheetServiceSettings::kMaxKeyFileBytes);
        if (!read.ok()) {
            error = "the key file " + read.error;
            return std::nullopt;
        }
        key = Trimmed(std::move(read.bytes));
        if (key.empty()) error = "the key file " + settings.keyFile + " holds no access key";
    } else {
        const char* value = std::getenv(SheetServiceSettings::kKeyVariable);
        key = Trimmed(value ? value : "");
        if (key.empty())
            error = std::string("no access key: set ") + SheetServiceSettings::kKeyVariable +
                    " or name a key file";
    }
    if (key.empty()) return std::nullopt;
    return key;
}

bool IsUsableHost(const std::string& host, std::string& error) {
    const std::string_view text = host;
    const bool https = text.starts_with("https://");
    const bool http = text.starts_with("http://");
    const std::string_view rest = text.substr(https ? 8 : http ? 7 : 0);
    const std::string_view name = rest.substr(0, rest.find_first_of(":/?#"));
    if ((!https && !http) || name.empty() || rest.find_first_of("/?#@") != std::string_view::npos) {
        error = "the sheet service host must be written https://host[:port], not \"" + host + "\"";
        return false;
    }
    const bool loopback =
        engine::IsLoopbackHost(rest.starts_with("[") ? rest.substr(0, rest.find(']') + 1) : name);
    if (http && !loopback) {
        error = "the sheet service host must use https; plain http only reaches this machine";
        return false;
    }
    return true;
}

std::string ValuesUrl(const std::string& host, const std::string& sheetId,
                      const std::string& sheetName, const std::string& key) {
    return host + "/v4/spreadsheets/" + engine::PercentEncode(sheetId) + "/values/" +
           engine::PercentEncode(sheetName) + "?alt=json&key=" + engine::PercentEncode(key);
}

}  // namespace sheet_service
