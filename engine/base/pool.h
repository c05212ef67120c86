#pragma once
#include <cstddef>

namespace engine {

/// Size-class pools for the small, long-lived things the frame walks every
/// frame (components, coroutine frames). Keeping them packed together makes
/// the frame loop walk memory in order instead of hopping around the heap.
/// Blocks are recycled, never returned to the system. Main thread only.
namespace SmallObjectPool {

inline constexpr std::size_t kMaxPooledSize = 512;

void* Allocate(std::size_t size);
void Free(void* p, std::size_t size) noexcept;

}  // namespace SmallObjectPool
}  // namespace engine
