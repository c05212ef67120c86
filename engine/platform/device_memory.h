#pragma once
#include <functional>
#include <optional>

namespace engine {

/// The device's memory size in megabytes, as the game's quality tiers read
/// it. In order: the override (a command-line stand-in, so that every tier
/// can be tried), the front end's figure (the window installs SDL's), the
/// total memory the system reports (Linux: sysinfo), 0 when none is known.
/// Main thread only.
int DeviceMemoryMegabytes();

/// Stands in for the device's memory; nullopt removes the override.
void SetDeviceMemoryOverride(std::optional<int> megabytes);
/// The front end's figure; an empty function removes it.
void SetDeviceMemoryProvider(std::function<int()> provider);

/// The total memory the operating system reports, in megabytes (0 if unknown).
int SystemMemoryMegabytes();

}  // namespace engine
