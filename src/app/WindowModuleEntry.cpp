#include <string_view>

#include "app/WindowModule.h"

// The window module's entry point, found by name when the program loads the module.
extern "C" int orbalune_window_command(const char* command,
                                       orbalune::app::CommandContext* context) {
    using namespace orbalune::app;
    const std::string_view name = command != nullptr ? command : "";
    if (context == nullptr) {
        return kExitFailure;
    }
    if (name == "game") {
        return WindowRunGame(*context);
    }
    if (name == "editor") {
        return WindowRunEditor(*context);
    }
    if (name == "screenshot") {
        return WindowRunScreenshot(*context);
    }
    if (name == "textfit") {
        return WindowRunTextFit(*context);
    }
    return kExitFailure;
}
