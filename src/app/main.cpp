#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--version") {
            std::printf("orbalune %s\n", ORBALUNE_VERSION);
            return 0;
        }
    }
    std::printf("orbalune %s\n", ORBALUNE_VERSION);
    return 0;
}
