#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <type_traits>

namespace engine {

/// A fixed-capacity queue between exactly one producer thread and exactly one
/// consumer thread, with no lock and no allocation after construction. The
/// producer's write index and the consumer's read index are each written by
/// one side only; a release store publishes a slot, the other side's acquire
/// load sees it. `Capacity` must be a power of two; one slot stays unused so
/// full and empty differ.
template <class T, std::size_t Capacity>
class CommandRing {
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "power of two");
    static_assert(std::is_trivially_copyable_v<T>, "slots are copied, never constructed");

  public:
    /// Producer side. False when the ring is full (the item is dropped).
    bool Push(const T& item) {
        const std::size_t w = write_.load(std::memory_order_relaxed);
        const std::size_t next = (w + 1) & (Capacity - 1);
        if (next == read_.load(std::memory_order_acquire)) return false;
        slots_[w] = item;
        write_.store(next, std::memory_order_release);
        return true;
    }

    /// Consumer side. False when nothing is waiting.
    bool Pop(T& item) {
        const std::size_t r = read_.load(std::memory_order_relaxed);
        if (r == write_.load(std::memory_order_acquire)) return false;
        item = slots_[r];
        read_.store((r + 1) & (Capacity - 1), std::memory_order_release);
        return true;
    }

  private:
    std::array<T, Capacity> slots_{};
    // Apart so the two threads do not share the line they write.
    alignas(64) std::atomic<std::size_t> write_{0};
    alignas(64) std::atomic<std::size_t> read_{0};
};

}  // namespace engine
