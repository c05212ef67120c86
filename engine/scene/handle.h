#pragma once
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

/// Base of everything that can be referred to by a Ref: objects and
/// components. Each instance owns one slot of a process-wide table; when the
/// instance is deleted its slot's generation moves on, so every Ref taken
/// before reads as none from then on. Not copyable: a copy would be a
/// different thing.
class Trackable {
  public:
    Trackable();
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable();

    std::uint32_t HandleIndex() const { return index_; }
    std::uint32_t HandleGeneration() const { return generation_; }

    /// The live instance in a slot, or nullptr when the generation is stale.
    static Trackable* Resolve(std::uint32_t index, std::uint32_t generation);

    struct Slot {
        Trackable* target = nullptr;
        std::uint32_t generation = 1;  // generation 0 is reserved for "no target"
        std::uint32_t nextFree = 0;
    };

  private:
    // The process-wide slot table; constant-initialised, so usable from any
    // static initialiser. Main thread only.
    static inline std::vector<Slot> slots_;
    static inline std::uint32_t freeHead_ = UINT32_MAX;

    std::uint32_t index_;
    std::uint32_t generation_;
};

/// A non-owning reference to an object or component that reads as none once
/// the target has been destroyed. Cheap to copy (two integers); resolving it
/// is one table lookup.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            const Trackable* t = target;
            index_ = t->HandleIndex();
            generation_ = t->HandleGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    /// The target, or nullptr when it was never set or is gone.
    T* Get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(Trackable::Resolve(index_, generation_));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    /// The same reference seen as a more derived type, or none.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

  private:
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

inline Trackable* Trackable::Resolve(std::uint32_t index, std::uint32_t generation) {
    if (index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    return s.generation == generation ? s.target : nullptr;
}

}  // namespace engine
