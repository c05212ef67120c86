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

#include "engine/base/log.h"
#include "engine/loop/world.h"
#include "game/tiles/level_editor.h"
#include "game/tiles/read_google_sheet.h"
#include "game/tiles/tile_template.h"

namespace tiles_tool {

content::TileLevel ReadLevelFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw content::ContentError(file + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return content::ParseTileLevel(text.str(), file);
}

void WriteFileAtomically(const std::filesystem::path& file, const std::string& text) {
    const auto fail = [&](const std::string& what) {
        throw std::runtime_error(file.string() + ": " + what + ": " + std::strerror(errno));
    };
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::string pattern = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) fail("cannot be written");
    const auto discard = [&](const std::string& what) {
        const int saved = errno;
        ::close(fd);
        ::unlink(pattern.c_str());
        errno = saved;
        fail(what);
    };
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) discard("cannot be written");
        written += static_cast<std::size_t>(n);
    }
    // mkstemp makes the file private; a level file is ordinary content.
    if (::fchmod(fd, 0644) != 0) discard("cannot be written");
    if (::fsync(fd) != 0) discard("cannot be flushed to disk");
    if (::close(fd) != 0) {
        ::unlink(pattern.c_str());
        fail("cannot be written");
    }
    if (std::rename(pattern.c_str(), file.c_str()) != 0) {
        const int saved = errno;
        ::unlink(pattern.c_str());
        errno = saved;
        fail("cannot be replaced");
    }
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
