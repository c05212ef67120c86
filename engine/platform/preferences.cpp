#include "engine/platform/preferences.h"

#include <map>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/base/log.h"
#include "engine/base/log_text.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/file_read.h"
#include "engine/platform/file_write.h"

namespace engine::Preferences {
namespace {

using Value = std::variant<int, float, std::string>;

// A store of a few settings is a few hundred bytes.
constexpr std::size_t kMaxPreferencesBytes = std::size_t{1} << 20;

struct Store {
    std::string folder;
    std::uint64_t generation = 0;
    bool loaded = false;
    std::map<std::string, Value> values;
};

std::string PathIn(const std::string& folder) {
    return folder + "/preferences.json";
}

Store& Current() {
    static Store store;
    const std::string& folder = PersistentDataFolder();
    const std::uint64_t generation = DataFolderGeneration();
    if (store.loaded && store.folder == folder && store.generation == generation) return store;
    store = Store{folder, generation, true, {}};
    const std::string path = PathIn(folder);
    const FileRead file = ReadSmallFile(path, kMaxPreferencesBytes);
    if (file.status == FileRead::Status::Missing) return store;
    if (!file.ok()) {
        Log::Error("Preferences file " + file.error + "; starting empty");
        return store;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(file.bytes);
    } catch (const std::exception& e) {
        Log::Error("Preferences file " + path + " is unreadable (" + LogSafe(e.what()) +
                   "); starting empty");
        return store;
    }
    if (!j.is_object()) {
        Log::Error("Preferences file " + path + " is not a JSON object; starting empty");
        return store;
    }
    // One bad entry costs that entry only: the others are kept, and written
    // back with the next change.
    for (auto& [key, entry] : j.items()) {
        try {
            const std::string type = entry.at("type").get<std::string>();
            if (type == "int")
                store.values[key] = entry.at("value").get<int>();
            else if (type == "float")
                store.values[key] = entry.at("value").get<float>();
            else if (type == "string")
                store.values[key] = entry.at("value").get<std::string>();
            else
                throw std::runtime_error("unknown type \"" + type + "\"");
        } catch (const std::exception& e) {
            Log::Error("Preferences file " + path + ": entry " + Quoted(key) + " is dropped (" +
                       LogSafe(e.what()) + ")");
        }
    }
    return store;
}

void Persist(const Store& store) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [key, value] : store.values) {
        if (auto* i = std::get_if<int>(&value))
            j[key] = {{"type", "int"}, {"value", *i}};
        else if (auto* f = std::get_if<float>(&value))
            j[key] = {{"type", "float"}, {"value", *f}};
        else
            j[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
    }
    try {
        ReplaceFile(PathIn(store.folder), j.dump(2) + '\n');
    } catch (const FileError& e) {
        Log::Error(std::string("Could not write preferences: ") + e.what());
    }
}

template <class T>
T Get(const std::string& key, T fallback) {
    Store& s = Current();
    auto it = s.values.find(key);
    if (it == s.values.end()) return fallback;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return fallback;
}

template <class T>
void Set(const std::string& key, T value) {
    Store& s = Current();
    s.values[key] = std::move(value);
    Persist(s);
}

}  // namespace

bool HasKey(const std::string& key) {
    return Current().values.count(key) > 0;
}
int GetInt(const std::string& key, int defaultValue) {
    return Get<int>(key, defaultValue);
}
float GetFloat(const std::string& key, float defaultValue) {
    return Get<float>(key, defaultValue);
}
std::string GetString(const std::string& key, const std::string& defaultValue) {
    return Get<std::string>(key, defaultValue);
}
void SetInt(const std::string& key, int value) {
    Set(key, value);
}
void SetFloat(const std::string& key, float value) {
    Set(key, value);
}
void SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

void DeleteKey(const std::string& key) {
    Store& s = Current();
    if (s.values.erase(key)) Persist(s);
}

void DeleteAll() {
    Store& s = Current();
    s.values.clear();
    Persist(s);
}

}  // namespace engine::Preferences
