#include "app/tiles/tiles_tool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/platform/file_read.h"
#include "engine/platform/file_write.h"
#include "engine/platform/web_request.h"

namespace tiles_tool {

content::TileLevel ReadLevelFile(const std::string& file) {
    const engine::FileRead read = engine::ReadSmallFile(file, kMaxLevelFileBytes);
    if (!read.ok()) throw content::ContentError(read.error);
    return content::ParseTileLevel(read.bytes, file);
}

void WriteFileAtomically(const std::filesystem::path& file, const std::string& text) {
    engine::ReplaceFile(file.string(), text);
}

int Check(const std::string& file, std::ostream& out, std::ostream& err) {
    try {
        const content::TileLevel level = ReadLevelFile(file);
        out << file << ": " << level.horizontalTileCount << " x " << level.verticalTileCount
            << " tiles, ok\n";
        return 0;
    } catch (const content::ContentError& e) {
        err << e.what() << "\n";
        return 1;
    }
}

int Fetch(const FetchOptions& options, std::ostream& out, std::ostream& err) {
    const auto failed = [&](const std::string& why) {
        err << "ERROR: " << why << "\n";
        return 1;
    };
    std::string why;
    if (!sheet_service::IsUsableHost(options.service.host, why)) return failed(why);
    const std::optional<std::string> key = sheet_service::ReadAccessKey(options.service, why);
    if (!key) return failed(why);
    const std::vector<std::string> secrets = {*key, engine::PercentEncode(*key)};
    engine::WebRequestSettings limits = options.service.limits;
    limits.secrets.insert(limits.secrets.end(), secrets.begin(), secrets.end());

    std::optional<sheet_service::SheetGrid> grid;
    {
        // The request ends by its own timeouts.
        const std::unique_ptr<engine::WebRequest> request = engine::WebRequest::Get(
            sheet_service::ValuesUrl(options.service.host, options.sheetId, options.sheetName,
                                     *key),
            std::move(limits));
        while (!request->IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (request->status() != engine::WebRequestStatus::Success)
            return failed(sheet_service::FailureText(*request, secrets));
        grid = sheet_service::ReadSheetGrid(request->text(), why);
        // The answer's body goes with the request, before the level is written.
    }
    if (!grid) return failed(engine::RedactSecrets(why, secrets));
    if (grid->rows == 0) return failed("the sheet holds no rows");

    const content::TileLevel level{"", grid->columns, grid->rows, std::move(grid->codeNames)};
    grid.reset();
    try {
        WriteFileAtomically(options.out, content::TileLevelToJson(level));
    } catch (const std::exception& e) {
        return failed(e.what());
    }
    out << options.out << ": " << level.horizontalTileCount << " x " << level.verticalTileCount
        << " tiles\n";
    return 0;
}

}  // namespace tiles_tool
