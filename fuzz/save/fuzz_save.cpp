#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/persistence/save_stream.h"

// Any input either fails with SaveFormatError or reads a graph; a graph that
// was read must write out and read back to the very same bytes. Anything else
// (a crash, a sanitizer report, another exception) is a finding.

namespace {

GameData Blank() {
    return GameData(0, 0, {}, {}, 0, {}, {}, 0, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Dovra::SaveLoadManager;
    GameData read = Blank();
    try {
        if (!ReadGameDataStream(std::span<const std::uint8_t>(data, size), read)) return 0;
    } catch (const SaveFormatError&) {
        return 0;
    }
    const std::vector<std::uint8_t> written = WriteGameDataStream(read);
    GameData again = Blank();
    if (!ReadGameDataStream(written, again)) std::abort();
    if (WriteGameDataStream(again) != written) std::abort();
    return 0;
}
