/*
 * Translates between the words scripts use and the engine's keys and haptics and the game's states
 * and sounds. A lookup by name answers an unknown word with an empty optional or false, without
 * throwing. For keys, states and sounds a second function lists the accepted names from the same
 * source as the lookup, so messages and lookups agree.
 */
#include "app/scenario/scenario_names.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "game/quiz/game_sounds.h"

namespace scenario {
namespace {

// In the order of engine::Key from Space on: KeyByName and KeyName treat an index here as an
// offset from Key::Space, so reordering one side alone would mix up the keys.
constexpr std::array<const char*, 8> kNamedKeys = {"Space", "Escape", "Enter", "Backspace",
                                                   "Left",  "Right",  "Up",    "Down"};

// std::tolower is undefined for negative values other than EOF, hence the cast through unsigned
// char.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// StateByName and StateNames see only what is listed here; a state left out cannot be named in a
// script.
constexpr GameStates kStates[] = {
    GameStates::MAIN_MENU,      GameStates::PLAYING,        GameStates::PAUSE,
    GameStates::SETTINGS,       GameStates::LEVEL_COMPLETE, GameStates::LEVEL_FAIL,
    GameStates::FINAL_MOMENTUM, GameStates::CATEGORY,       GameStates::BETTING};

}  // namespace

std::optional<engine::Key> KeyByName(const std::string& name) {
    if (name.size() == 1) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        // "c" becomes 'C', 2 past 'A', and so gives Key::A + 2; this needs the letters to be
        // consecutive in engine::Key.
        if (c >= 'A' && c <= 'Z')
            return static_cast<engine::Key>(static_cast<int>(engine::Key::A) + (c - 'A'));
        if (c >= '0' && c <= '9')
            return static_cast<engine::Key>(static_cast<int>(engine::Key::Digit0) + (c - '0'));
    }
    const std::string lower = Lower(name);
    for (int i = 0; i < 8; ++i)
        if (lower == Lower(kNamedKeys[static_cast<std::size_t>(i)]))
            return static_cast<engine::Key>(static_cast<int>(engine::Key::Space) + i);
    return std::nullopt;
}

std::string KeyName(engine::Key key) {
    const int k = static_cast<int>(key);
    if (k >= static_cast<int>(engine::Key::A) && k <= static_cast<int>(engine::Key::Z))
        return std::string(1, static_cast<char>('A' + (k - static_cast<int>(engine::Key::A))));
    if (k >= static_cast<int>(engine::Key::Digit0) && k <= static_cast<int>(engine::Key::Digit9))
        return std::string(1, static_cast<char>('0' + (k - static_cast<int>(engine::Key::Digit0))));
    const int named = k - static_cast<int>(engine::Key::Space);
    if (named >= 0 && named < static_cast<int>(kNamedKeys.size()))
        return kNamedKeys[static_cast<std::size_t>(named)];
    return {};
}

std::string KeyNames() {
    std::string out = "A to Z, 0 to 9";
    for (int i = 0; i < 8; ++i) out += std::string(", ") + kNamedKeys[static_cast<std::size_t>(i)];
    return out;
}

// Unlike key names, state names must match in exact case.
std::optional<GameStates> StateByName(const std::string& name) {
    for (GameStates s : kStates)
        if (Dovra::GameStatesFactory::ToString(s) == name) return s;
    return std::nullopt;
}

std::string StateNames() {
    std::string out;
    for (GameStates s : kStates) {
        if (!out.empty()) out += ", ";
        out += Dovra::GameStatesFactory::ToString(s);
    }
    return out;
}

bool IsSoundName(const std::string& name) {
    const auto names = GameSounds::Names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string SoundNames() {
    std::string out;
    for (std::string_view name : GameSounds::Names()) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

std::string HapticName(bool vibrate, engine::HapticType type) {
    if (vibrate) return "vibrate";
    // Named apart so that the result is the word IsHapticName accepts, whatever the engine calls
    // the pattern.
    if (type == engine::HapticType::SoftImpact) return "soft";
    return Lower(std::string(engine::HapticTypeName(type)));
}

bool IsHapticName(const std::string& name) {
    return name == "vibrate" || name == "success" || name == "failure" || name == "soft";
}

}  // namespace scenario
