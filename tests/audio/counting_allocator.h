#pragma once
#include <cstdint>

// This test program replaces the global operator new with one that counts its
// calls, so a test can show a piece of code allocates nothing.
namespace testing_support {
std::uint64_t AllocationCount();
}
