/*
 * Holds the process-wide resource map, built on first use.
 */
#include "engine/platform/resources.h"

namespace engine::Resources {

std::map<std::string, std::any>& Registry() {
    static std::map<std::string, std::any> registry;
    return registry;
}

}  // namespace engine::Resources
