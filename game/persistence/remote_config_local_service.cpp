#include "game/persistence/remote_config_local_service.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"

void LocalRemoteConfigService::OnConfigurationUpdated(std::function<void()> onUpdated) {
    Values();
    if (onUpdated) onUpdated();
}

std::string LocalRemoteConfigService::GetText(const std::string& key,
                                              const std::string& defaultValue) {
    const auto& values = Values();
    auto it = values.find(key);
    return it == values.end() ? defaultValue : it->second;
}

const std::map<std::string, std::string>& LocalRemoteConfigService::Values() {
    if (values_) return *values_;
    values_.emplace();
    const std::string path =
        path_ ? *path_ : engine::PersistentDataFolder() + "/" + std::string(kFileName);
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored)) return *values_;

    std::ifstream in(path, std::ios::binary);
    nlohmann::json document = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (!document.is_object()) {
        engine::Log::Info("Remote config file " + path + " is not a JSON object; ignoring it");
        return *values_;
    }
    for (const auto& [key, value] : document.items()) {
        // Only text values count: the game reads every key as text.
        if (value.is_string()) (*values_)[key] = value.get<std::string>();
    }
    return *values_;
}
