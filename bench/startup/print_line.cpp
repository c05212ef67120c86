// The reference for start-up: a C++ program that prints one line and ends.
#include <cstdio>

int main() {
    std::puts("ready");
    return 0;
}
