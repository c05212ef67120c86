#include "game/persistence/development_tools.h"

#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/loop/world.h"

namespace {

constexpr double kFpsRefreshSeconds = 0.5;
/// A console line longer than this is cut, so one long line cannot fill the screen.
constexpr std::size_t kConsoleLineLength = 90;

/// `text` cut to at most kConsoleLineLength bytes, on a character boundary.
std::string ConsoleLine(const std::string& text) {
    if (text.size() <= kConsoleLineLength) return text;
    std::size_t cut = kConsoleLineLength - 3;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "...";
}

}  // namespace

void FpsCounter::OnEnable() {
    _since = -1;
    _frames = 0;
}

void FpsCounter::OnUpdate() {
    const double now = world().time().unscaledTime;
    if (_since < 0) _since = now;
    ++_frames;
    const double elapsed = now - _since;
    if (elapsed < kFpsRefreshSeconds) return;
    if (Label)
        Label->text = "FPS " + std::to_string(static_cast<int>(std::lround(_frames / elapsed)));
    _since = now;
    _frames = 0;
}

void DebugConsole::OnUpdate() {
    const std::uint64_t written = engine::Log::LinesWritten();
    if (written == _shownLines || !Label) return;
    _shownLines = written;
    std::string text;
    for (const engine::LogLine& line : engine::Log::RecentLines()) {
        if (!text.empty()) text += '\n';
        if (line.level == engine::LogLevel::Error) text += "error: ";
        text += ConsoleLine(line.text);
    }
    Label->text = text;
}
