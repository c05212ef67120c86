// The reference for start-up: C++'s hello world, built and linked with the
// game's own flags (see CMakeLists.txt here).
#include <iostream>

int main() {
    std::cout << "hello, world\n";
    return 0;
}
