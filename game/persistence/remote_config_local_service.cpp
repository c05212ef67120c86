#include "game/persistence/remote_config_local_service.h"

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/file_read.h"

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
    // A configuration is a few keys; anything but a small regular file (a
    // folder, a FIFO, a device) is refused with one line.
    constexpr std::size_t kMaxBytes = std::size_t{1} << 20;
    const engine::FileRead file = engine::ReadSmallFile(path, kMaxBytes);
    if (file.status == engine::FileRead::Status::Missing) return *values_;
    if (!file.ok()) {
        engine::Log::Info("Remote config file " + file.error + "; ignoring it");
        return *values_;
    }
    nlohmann::json document =
        nlohmann::json::parse(file.bytes, nullptr, /*allow_exceptions=*/false);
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
