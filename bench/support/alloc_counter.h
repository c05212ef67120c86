#pragma once
#include <cstdint>

// Counts every call of the replaced global operator new in a benchmark program.
namespace bench {
std::uint64_t AllocationCount();
}
