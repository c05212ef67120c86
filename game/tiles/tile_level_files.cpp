#include "game/tiles/tile_level_files.h"

#include <algorithm>

#include "engine/base/json.h"
#include "engine/platform/file_read.h"

namespace tile_level_files {
namespace {

namespace json = engine::json;
using tile_code_names::kMaxTileCount;

constexpr std::string_view kLevelPrefix = "Level-";
constexpr std::string_view kJsonSuffix = ".json";
constexpr std::size_t kMaxNameLength = 64;

[[noreturn]] void Fail(const std::string& file, const std::string& entry, const std::string& what) {
    throw LevelFileError(file + ": " + (entry.empty() ? what : entry + ": " + what));
}

std::string BaseName(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool IsPlain(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
}

int Count(const json::Value& document, const std::string& file, const char* key) {
    const json::Value* value = json::Find(document, key);
    if (!value) Fail(file, key, "is missing");
    if (!value->IsInt64() && !value->IsUint64()) Fail(file, key, "must be a whole number");
    if (!value->IsInt64() || value->GetInt64() < 1 || value->GetInt64() > kMaxTileCount)
        Fail(file, key,
             "must be 1 to " + std::to_string(kMaxTileCount) + ", not " +
                 (value->IsInt64() ? std::to_string(value->GetInt64())
                                   : std::to_string(value->GetUint64())));
    return static_cast<int>(value->GetInt64());
}

}  // namespace

bool IsTileLevelFileName(std::string_view fileName) {
    const std::string base = BaseName(fileName);
    if (!base.starts_with(kLevelPrefix) || !base.ends_with(kJsonSuffix)) return false;
    const std::string_view name = std::string_view(base).substr(
        kLevelPrefix.size(), base.size() - kLevelPrefix.size() - kJsonSuffix.size());
    return IsPlain(name);
}

LevelData ParseTileLevel(std::string_view fileText, const std::string& fileName) {
    json::TextTree tree;
    if (const std::string reason = json::Parse(fileText, tree); !reason.empty())
        Fail(fileName, "", "not valid JSON: " + reason);
    const json::Value& document = tree.root();
    if (!document.IsObject()) Fail(fileName, "", "the file must hold one JSON object");
    for (const auto& member : document.GetObject()) {
        const std::string_view key = json::Text(member.name);
        if (key != "HorizontalTileCount" && key != "VerticalTileCount" && key != "LevelCodeNames")
            Fail(fileName, "", "unknown key \"" + std::string(key) + "\"");
    }

    LevelData level;
    std::string base = BaseName(fileName);
    if (base.ends_with(kJsonSuffix)) base.erase(base.size() - kJsonSuffix.size());
    level.name = base;
    level.HorizontalTileCount = Count(document, fileName, "HorizontalTileCount");
    level.VerticalTileCount = Count(document, fileName, "VerticalTileCount");

    const json::Value* codes = json::Find(document, "LevelCodeNames");
    if (!codes) Fail(fileName, "LevelCodeNames", "is missing");
    if (!codes->IsString()) Fail(fileName, "LevelCodeNames", "must be a text");
    level.LevelCodeNames = json::Text(*codes);

    // The same rules as a sheet's cells, cut into rows by the counts.
    tile_code_names::TileGridReader grid(level.HorizontalTileCount, level.VerticalTileCount);
    try {
        const std::string_view text = level.LevelCodeNames;
        for (std::size_t from = 0;;) {
            const std::size_t slash = text.find('/', from);
            grid.Cell(text.substr(from, slash - from));
            if (slash == std::string_view::npos) break;
            from = slash + 1;
        }
        grid.Finish();
    } catch (const tile_code_names::TileGridError& e) {
        Fail(fileName, "", e.what());
    }
    level.LevelCodeNames = grid.CodeNames();
    return level;
}

LevelData ReadLevelFile(const std::string& file) {
    const engine::FileRead read = engine::ReadSmallFile(file, kMaxLevelFileBytes);
    if (!read.ok()) throw LevelFileError(read.error);
    return ParseTileLevel(read.bytes, file);
}

std::vector<LevelData> LoadTileLevels(const std::filesystem::path& folder) {
    const std::filesystem::path levels = folder / kTileLevelFolder;
    std::error_code error;
    if (!std::filesystem::is_directory(levels, error)) return {};
    std::vector<std::filesystem::path> files;
    for (const auto& item : std::filesystem::directory_iterator(levels, error))
        if (item.is_regular_file(error)) files.push_back(item.path());
    if (error)
        throw LevelFileError(levels.generic_string() + ": cannot be listed: " + error.message());
    std::sort(files.begin(), files.end());

    std::vector<LevelData> loaded;
    for (const std::filesystem::path& file : files) {
        const std::string name = file.generic_string();
        if (!IsTileLevelFileName(name))
            throw LevelFileError(name + ": a tile level file must be named \"Level-<name>.json\" " +
                                 "with a name of letters, digits, '-' or '_'");
        loaded.push_back(ReadLevelFile(name));
    }
    return loaded;
}

TileLevelJsonFrame TileLevelJsonAround(int horizontalTileCount, int verticalTileCount) {
    return {"{\n  \"HorizontalTileCount\": " + std::to_string(horizontalTileCount) +
                ",\n  \"VerticalTileCount\": " + std::to_string(verticalTileCount) +
                ",\n  \"LevelCodeNames\": \"",
            "\"\n}\n"};
}

std::string TileLevelToJson(const LevelData& level) {
    const TileLevelJsonFrame frame =
        TileLevelJsonAround(level.HorizontalTileCount, level.VerticalTileCount);
    // The frame's quotes belong to the text, which is escaped as JSON.
    const std::string quoted = json::Quote(level.LevelCodeNames);
    return frame.before + quoted.substr(1, quoted.size() - 2) + frame.after;
}

}  // namespace tile_level_files
