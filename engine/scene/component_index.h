#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/scene/component_cast.h"
#include "engine/scene/type_key.h"

namespace engine {

class Object;

/// The components of one scene by type, so that a query for one type
/// touches only the instances of that type. For each type asked for, the
/// list holds its instances in walk order: roots in order, an object before
/// its children, children in sibling order, an object's components in the
/// order they were added. That is the order a depth-first walk finds them
/// in, so a query answers what the walk answered.
///
/// A list is kept up to date by the scene: adding or removing a component
/// marks the lists of its types, and a change of order anywhere (re-parent,
/// sibling index, an object leaving a list) marks them all; a marked list is
/// rebuilt when next asked for. Activation and enabling do not change a list:
/// queries filter on them as they read, as the walk did.
class ComponentIndex {
  public:
    /// Every T of the scene whose roots are `roots`, in walk order, active or
    /// not. The reference is valid until the scene next changes: a caller
    /// that runs outside code while reading it walks it by index.
    template <class T>
    const std::vector<Component*>& Of(const std::vector<std::unique_ptr<Object>>& roots) {
        const TypeKey key = TypeKeyOf<T>();
        if (lists_.size() <= key) lists_.resize(key + 1);
        List& list = lists_[key];
        if (!list.probe) {
            list.probe = &detail::ProbeFor<T>;
            asked_.push_back(key);
        }
        if (!list.fresh || list.epoch != orderEpoch_) Rebuild(key, list, roots);
        return list.items;
    }

    /// A component joined or left the scene (also from its destructor): the
    /// lists of its types go stale.
    void NoteChanged(const Component& c);
    /// The order of objects changed somewhere (in any scene): every list of
    /// every scene goes stale.
    static void NoteReordered() { ++orderEpoch_; }

  private:
    struct List {
        std::vector<Component*> items;
        detail::TypeRelations::Probe probe = nullptr;
        std::uint64_t epoch = 0;
        bool fresh = false;
    };
    static void Rebuild(TypeKey key, List& list, const std::vector<std::unique_ptr<Object>>& roots);

    // By the key of the type asked for. A deque, so that asking for a new
    // type while another type's list is being read leaves that list in place.
    std::deque<List> lists_;
    std::vector<TypeKey> asked_;  // the keys that have a list
    static inline std::uint64_t orderEpoch_ = 1;
};

}  // namespace engine
