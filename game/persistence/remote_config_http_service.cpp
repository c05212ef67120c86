/*
 * Fetches the configuration once per service object and turns every outcome, good or bad, into a
 * set of values. A registration starts the request and queues its callback; Poll, called on each
 * frame, notices that the request is done and hands over to Finish. Finish takes the fresh answer
 * if it parses and passes the bounds check, else the copy kept on disk, else an empty map. Setting
 * values_ is what ends the wait: from then on registrations are called at once and no further
 * request is made.
 */
#include "game/persistence/remote_config_http_service.h"

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/log_text.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/file_read.h"
#include "engine/platform/file_write.h"
#include "game/persistence/level_manager.h"
#include "game/persistence/remote_config_controller.h"

// The 5 second total stays below the boot handover's default wait of 10 seconds, so a slow server
// normally ends in the fallback values before the boot gives up. The 64 KiB cap leaves room for
// the longest level order accepted (16 KiB).
engine::WebRequestSettings HttpRemoteConfigService::DefaultSettings() {
    engine::WebRequestSettings settings;
    settings.connectTimeoutSeconds = 3;
    settings.totalTimeoutSeconds = 5;
    settings.maxAnswerBytes = 64 * 1024;
    return settings;
}

HttpRemoteConfigService::HttpRemoteConfigService(std::string url,
                                                 engine::WebRequestSettings settings)
    : url_(std::move(url)), settings_(std::move(settings)) {}

// An empty callback is not queued but still starts the fetch. Registrations made while the request
// runs share it, so three early calls cause one GET and three callbacks.
void HttpRemoteConfigService::OnConfigurationUpdated(std::function<void()> onUpdated) {
    if (values_) {
        if (onUpdated) onUpdated();
        return;
    }
    if (onUpdated) pending_.push_back(std::move(onUpdated));
    if (!request_) request_ = engine::WebRequest::Get(url_, settings_);
}

std::string HttpRemoteConfigService::GetText(const std::string& key,
                                             const std::string& defaultValue) {
    // Before the fetch has ended every key yields its default, just as a key without a value does
    // afterwards.
    if (!values_) return defaultValue;
    auto it = values_->find(key);
    return it == values_->end() ? defaultValue : it->second;
}

void HttpRemoteConfigService::Poll() {
    if (values_ || !request_ || !request_->IsDone()) return;
    Finish();
}

// Runs once, since it always leaves values_ set and Poll then returns early. An empty values_
// after the switch is the sign of failure, whichever branch filled in the reason.
void HttpRemoteConfigService::Finish() {
    std::string failure;
    switch (request_->status()) {
        case engine::WebRequestStatus::Success:
            // A redirect is not followed, so it brings no configuration.
            if (request_->responseCode() < 200 || request_->responseCode() > 299) {
                failure = "the server answered " + std::to_string(request_->responseCode());
            } else if (auto parsed = ParseDocument(request_->text())) {
                // Only what the game accepts may become the copy it falls back to.
                if (const std::string refusal = Refusal(*parsed); !refusal.empty()) {
                    failure = refusal;
                } else {
                    values_ = std::move(parsed);
                    // The raw text is stored, not the parsed map, so it is read back through the
                    // same ParseDocument. It must be written before the request is released below.
                    KeepLastGood(request_->text());
                }
            } else {
                failure = "the answer is not a JSON object";
            }
            break;
        case engine::WebRequestStatus::HttpError:
            failure = "the server answered " + std::to_string(request_->responseCode());
            break;
        case engine::WebRequestStatus::NetworkError:
        case engine::WebRequestStatus::InProgress:
            failure = request_->error().empty() ? "no answer" : engine::LogSafe(request_->error());
            break;
    }
    request_.reset();
    if (!values_) {
        std::map<std::string, std::string> lastGood = LoadLastGood();
        engine::Log::Info("Remote config fetch failed: " + failure + "; " +
                          (lastGood.empty() ? "playing without remote values"
                                            : "using the last good configuration"));
        // Must be read before the move on the next line empties the map. A fresh answer of {}
        // leaves this flag false, so callers get their defaults, while a kept copy of {} counts as
        // nothing supplied.
        suppliedNothing_ = lastGood.empty();
        values_ = std::move(lastGood);
    }
    // A registration may register again; it is then called at once.
    std::vector<std::function<void()>> callbacks = std::move(pending_);
    // A moved-from vector has unspecified contents, so it is cleared explicitly.
    pending_.clear();
    for (auto& callback : callbacks) callback();
}

std::optional<std::map<std::string, std::string>> HttpRemoteConfigService::ParseDocument(
    const std::string& document) {
    // Unreadable counts as no object (a key twice included).
    engine::json::TextTree parsed;
    // Parse returns an error text, empty on success.
    if (!engine::json::Parse(document, parsed).empty() || !parsed.root().IsObject())
        return std::nullopt;
    std::map<std::string, std::string> values;
    // Members that are not text are skipped without failing the document: {"level_order": "3/1/2",
    // "x": 5} gives one entry.
    for (const auto& member : parsed.root().GetObject())
        if (member.value.IsString())
            values[std::string(engine::json::Text(member.name))] = engine::json::Text(member.value);
    return values;
}

std::string HttpRemoteConfigService::Refusal(const std::map<std::string, std::string>& values) {
    const auto order = values.find(RemoteConfigController::kLevelOrderKey);
    // A missing or empty order is accepted; only one past the bounds refuses the whole document,
    // other keys included.
    if (order == values.end() || order->second.empty()) return "";
    const std::string& text = order->second;
    const std::string what = std::string("the answer's ") + RemoteConfigController::kLevelOrderKey;
    if (!LevelManager::IsSaneLevelOrder(text))
        return what + " of " + std::to_string(text.size()) + " bytes is past the bounds (" +
               std::to_string(LevelManager::kMaxLevelOrderBytes) + " bytes, " +
               std::to_string(LevelManager::kMaxLevelOrderEntries) + " entries)";
    return "";
}

std::string HttpRemoteConfigService::LastGoodPath() const {
    return engine::PersistentDataFolder() + "/" + kLastGoodFileName;
}

void HttpRemoteConfigService::KeepLastGood(const std::string& document) const {
    // Replaced whole, so a crash never leaves half a document.
    try {
        engine::ReplaceFile(LastGoodPath(), document);
    } catch (const engine::FileError& e) {
        // A failed write costs only the later fallback; the values just fetched stay in use.
        engine::Log::Info(std::string("Remote config: ") + e.what());
    }
}

std::map<std::string, std::string> HttpRemoteConfigService::LoadLastGood() const {
    const std::string path = LastGoodPath();
    // Only a small regular file: a FIFO in its place would block the boot.
    const engine::FileRead file = engine::ReadSmallFile(path, std::size_t{1} << 20);
    // No file is the normal case until a first good answer, so it is not logged.
    if (file.status == engine::FileRead::Status::Missing) return {};
    if (!file.ok()) {
        engine::Log::Info("Remote config: " + file.error + "; ignoring it");
        return {};
    }
    auto parsed = ParseDocument(file.bytes);
    if (!parsed) {
        engine::Log::Info("Remote config: " + path + " is not a JSON object; ignoring it");
        return {};
    }
    // The kept copy passes the same check as a fresh answer, so an order in values_ is within the
    // bounds whichever source it came from.
    if (const std::string refusal = Refusal(*parsed); !refusal.empty()) {
        engine::Log::Info("Remote config: " + path + ": " + refusal + "; ignoring it");
        return {};
    }
    return *parsed;
}
