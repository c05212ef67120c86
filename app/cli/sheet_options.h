#pragma once
// The command-line options of a fetch from the spreadsheet service, shared
// by the tools that fetch (the tile tool, the content tool).
#include <CLI/CLI.hpp>

#include <string>

#include "game/tiles/sheet_service.h"

namespace cli {

/// The sentence a fetch's help ends with: where the key comes from.
inline std::string SheetKeySentence() {
    return "The access key is read from the file named by --key-file, else from the environment "
           "variable " +
           std::string(SheetServiceSettings::kKeyVariable) + "; it is never printed.";
}

/// --sheet-id, --sheet-name, --host and --key-file, into `options` (any
/// options with sheetId, sheetName and service).
template <class Options>
void AddSheetOptions(CLI::App& fetch, Options& options) {
    fetch.add_option("--sheet-id", options.sheetId, "spreadsheet document id")->required();
    fetch.add_option("--sheet-name", options.sheetName, "sheet name or range")->required();
    fetch.add_option("--host", options.service.host, "service address, https://host[:port]")
        ->capture_default_str();
    fetch.add_option("--key-file", options.service.keyFile, "file holding the access key");
}

}  // namespace cli
