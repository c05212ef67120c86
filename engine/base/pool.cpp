#include "engine/base/pool.h"

#include <array>
#include <new>
#include <vector>

namespace engine::SmallObjectPool {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = kMaxPooledSize / kGranule;
constexpr std::size_t kChunkBytes = 32 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* cursor = nullptr;  // bump pointer into the newest chunk
    char* end = nullptr;
};

struct Pools {
    std::array<SizeClass, kClasses> classes;
    std::vector<void*> chunks;
};

// Never destroyed: a component freed during static destruction must still
// find its pool. The chunks stay reachable, so leak checkers stay quiet.
Pools& Instance() {
    static Pools* pools = new Pools;
    return *pools;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kBypass = true;  // let the sanitizer see every block
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kBypass = true;
#else
constexpr bool kBypass = false;
#endif
#else
constexpr bool kBypass = false;
#endif

std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule - 1;
}

}  // namespace

void* Allocate(std::size_t size) {
    if (size == 0) size = 1;
    if (kBypass || size > kMaxPooledSize) return ::operator new(size);
    Pools& pools = Instance();
    SizeClass& c = pools.classes[ClassOf(size)];
    if (c.free) {
        FreeBlock* b = c.free;
        c.free = b->next;
        return b;
    }
    const std::size_t block = (ClassOf(size) + 1) * kGranule;
    if (c.cursor == nullptr || c.cursor + block > c.end) {
        char* chunk = static_cast<char*>(::operator new(kChunkBytes));
        pools.chunks.push_back(chunk);
        c.cursor = chunk;
        c.end = chunk + kChunkBytes;
    }
    void* p = c.cursor;
    c.cursor += block;
    return p;
}

void Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size == 0) size = 1;
    if (kBypass || size > kMaxPooledSize) {
        ::operator delete(p);
        return;
    }
    SizeClass& c = Instance().classes[ClassOf(size)];
    auto* b = static_cast<FreeBlock*>(p);
    b->next = c.free;
    c.free = b;
}

}  // namespace engine::SmallObjectPool
