#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/content_loader.h"

// Every content file's text goes through the parser the game starts with:
// whatever the bytes, the loader either reads them or refuses them with a
// ContentError naming the file. Any other exception, a crash or a sanitizer
// report is a finding.

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = [](const auto& parse) {
        try {
            parse();
        } catch (const content::ContentError&) {
        }
    };
    read([&] { content::ParseQuestions(text, "questions.json"); });
    read([&] { content::ParseOpponents(text, "opponents.json"); });
    read([&] {
        content::GameContent into;
        content::ParseLevels(text, "levels.json", into);
    });
    read([&] { content::ParseTuning(text, "tuning.json"); });
    return 0;
}
