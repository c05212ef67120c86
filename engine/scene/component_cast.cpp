#include "engine/scene/component_cast.h"

namespace engine {
namespace detail {

TypeKey NextTypeKey() {
    static TypeKey next = 0;
    return ++next;
}

std::ptrdiff_t TypeRelations::Learn(TypeKey queried, Component& c, Probe probe) {
    void* part = probe(&c);
    const std::ptrdiff_t relation =
        part ? reinterpret_cast<char*>(part) - reinterpret_cast<char*>(&c) : kUnrelated;
    // A component made outside AddComponent has no type key: nothing to
    // remember it by, so it is probed every time.
    const TypeKey concrete = c.typeKey();
    if (concrete == 0) return relation;
    if (rows_.size() <= queried) rows_.resize(queried + 1);
    std::vector<std::ptrdiff_t>& row = rows_[queried];
    if (row.size() <= concrete) row.resize(concrete + 1, kUnknown);
    row[concrete] = relation;
    return relation;
}

}  // namespace detail
}  // namespace engine
