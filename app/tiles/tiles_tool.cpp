#include "app/tiles/tiles_tool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "engine/loop/world.h"
#include "engine/platform/file_write.h"
#include "engine/platform/log.h"
#include "game/tiles/level_editor.h"
#include "game/tiles/read_google_sheet.h"
#include "game/tiles/tile_template.h"

namespace tiles_tool {

content::TileLevel ReadLevelFile(const std::string& file) {
    return content::ParseTileLevel(content::ReadContentFile(file), file);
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
    engine::LogCapture log;
    engine::World world;
    LevelEditor* editor = nullptr;
    ReadGoogleSheet* reader = nullptr;
    {
        engine::World::Build build(world);
        engine::Object& object = world.CreateObject("LevelEditor");
        editor = object.AddComponent<LevelEditor>();
        editor->SampleTile = tile_template::TileTemplate();
        reader = object.AddComponent<ReadGoogleSheet>();
        reader->SheetID = options.sheetId;
        reader->SheetName = options.sheetName;
        reader->Service = options.service;
    }
    reader->ReadSheet();

    // The request ends by its own timeouts; the frames only resume the read.
    constexpr auto kFrame = std::chrono::milliseconds(5);
    while (reader->readsInFlight() > 0) {
        std::this_thread::sleep_for(kFrame);
        world.Step(std::chrono::duration<float>(kFrame).count());
    }

    const auto failed = [&](const std::string& why) {
        for (const engine::LogLine& line : log.lines()) err << line.text << "\n";
        if (!why.empty()) err << "ERROR: " << why << "\n";
        return 1;
    };
    for (const engine::LogLine& line : log.lines())
        if (line.text.starts_with("ERROR: ")) return failed("");
    if (!editor->createdLevel()) return failed("the sheet holds no rows; nothing was written");

    editor->HorizontalTileCount = reader->ColumnCount;
    editor->VerticalTileCount = reader->RowCount;
    const std::optional<LevelData> record = editor->SaveLevel();
    content::TileLevel level{"", record->HorizontalTileCount, record->VerticalTileCount,
                             record->LevelCodeNames};
    const std::string text = content::TileLevelToJson(level);
    try {
        // What is written must pass `check`.
        content::ParseTileLevel(text, options.out);
        WriteFileAtomically(options.out, text);
    } catch (const std::exception& e) {
        return failed(e.what());
    }
    for (const engine::LogLine& line : log.lines()) err << line.text << "\n";
    out << options.out << ": " << level.horizontalTileCount << " x " << level.verticalTileCount
        << " tiles\n";
    return 0;
}

}  // namespace tiles_tool
