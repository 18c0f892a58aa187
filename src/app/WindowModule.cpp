/*
 * Runs the drawing commands by loading a shared library at run time and handing its entry point
 * the command's name and context. The entry point's result is returned as the command's own, while
 * a failure before that call prints a reason and returns kExitFailure.
 */
#include "app/WindowModule.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace orbalune::app {

namespace {

std::filesystem::path ModulePath() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An executable at /opt/app/orbalune looks in /opt/app, whatever the working directory; if the
    // link cannot be read, the bare file name is left for dlopen to resolve.
    return ec ? std::filesystem::path(kWindowModuleFile) : exe.parent_path() / kWindowModuleFile;
}

}  // namespace

int RunInWindowModule(const char* command, CommandContext& context) {
    const std::string name = command;
    // Starts the error messages: "game" reports as "orbalune", "editor" as "orbalune editor".
    const std::string prefix = name == "game" ? "orbalune" : "orbalune " + name;
#ifdef ORBALUNE_WINDOW_MODULE
    const std::filesystem::path path = ModulePath();
    // Kept loaded to the end: SDL's threads and exit handlers may still run from it.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        // dlerror clears its message once read, so one call is kept for both the null test and the
        // print.
        const char* why = dlerror();
        std::fprintf(stderr, "%s: cannot load the window module %s: %s\n", prefix.c_str(),
                     path.c_str(), why != nullptr ? why : "unknown error");
        return kExitFailure;
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): an entry point by name
    const auto entry = reinterpret_cast<WindowModuleEntry>(dlsym(module, kWindowModuleEntry));
    if (entry == nullptr) {
        std::fprintf(stderr, "%s: %s has no entry point %s\n", prefix.c_str(), path.c_str(),
                     kWindowModuleEntry);
        return kExitFailure;
    }
    // dlsym matches the name alone, so the module's function must keep exactly the
    // WindowModuleEntry signature.
    return entry(command, &context);
#else
    (void)context;
    std::fprintf(stderr, "%s: this build has no window (SDL2 was not found at build time)\n",
                 prefix.c_str());
    return kExitFailure;
#endif
}

int RunGame(CommandContext& context) {
    return RunInWindowModule("game", context);
}

int RunEditor(CommandContext& context) {
    return RunInWindowModule("editor", context);
}

int RunScreenshot(CommandContext& context) {
    return RunInWindowModule("screenshot", context);
}

int RunTextFit(CommandContext& context) {
    return RunInWindowModule("textfit", context);
}

}  // namespace orbalune::app
