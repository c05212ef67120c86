#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

/// An ordered list of listeners called synchronously by Raise.
///
/// - Wired listeners (set up by the scene assembly) run first, then the ones
///   added by code, each group in the order added.
/// - Raise calls the list as it stood when the raise began: listeners added
///   or removed meanwhile take effect from the next raise. The snapshot is
///   shared, not copied, unless the list changes during the raise.
/// - A (target, method) pair added twice runs twice; Remove takes out its
///   last occurrence.
/// - Listeners may raise this or other events re-entrantly.
template <class... Args>
class Event {
  public:
    using Function = std::function<void(Args...)>;

    /// Adds a code listener bound to a member function of `target`.
    template <class T>
    void Add(T* target, void (T::*method)(Args...)) {
        Insert(false, MakeKey(target, method), Bind(target, method));
    }
    template <class T>
    void Remove(T* target, void (T::*method)(Args...)) {
        Erase(MakeKey(target, method));
    }
    /// Adds a code listener that can only be removed by the returned id.
    std::uint64_t Add(Function fn) {
        const std::uint64_t id = ++nextId_;
        Insert(false, Key{nullptr, {}, id}, std::move(fn));
        return id;
    }
    void Remove(std::uint64_t id) { Erase(Key{nullptr, {}, id}); }

    /// A listener wired by the scene assembly: runs before every code listener.
    template <class T>
    void AddWired(T* target, void (T::*method)(Args...)) {
        Insert(true, MakeKey(target, method), Bind(target, method));
    }
    void AddWired(Function fn) { Insert(true, Key{nullptr, {}, ++nextId_}, std::move(fn)); }

    void Raise(Args... args) const {
        if (!list_) return;
        std::shared_ptr<const List> snapshot = list_;  // keeps the list alive and unchanged
        for (const auto& l : snapshot->items) l.fn(args...);
    }

    std::size_t Count() const { return list_ ? list_->items.size() : 0; }
    void Clear() { list_.reset(); }

  private:
    struct Key {
        const void* target;
        unsigned char method[2 * sizeof(void*)];
        std::uint64_t id;
        bool operator==(const Key& o) const {
            return target == o.target && id == o.id &&
                   std::memcmp(method, o.method, sizeof(method)) == 0;
        }
    };
    struct Listener {
        Key key;
        bool wired;
        Function fn;
    };
    struct List {
        std::vector<Listener> items;
    };

    template <class T>
    static Function Bind(T* target, void (T::*method)(Args...)) {
        return [target, method](Args... a) { (target->*method)(std::forward<Args>(a)...); };
    }

    template <class T, class M>
    static Key MakeKey(T* target, M method) {
        static_assert(sizeof(M) <= sizeof(Key::method));
        Key k{target, {}, 0};
        std::memcpy(k.method, &method, sizeof(M));
        return k;
    }

    // Copy on write: a raise in progress holds the old list.
    List& Writable() {
        if (!list_)
            list_ = std::make_shared<List>();
        else if (list_.use_count() > 1)
            list_ = std::make_shared<List>(*list_);
        return *list_;
    }

    void Insert(bool wired, Key key, Function fn) {
        auto& items = Writable().items;
        auto at = items.end();
        if (wired)
            at = std::find_if(items.begin(), items.end(),
                              [](const Listener& l) { return !l.wired; });
        items.insert(at, Listener{key, wired, std::move(fn)});
    }

    void Erase(const Key& key) {
        if (!list_) return;
        const auto& items = list_->items;
        auto it = std::find_if(items.rbegin(), items.rend(),
                               [&](const Listener& l) { return l.key == key; });
        if (it == items.rend()) return;
        const auto index = static_cast<std::ptrdiff_t>(std::distance(items.begin(), it.base()) - 1);
        auto& writable = Writable().items;
        writable.erase(writable.begin() + index);
    }

    std::shared_ptr<List> list_;
    std::uint64_t nextId_ = 0;
};

}  // namespace engine
