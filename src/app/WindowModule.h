#pragma once

#include "app/Command.h"

namespace orbalune::app {

// The commands that open a window or render a picture live in a module of their own
// (orbalune_window.so beside the program), loaded only when one of them runs: the headless
// commands never map SDL and its libraries. The module's one entry point takes the command's
// name ("game", "editor", "screenshot") and its context.
inline constexpr const char* kWindowModuleFile = "orbalune_window.so";
inline constexpr const char* kWindowModuleEntry = "orbalune_window_command";
using WindowModuleEntry = int (*)(const char* command, CommandContext* context);

// Loads the module and runs the command there; exit 1 with a message when this build has no
// window or the module cannot be loaded.
int RunInWindowModule(const char* command, CommandContext& context);

// The module's side: the window commands themselves.
int WindowRunGame(CommandContext& context);
int WindowRunEditor(CommandContext& context);
int WindowRunScreenshot(CommandContext& context);
int WindowRunTextFit(CommandContext& context);

}  // namespace orbalune::app
