#pragma once
#include <functional>
#include <string>

/// The remote-configuration side of the remote-config analytics service: the
/// two operations the game relies on. The service itself (how it fetches,
/// caches and signals) belongs to its backend. Main thread only.
class IRemoteConfigService {
  public:
    virtual ~IRemoteConfigService() = default;

    /// Registers `onUpdated`, called on the main thread once the service's
    /// remote configuration has been updated. Every registration is called,
    /// once; a backend that already has its configuration may call at once.
    virtual void OnConfigurationUpdated(std::function<void()> onUpdated) = 0;
    /// The text stored under `key`, or `defaultValue` when the key has no value.
    virtual std::string GetText(const std::string& key, const std::string& defaultValue) = 0;
    /// False when the configuration counts as updated but supplied nothing at
    /// all (a fetch that failed with no good copy to fall back to): then no
    /// key has a value, not even its default, and the game keeps what it had.
    virtual bool SuppliedValues() const { return true; }
    /// Called on every frame by the controller that uses the service: a
    /// backend that waits for an answer delivers it (and calls its
    /// registrations) here. Nothing to do for one that answers at once.
    virtual void Poll() {}
    /// Whether an answer is on its way that Poll will deliver: the boot
    /// waits on the clock only then. False for one that answers at once.
    virtual bool AwaitsAnswer() const { return false; }
};
