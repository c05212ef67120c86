#pragma once
#include <cstdint>

/// Which camera rig the game scene uses, as the camera settings see it. The
/// values are those of the camera manager's camera types (free camera 0,
/// target camera 1), so a camera manager can answer for itself.
enum class SettingsCameraType : std::uint8_t { FREE_CAMERA = 0, TARGET_CAMERA = 1 };

/// What the camera settings read before every operation: the rig in use. The
/// camera manager is expected to publish itself here (or an adapter that
/// reads its CameraType); without one the settings act on the free camera,
/// the camera manager's default. Not owned; the publisher clears it when it
/// goes away. Main thread only.
class ICameraTypeSource {
  public:
    virtual ~ICameraTypeSource() = default;
    virtual SettingsCameraType CameraType() const = 0;

    /// The source in use, or nullptr.
    static inline const ICameraTypeSource* Instance = nullptr;

    /// The rig in use: the source's answer, FREE_CAMERA without a source.
    static SettingsCameraType Current() {
        return Instance ? Instance->CameraType() : SettingsCameraType::FREE_CAMERA;
    }
};
