#pragma once
#include <string>

namespace engine {

/// The platform's key-value preference store: ints, floats and strings kept
/// in "preferences.json" in the persistent data folder. Every change is
/// written through at once (the file is small), by writing a new file and
/// renaming it over the old one. If the data folder changes (tests), the
/// store reloads from the new folder on next use. A broken file reads as
/// empty and is logged.
namespace Preferences {

bool HasKey(const std::string& key);
int GetInt(const std::string& key, int defaultValue = 0);
float GetFloat(const std::string& key, float defaultValue = 0);
std::string GetString(const std::string& key, const std::string& defaultValue = "");
void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::string& value);
void DeleteKey(const std::string& key);
/// Deletes every key (and the file's content).
void DeleteAll();

}  // namespace Preferences
}  // namespace engine
