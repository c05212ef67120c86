#include "engine/platform/preferences.h"

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <variant>

#include "engine/base/json.h"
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

/// A number as the file's reader always took it: a whole number, a
/// fraction (cut toward zero) or true and false (1 and 0).
std::optional<double> NumberOf(const json::Value& value) {
    if (value.IsNumber()) return value.GetDouble();
    if (value.IsBool()) return value.GetBool() ? 1.0 : 0.0;
    return std::nullopt;
}

/// The value an entry {"type": "int"|"float"|"string", "value": ...} holds,
/// or nothing and why not.
/// A value made in its optional's place. (Moving a variant that holds a
/// string into an optional makes GCC 12 warn, wrongly, that the string may
/// be read uninitialised.)
template <class T>
std::optional<Value> Made(T value) {
    return std::optional<Value>(std::in_place, std::move(value));
}

std::optional<Value> EntryValue(const json::Value& entry, std::string& why) {
    const json::Value* type = json::Find(entry, "type");
    const json::Value* value = json::Find(entry, "value");
    if (!entry.IsObject()) {
        why = "not an object";
    } else if (!type || !type->IsString()) {
        why = type ? "its \"type\" is not a text" : "no \"type\"";
    } else if (!value) {
        why = "no \"value\"";
    } else if (json::Text(*type) == "int") {
        if (value->IsInt()) return Made(value->GetInt());
        const std::optional<double> number = NumberOf(*value);
        if (!number)
            why = "its \"value\" is not a number";
        else if (std::trunc(*number) < std::numeric_limits<int>::min() ||
                 std::trunc(*number) > std::numeric_limits<int>::max())
            why = "its \"value\" is past the range of an int";
        else
            return Made(static_cast<int>(*number));
    } else if (json::Text(*type) == "float") {
        const std::optional<double> number = NumberOf(*value);
        if (!number)
            why = "its \"value\" is not a number";
        else if (std::fabs(*number) > std::numeric_limits<float>::max())
            why = "its \"value\" is past the range of a float";
        else
            return Made(static_cast<float>(*number));
    } else if (json::Text(*type) == "string") {
        if (value->IsString()) return Made(std::string(json::Text(*value)));
        why = "its \"value\" is not a text";
    } else {
        why = "unknown type " + Quoted(json::Text(*type));
    }
    return std::nullopt;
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
    json::TextTree tree;
    if (const std::string reason = json::Parse(file.bytes, tree); !reason.empty()) {
        // The reason quotes what it names from the file log-safe already.
        Log::Error("Preferences file " + path + " is unreadable (" + reason + "); starting empty");
        return store;
    }
    if (!tree.root().IsObject()) {
        Log::Error("Preferences file " + path + " is not a JSON object; starting empty");
        return store;
    }
    // One bad entry costs that entry only: the others are kept, and written
    // back with the next change.
    for (const auto& member : tree.root().GetObject()) {
        const std::string key(json::Text(member.name));
        std::string why;
        if (std::optional<Value> value = EntryValue(member.value, why))
            store.values[key] = std::move(*value);
        else
            Log::Error("Preferences file " + path + ": entry " + Quoted(key) + " is dropped (" +
                       why + ")");
    }
    return store;
}

void Persist(const Store& store) {
    json::Document document;
    document.SetObject();
    auto& allocator = document.GetAllocator();
    for (const auto& [key, value] : store.values) {
        json::Value entry(rapidjson::kObjectType);
        if (auto* i = std::get_if<int>(&value)) {
            entry.AddMember("type", "int", allocator);
            entry.AddMember("value", *i, allocator);
        } else if (auto* f = std::get_if<float>(&value)) {
            // Written as the double the float is, as the file always had it.
            entry.AddMember("type", "float", allocator);
            entry.AddMember("value", static_cast<double>(*f), allocator);
        } else {
            entry.AddMember("type", "string", allocator);
            entry.AddMember("value", json::String(std::get<std::string>(value), document),
                            allocator);
        }
        document.AddMember(json::String(key, document), entry, allocator);
    }
    try {
        ReplaceFile(PathIn(store.folder),
                    json::Write(document, {json::KeyOrder::Sorted, 2}) + '\n');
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
