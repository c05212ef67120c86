#include "game/persistence/save_tool.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "engine/compat/std_compat.h"
#include "game/persistence/data_manager.h"
#include "game/persistence/save_members.h"

namespace save_tool {
namespace {

using Json = nlohmann::ordered_json;

Json Number(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    // Through the float's shortest decimal form, so 0.1f prints as 0.1 rather
    // than as the double nearest to it.
    char text[32];
    auto result = engine::compat::ToChars(text, text + sizeof text, f);
    return std::stod(std::string(text, result.ptr));
}

/// The members of `owner` in stream order, walked from the member tables.
template <class Owner>
Json ToJson(const Owner& owner) {
    Json json = Json::object();
    Dovra::SaveLoadManager::members::ForEachMember(
        owner, [&](std::size_t, std::string_view name, const auto& value) {
            using T = std::remove_cvref_t<decltype(value)>;
            const std::string key(name);
            if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t>) {
                json[key] = value;
            } else if constexpr (std::is_same_v<T, float>) {
                json[key] = Number(value);
            } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
                json[key] = value ? Json(*value) : Json(nullptr);
            } else {
                json[key] = ToJson(value);
            }
        });
    return json;
}

}  // namespace

std::string GameDataToJson(const GameData& g) {
    // Replace, not throw, on bytes that are not UTF-8: the dump is for looking at a file.
    return ToJson(g).dump(2, ' ', false, Json::error_handler_t::replace);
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
