#include "engine/platform/device_memory.h"

#if defined(__linux__)
#include <sys/sysinfo.h>
#endif

namespace engine {
namespace {
std::optional<int> memoryOverride;
std::function<int()> memoryProvider;
}  // namespace

int SystemMemoryMegabytes() {
#if defined(__linux__)
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 0;
    const unsigned long long bytes = static_cast<unsigned long long>(info.totalram) *
                                     static_cast<unsigned long long>(info.mem_unit);
    return static_cast<int>(bytes / (1024ull * 1024ull));
#else
    return 0;
#endif
}

int DeviceMemoryMegabytes() {
    if (memoryOverride) return *memoryOverride;
    if (memoryProvider) return memoryProvider();
    return SystemMemoryMegabytes();
}

void SetDeviceMemoryOverride(std::optional<int> megabytes) {
    memoryOverride = megabytes;
}

void SetDeviceMemoryProvider(std::function<int()> provider) {
    memoryProvider = std::move(provider);
}

}  // namespace engine
