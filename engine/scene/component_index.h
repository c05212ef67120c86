#pragma once
#include <cstddef>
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
/// A list is made by one walk of the scene when its type is first asked for,
/// and from then on kept up to date in place by the scene: a component that
/// joins goes to its place in the lists of its types, one that leaves is
/// taken out, a subtree that moves (re-parent, sibling index, to another
/// scene) leaves and joins again as a block. Nothing is rebuilt per frame.
/// Activation and enabling do not change a list: queries filter on them as
/// they read, as the walk did.
class ComponentIndex {
  public:
    /// Every T of the scene whose roots are `roots`, in walk order, active or
    /// not. The reference stays valid, but its contents change as the scene
    /// does: a caller that runs outside code while reading it walks it by
    /// index.
    template <class T>
    const std::vector<Component*>& Of(const std::vector<std::unique_ptr<Object>>& roots) {
        const TypeKey key = TypeKeyOf<T>();
        if (lists_.size() <= key) lists_.resize(key + 1);
        List& list = lists_[key];
        if (!list.probe) {
            list.probe = &detail::ProbeFor<T>;
            asked_.push_back(key);
            Build(key, list, roots);
        }
        return list.items;
    }

    /// `c` was just added to an object of the scene (the object is in the
    /// scene's tree, the component fully made).
    void Added(const Component& c);
    /// `c` is leaving (also from its destructor: nothing of it is probed).
    void Removed(const Component& c);
    /// The subtree under `top` (itself included) leaves its place: its
    /// components leave every list. Call before it is taken out of the tree.
    void SubtreeLeft(const Object& top);
    /// The subtree under `top` has taken its (new) place in this scene's
    /// tree: its components join the lists, in walk order.
    void SubtreeJoined(const Object& top);
    /// Forgets every list (the scene is going away).
    void Clear();

  private:
    /// Whether the walk meets `a` before `b` (both in this scene's tree).
    static bool WalkBefore(const Component& a, const Component& b);
    struct List {
        std::vector<Component*> items;
        detail::TypeRelations::Probe probe = nullptr;
    };
    static void Build(TypeKey key, List& list, const std::vector<std::unique_ptr<Object>>& roots);
    /// Inserts `block` (in walk order, contiguous in the walk) at its place.
    void InsertBlock(List& list, const std::vector<Component*>& block);

    // By the key of the type asked for. A deque, so that asking for a new
    // type while another type's list is being read leaves that list in place.
    std::deque<List> lists_;
    std::vector<TypeKey> asked_;     // the keys that have a list
    std::vector<Component*> block_;  // scratch for joins and leaves, storage reused
};

}  // namespace engine
