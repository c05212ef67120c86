#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/web_request.h"
#include "game/persistence/remote_config_service.h"

/// The remote configuration fetched over HTTP: one GET of a JSON object whose
/// text values are the configuration (for example {"level_order": "3/1/2"}).
/// The fetch starts with the first registration and runs off the main
/// thread; Poll delivers its outcome. A good answer is kept in the data
/// folder's "remote_config_last_good.json"; when a later fetch fails (no
/// answer, a timeout, a status other than 2xx (a redirect is not followed),
/// a cut-off or unreadable answer, or values the game refuses) one
/// log line says why and the last good document is used instead, or no
/// values at all without one (SuppliedValues is then false). Either way the
/// configuration then counts as updated and every registration is called
/// once.
class HttpRemoteConfigService : public IRemoteConfigService {
  public:
    static constexpr const char* kLastGoodFileName = "remote_config_last_good.json";

    /// A few seconds to connect and to answer, and a small answer cap: the
    /// boot waits for this before the game starts.
    static engine::WebRequestSettings DefaultSettings();

    explicit HttpRemoteConfigService(std::string url,
                                     engine::WebRequestSettings settings = DefaultSettings());

    void OnConfigurationUpdated(std::function<void()> onUpdated) override;
    std::string GetText(const std::string& key, const std::string& defaultValue) override;
    void Poll() override;
    bool AwaitsAnswer() const override { return request_ && !values_; }
    bool SuppliedValues() const override { return !suppliedNothing_; }

    /// True once the fetch has ended (well or not) and the values are set.
    bool IsUpdated() const { return values_.has_value(); }

  private:
    void Finish();
    /// The values of `document` when it is a JSON object; nullopt otherwise.
    static std::optional<std::map<std::string, std::string>> ParseDocument(
        const std::string& document);
    /// Why the game would refuse these values (a level order past its
    /// bounds); empty when it accepts them.
    static std::string Refusal(const std::map<std::string, std::string>& values);
    std::string LastGoodPath() const;
    void KeepLastGood(const std::string& document) const;
    std::map<std::string, std::string> LoadLastGood() const;

    std::string url_;
    engine::WebRequestSettings settings_;
    std::unique_ptr<engine::WebRequest> request_;
    std::optional<std::map<std::string, std::string>> values_;
    bool suppliedNothing_ = false;
    std::vector<std::function<void()>> pending_;
};
