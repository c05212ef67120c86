// Compares two PNG pictures as a screenshot check does and prints the share
// of differing pixels: `quizduel-picture-diff EXPECTED ACTUAL [DIFF.png]`.
// Exit 0 when they were compared, 2 when one could not be read.
#include <cstdio>
#include <exception>
#include <string>

#include "app/picture/picture.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: quizduel-picture-diff EXPECTED.png ACTUAL.png [DIFF.png]\n");
        return 2;
    }
    picture::Picture pictures[2];
    for (int i = 0; i < 2; ++i) {
        std::string error;
        std::optional<picture::Picture> p = picture::LoadPng(argv[1 + i], error);
        if (!p) {
            std::fprintf(stderr, "%s\n",
                         error.empty() ? (std::string(argv[1 + i]) + ": no such file").c_str()
                                       : error.c_str());
            return 2;
        }
        pictures[i] = std::move(*p);
    }
    const picture::Difference d = picture::Compare(pictures[0], pictures[1]);
    std::printf("%s %% of pixels differ (%dx%d and %dx%d)\n", picture::Percent(d.share).c_str(),
                pictures[0].width, pictures[0].height, pictures[1].width, pictures[1].height);
    if (argc == 4 && !d.marked.empty()) {
        try {
            picture::SavePng(d.marked, argv[3]);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 2;
        }
    }
    return 0;
}
