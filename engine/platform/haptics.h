#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {

/// Haptic patterns a device can play.
enum class HapticType : std::uint8_t {
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    Selection,
};

/// The pattern's name ("Success", "SoftImpact", ...), for logs and tests.
std::string_view HapticTypeName(HapticType type);

/// Where haptic requests go: the device's haptics on a phone, nothing on a
/// desktop, a recorder in tests.
class HapticBackend {
  public:
    virtual ~HapticBackend() = default;
    /// Plays a pattern; devices without it stay still (no fallback to a
    /// vibration).
    virtual void Play(HapticType type) = 0;
    /// A plain vibration of the device's default length.
    virtual void Vibrate() = 0;
};

/// The program's current haptic backend. Main thread only.
class Haptics {
  public:
    static void Play(HapticType type);
    static void Vibrate();

    /// Told of every request, whatever the backend (a scenario run checks
    /// the haptics this way): `vibrate` for a plain vibration, otherwise the
    /// pattern `type`. Empty: nobody is told.
    using Listener = std::function<void(bool vibrate, HapticType type)>;
    static void SetListener(Listener listener);

    /// The current backend; a silent one unless another is installed.
    static HapticBackend& backend();
    /// Installs `backend` (not owned; it must outlive its installation) or,
    /// with nullptr, the silent one. Returns the one it replaces, so scopes
    /// can put it back.
    static HapticBackend* SetBackend(HapticBackend* backend);
};

}  // namespace engine
