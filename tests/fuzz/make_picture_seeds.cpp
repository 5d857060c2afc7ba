// Writes the seed pictures of fuzz_picture_decode into a folder: every PNG layout, cut files,
// lying lengths, bad CRCs, chunks out of order, an inflating stream, broken JPEG segments.
#include <cstdio>
#include <fstream>
#include <string>

#include "support/hostile_pictures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_picture_seeds FOLDER\n");
        return 2;
    }
    int written = 0;
    for (const auto& [name, bytes] : kk::test::pictureSeeds()) {
        std::ofstream f(std::string(argv[1]) + "/" + name, std::ios::binary);
        f.write(bytes.data(), std::streamsize(bytes.size()));
        if (!f) {
            std::fprintf(stderr, "cannot write %s\n", name.c_str());
            return 1;
        }
        ++written;
    }
    std::printf("%d seed pictures\n", written);
    return 0;
}
