#include "engine/scene/component_index.h"

#include <algorithm>
#include <cstddef>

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

std::size_t SlotOf(const Component& c) {
    const auto& components = c.object().components();
    std::size_t i = 0;
    while (i < components.size() && components[i].get() != &c) ++i;
    return i;
}

std::size_t DepthOf(const Object* o) {
    std::size_t depth = 0;
    for (; o->parent(); o = o->parent()) ++depth;
    return depth;
}

}  // namespace

bool ComponentIndex::WalkBefore(const Component& a, const Component& b) {
    const Object* oa = &a.object();
    const Object* ob = &b.object();
    if (oa == ob) return SlotOf(a) < SlotOf(b);
    // Climb to the same depth; meeting the other object there means it is an
    // ancestor, and an object's components come before its children's.
    std::size_t da = DepthOf(oa), db = DepthOf(ob);
    for (; da > db; --da) {
        oa = oa->parent();
        if (oa == ob) return false;
    }
    for (; db > da; --db) {
        ob = ob->parent();
        if (ob == oa) return true;
    }
    while (oa->parent() != ob->parent()) {
        oa = oa->parent();
        ob = ob->parent();
    }
    // Two siblings (or two roots): the one listed first is walked first.
    const auto& siblings = const_cast<Object*>(oa)->siblings();
    for (const auto& o : siblings) {
        if (o.get() == oa) return true;
        if (o.get() == ob) return false;
    }
    return false;
}

void ComponentIndex::Build(TypeKey key, List& list,
                           const std::vector<std::unique_ptr<Object>>& roots) {
    list.items.clear();
    for (const auto& root : roots) Collect(*root, key, list.probe, list.items);
}

void ComponentIndex::InsertBlock(List& list, const std::vector<Component*>& block) {
    if (block.empty()) return;
    auto& items = list.items;
    const Component& first = *block.front();
    // Most joins land last (a fresh object under the newest root or parent):
    // one comparison with the last item settles them. Otherwise the block
    // goes before the first item the walk meets after it; the block is
    // contiguous in the walk, so no item falls inside it.
    auto at = items.end();
    if (!items.empty() && WalkBefore(first, *items.back()))
        at = std::partition_point(items.begin(), items.end(),
                                  [&first](const Component* c) { return WalkBefore(*c, first); });
    items.insert(at, block.begin(), block.end());
}

void ComponentIndex::Added(const Component& c) {
    for (TypeKey key : asked_) {
        List& list = lists_[key];
        if (detail::TypeRelations::Of(key, c, list.probe) == detail::TypeRelations::kUnrelated)
            continue;
        block_.assign(1, const_cast<Component*>(&c));
        InsertBlock(list, block_);
    }
}

void ComponentIndex::Removed(const Component& c) {
    // Only what the table knows: this runs from destructors too, where a
    // probe would see a bare Component. A listed component's pair was met
    // when it was listed, so "unrelated" is certain; anything else is looked
    // for.
    for (TypeKey key : asked_) {
        if (detail::TypeRelations::Known(key, c.typeKey()) == detail::TypeRelations::kUnrelated)
            continue;
        auto& items = lists_[key].items;
        const auto it = std::find(items.begin(), items.end(), &c);
        if (it != items.end()) items.erase(it);
    }
}

void ComponentIndex::SubtreeLeft(const Object& top) {
    for (TypeKey key : asked_) {
        List& list = lists_[key];
        auto& items = list.items;
        if (items.empty()) continue;
        block_.clear();
        Collect(top, key, list.probe, block_);
        if (block_.empty()) continue;
        // The subtree's items are one run in walk order.
        const auto run = std::find(items.begin(), items.end(), block_.front());
        if (run == items.end()) continue;
        const auto size = static_cast<std::ptrdiff_t>(block_.size());
        if (items.end() - run >= size && std::equal(block_.begin(), block_.end(), run))
            items.erase(run, run + size);
        else
            std::erase_if(items, [this](const Component* c) {
                return std::find(block_.begin(), block_.end(), c) != block_.end();
            });
    }
}

void ComponentIndex::SubtreeJoined(const Object& top) {
    for (TypeKey key : asked_) {
        List& list = lists_[key];
        block_.clear();
        Collect(top, key, list.probe, block_);
        InsertBlock(list, block_);
    }
}

void ComponentIndex::Clear() {
    lists_.clear();
    asked_.clear();
}

}  // namespace engine
