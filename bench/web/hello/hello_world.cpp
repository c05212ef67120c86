// The reference for the browser's first frame: C++'s hello world, compiled
// to WebAssembly with the game's flags (bench/web/figures.sh).
#include <iostream>

int main() {
    std::cout << "hello, world\n";
    return 0;
}
