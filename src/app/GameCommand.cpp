#include <cstdio>
#include <string>

#include "app/Command.h"

#ifdef ORBALUNE_HAS_SDL
#include "engine/Runtime.h"
#include "platform/sdl/SdlPlatform.h"
#endif

namespace orbalune::app {

int RunGame(CommandContext& context) {
#ifdef ORBALUNE_HAS_SDL
    std::string error;
    const auto platform = platform::SdlPlatform::Open(platform::SdlWindowOptions{}, error);
    if (!platform) {
        std::fprintf(stderr, "orbalune: %s\n", error.c_str());
        return kExitFailure;
    }
    engine::Runtime runtime;
    platform::SdlRunOptions run;
    run.maxFrames = context.options.frames;
    run.capture = context.options.capture;
    return platform->Run(runtime, run);
#else
    std::fprintf(stderr, "orbalune: this build has no window (SDL2 was not found at build time)\n");
    return kExitFailure;
#endif
}

}  // namespace orbalune::app
