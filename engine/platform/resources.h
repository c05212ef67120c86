#pragma once
#include <any>
#include <map>
#include <memory>
#include <string>

namespace engine {

/// Resources by path ("Levels/Level-3"), filled from content/ at start-up and
/// by tests. Each entry holds one value of one type; Load<T> of a path that
/// holds another type reads as missing.
namespace Resources {

std::map<std::string, std::any>& Registry();

template <class T>
void Add(const std::string& path, T value) {
    Registry()[path] = std::make_shared<T>(std::move(value));
}

/// The resource at `path`, or nullptr when there is none of type T. The
/// pointer stays valid until the entry is replaced or cleared.
template <class T>
const T* Load(const std::string& path) {
    auto& r = Registry();
    auto it = r.find(path);
    if (it == r.end()) return nullptr;
    auto* held = std::any_cast<std::shared_ptr<T>>(&it->second);
    return held ? held->get() : nullptr;
}

inline void Remove(const std::string& path) {
    Registry().erase(path);
}
inline void Clear() {
    Registry().clear();
}

}  // namespace Resources
}  // namespace engine
