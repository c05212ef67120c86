#include "game/persistence/save_tool.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <string_view>
#include <type_traits>

#include "engine/base/json.h"
#include "engine/base/log_text.h"
#include "engine/compat/std_compat.h"
#include "game/persistence/data_manager.h"
#include "game/persistence/save_members.h"

namespace save_tool {
namespace {

namespace json = engine::json;

/// `text` with what is not UTF-8 replaced by U+FFFD, one for each longest
/// start of a sequence that is not finished (or one for a byte that starts
/// none): the dump is for looking at a file, and has always replaced so.
std::string WithoutBadUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t n = engine::Utf8Length(text, at); n > 0) {
            out.append(text.substr(at, n));
            at += n;
            continue;
        }
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
        const unsigned char lead = byte(at);
        const std::size_t follow = lead >= 0xC2 && lead <= 0xDF   ? 1
                                   : lead >= 0xE0 && lead <= 0xEF ? 2
                                   : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                                  : 0;
        // The second byte's range depends on the first (no overlong forms,
        // surrogates or code points past U+10FFFF); the later ones do not.
        unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
        unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
        std::size_t taken = 1;
        while (taken <= follow && at + taken < text.size() && byte(at + taken) >= low &&
               byte(at + taken) <= high) {
            ++taken;
            low = 0x80;
            high = 0xBF;
        }
        out += "\xEF\xBF\xBD";
        at += taken;
    }
    return out;
}

json::Value Number(float f) {
    // Constant texts: the tree points at them rather than copying them.
    if (std::isnan(f)) return json::Value(rapidjson::StringRef("NaN"));
    if (std::isinf(f)) return json::Value(rapidjson::StringRef(f > 0 ? "Infinity" : "-Infinity"));
    // Through the float's shortest decimal form, so 0.1f prints as 0.1 rather
    // than as the double nearest to it.
    char text[32];
    auto result = engine::compat::ToChars(text, text + sizeof text, f);
    return json::Value(std::stod(std::string(text, result.ptr)));
}

/// The members of `owner` in stream order, walked from the member tables.
template <class Owner>
json::Value ToJson(const Owner& owner, json::Document& document) {
    json::Value object(rapidjson::kObjectType);
    Dovra::SaveLoadManager::members::ForEachMember(
        owner, [&](std::size_t, std::string_view name, const auto& value) {
            using T = std::remove_cvref_t<decltype(value)>;
            json::Value member;
            if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t>) {
                member = json::Value(value);
            } else if constexpr (std::is_same_v<T, float>) {
                member = Number(value);
            } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
                if (value) member = json::String(WithoutBadUtf8(*value), document);
            } else {
                member = ToJson(value, document);
            }
            object.AddMember(json::String(name, document), member, document.GetAllocator());
        });
    return object;
}

}  // namespace

std::string GameDataToJson(const GameData& g) {
    json::Document document;
    static_cast<json::Value&>(document) = ToJson(g, document);
    return json::Write(document, {json::KeyOrder::AsBuilt, 2});
}

GameData NewGameData() {
    return GameData(0, 0.5f, {0, 0, 0}, {0, 0, 0}, 1, {0, 0, 0}, {0, 0, 0}, 4, 10);
}

int Dump(const std::string& file, std::ostream& out, std::ostream& err) {
    try {
        std::shared_ptr<GameData> g = Dovra::SaveLoadManager::ReadGameDataFile(
            Dovra::SaveLoadManager::RealFileSystem(), file);
        out << (g ? GameDataToJson(*g) : "null") << "\n";
        return 0;
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
}

int New(const std::string& file, std::ostream& err) {
    try {
        Dovra::SaveLoadManager::WriteGameDataFile(Dovra::SaveLoadManager::RealFileSystem(), file,
                                                  NewGameData());
        return 0;
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
}

}  // namespace save_tool
