#include "app/game/window_handoff.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace app {

void HandOverToWindow(char** argv) {
#ifdef QUIZDUEL_WINDOW_PROGRAM
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        std::fprintf(stderr, "Cannot find the window program: %s\n", error.message().c_str());
        return;
    }
    const std::string program = (self.parent_path() / QUIZDUEL_WINDOW_PROGRAM).string();
    argv[0] = const_cast<char*>(program.c_str());
    ::execv(program.c_str(), argv);
    std::fprintf(stderr, "Cannot start %s: %s\n", program.c_str(), std::strerror(errno));
#else
    (void)argv;
    std::fprintf(stderr, "This build has no window front end.\n");
#endif
}

}  // namespace app
