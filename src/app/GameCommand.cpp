#include <cstdio>

#include "app/Command.h"

namespace orbalune::app {

int RunGame(CommandContext& context) {
    std::fprintf(stderr, "orbalune: this build has no window yet\n");
    return kExitFailure;
}

}  // namespace orbalune::app
