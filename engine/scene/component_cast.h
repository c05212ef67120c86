#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type_key.h"

namespace engine {

namespace detail {

/// How a concrete component type relates to a queried type: the offset from
/// the component to its `Queried` part, or kUnrelated. Worked out once per
/// pair of types in the process, with the language's cast on the first
/// instance met, then read from a table: a per-frame query never asks an
/// instance what it is.
class TypeRelations {
  public:
    static constexpr std::ptrdiff_t kUnrelated = PTRDIFF_MIN;
    using Probe = void* (*)(Component*);

    static std::ptrdiff_t Of(TypeKey queried, const Component& c, Probe probe) {
        const TypeKey concrete = c.typeKey();
        if (queried < rows_.size() && concrete != 0) {
            const std::vector<std::ptrdiff_t>& row = rows_[queried];
            if (concrete < row.size() && row[concrete] != kUnknown) return row[concrete];
        }
        return Learn(queried, const_cast<Component&>(c), probe);
    }
    /// What the table already knows of the pair, without probing: kUnknown
    /// when the pair has not been met. Safe on a component being destroyed,
    /// whose type a probe could no longer tell.
    static std::ptrdiff_t Known(TypeKey queried, TypeKey concrete) {
        if (queried >= rows_.size() || concrete == 0) return kUnknown;
        const std::vector<std::ptrdiff_t>& row = rows_[queried];
        return concrete < row.size() ? row[concrete] : kUnknown;
    }
    static constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN + 1;

  private:
    static std::ptrdiff_t Learn(TypeKey queried, Component& c, Probe probe);
    static inline std::vector<std::vector<std::ptrdiff_t>> rows_;  // [queried][concrete]
};

template <class T>
void* ProbeFor(Component* c) {
    return dynamic_cast<T*>(c);
}

}  // namespace detail

/// Whether `c` is a `T` (a component type or an interface a component
/// implements), without asking the instance: one table read once the pair of
/// types has been met.
template <class T>
bool IsA(const Component& c) {
    if constexpr (std::is_same_v<T, Component>) {
        return true;
    } else {
        return detail::TypeRelations::Of(TypeKeyOf<T>(), c, &detail::ProbeFor<T>) !=
               detail::TypeRelations::kUnrelated;
    }
}

/// `c` seen as a `T`, or nullptr when it is not one. Costs what IsA costs.
template <class T>
T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        const std::ptrdiff_t offset =
            detail::TypeRelations::Of(TypeKeyOf<T>(), *c, &detail::ProbeFor<T>);
        if (offset == detail::TypeRelations::kUnrelated) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(c);
        } else {
            // An interface beside Component: its place in the object is the
            // same for every instance of one concrete type.
            return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
        }
    }
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace engine
