#pragma once
#include <optional>
#include <string>

#include "engine/platform/web_request.h"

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
    /// Timeouts and the answer's size cap; the key is added to its secrets.
    engine::WebRequestSettings limits;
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

}  // namespace sheet_service
