#pragma once
#include <cstdint>

namespace engine {

/// A small number naming a C++ type for scene queries, handed out on first
/// use (1, 2, 3, ...; 0 means "no type"). Not stable across runs: never store
/// one. Main thread only.
using TypeKey = std::uint32_t;

namespace detail {
TypeKey NextTypeKey();
}  // namespace detail

/// The key of `T`, the same for every call in this process.
template <class T>
TypeKey TypeKeyOf() {
    static const TypeKey key = detail::NextTypeKey();
    return key;
}

}  // namespace engine
