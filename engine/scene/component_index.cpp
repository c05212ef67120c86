#include "engine/scene/component_index.h"

#include "engine/scene/object.h"

namespace engine {
namespace {

void Collect(const Object& o, TypeKey key, detail::TypeRelations::Probe probe,
             std::vector<Component*>& out) {
    for (const auto& c : o.components())
        if (detail::TypeRelations::Of(key, *c, probe) != detail::TypeRelations::kUnrelated)
            out.push_back(c.get());
    for (const auto& child : o.children()) Collect(*child, key, probe, out);
}

}  // namespace

void ComponentIndex::NoteChanged(const Component& c) {
    // Only what the table knows: this runs from destructors too, where a
    // probe would see a bare Component. A pair not met yet marks the list
    // stale, and its rebuild meets it on a live instance.
    for (TypeKey key : asked_) {
        List& list = lists_[key];
        if (list.fresh &&
            detail::TypeRelations::Known(key, c.typeKey()) != detail::TypeRelations::kUnrelated)
            list.fresh = false;
    }
}

void ComponentIndex::Rebuild(TypeKey key, List& list,
                             const std::vector<std::unique_ptr<Object>>& roots) {
    list.items.clear();
    for (const auto& root : roots) Collect(*root, key, list.probe, list.items);
    list.fresh = true;
    list.epoch = orderEpoch_;
}

}  // namespace engine
