#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "game/persistence/remote_config_service.h"

/// A remote configuration kept on the device, for desktop runs and tests: the
/// text values of the JSON object in the data folder's "remote_config.json"
/// (for example {"level_order": "3/1/2"}). Without the file every key has no
/// value; a file that is not such an object is logged once and counts as
/// absent. The file is read on first use and kept for the service's life, so
/// the configuration counts as updated from then on: registrations are
/// called at once.
class LocalRemoteConfigService : public IRemoteConfigService {
  public:
    static constexpr const char* kFileName = "remote_config.json";

    /// Reads from engine::PersistentDataFolder() as it stands on first use.
    LocalRemoteConfigService() = default;
    /// Reads `path` instead.
    explicit LocalRemoteConfigService(std::string path) : path_(std::move(path)) {}

    void OnConfigurationUpdated(std::function<void()> onUpdated) override;
    std::string GetText(const std::string& key, const std::string& defaultValue) override;

  private:
    const std::map<std::string, std::string>& Values();

    std::optional<std::string> path_;
    std::optional<std::map<std::string, std::string>> values_;
};
