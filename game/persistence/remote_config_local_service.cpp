#include "game/persistence/remote_config_local_service.h"

#include "engine/base/json.h"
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
    // Unreadable counts as no object (a key twice included).
    engine::json::TextTree document;
    if (!engine::json::Parse(file.bytes, document).empty() || !document.root().IsObject()) {
        engine::Log::Info("Remote config file " + path + " is not a JSON object; ignoring it");
        return *values_;
    }
    for (const auto& member : document.root().GetObject()) {
        // Only text values count: the game reads every key as text.
        if (member.value.IsString())
            (*values_)[std::string(engine::json::Text(member.name))] =
                engine::json::Text(member.value);
    }
    return *values_;
}
