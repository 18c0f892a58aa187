// orbalune editor [--data DIR] [--level N]: the level editor in a window. The data folder's
// LevelData is edited in place; Test plays the level in the game and Escape comes back.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/Command.h"
#include "app/WindowModule.h"
#include "app/ScreenshotScene.h"
#include "engine/FileLogSink.h"
#include "engine/Log.h"
#include "engine/UserDataFolder.h"
#include "engine/store/OpenPreferenceStore.h"

#ifdef ORBALUNE_HAS_SDL
#include "app/WindowEditor.h"
#include "app/WindowHost.h"
#include "level/CSVReader.h"
#include "platform/sdl/SdlDevice.h"
#endif

namespace orbalune::app {

namespace {

constexpr const char* kUsage =
    "usage: orbalune editor [--data DIR] [--level N]\n"
    "Opens the level editor on DIR/LevelData (edited in place), first on level N (1).\n";

}  // namespace

// Settles the level, then the data folder, then the log and preferences, and only then opens a
// window, so a bad command line fails before anything is created. A level given in the command's
// own arguments replaces the one from the global options, and level 1 is used when neither is
// given.
int WindowRunEditor(CommandContext& context) {
    int level = context.options.level.value_or(1);
    for (std::size_t i = 0; i < context.args.size(); ++i) {
        const std::string& arg = context.args[i];
        // A trailing "--level" with no value fails the second half of this test and ends in the
        // last branch, reported as unexpected with the usage exit code.
        if (arg == "--level" && i + 1 < context.args.size()) {
            const std::optional<int> parsed = ParseLevelNumber(context.args[++i]);
            if (!parsed) {
                std::fprintf(stderr, "orbalune editor: --level wants a level number\n%s", kUsage);
                return kExitUsage;
            }
            level = *parsed;
        } else if (arg == "--help" || arg == "-h") {
            std::printf("%s", kUsage);
            return kExitOk;
        } else {
            std::fprintf(stderr, "orbalune editor: unexpected '%s'\n%s", arg.c_str(), kUsage);
            return kExitUsage;
        }
    }
    if (context.dataDir.empty()) {
        std::fprintf(stderr, "orbalune editor: no data folder (use --data DIR)\n%s", kUsage);
        return kExitUsage;
    }
    std::error_code ec;
    // The error_code overload does not throw: a missing or unreadable path just gives false and
    // the message below.
    if (!std::filesystem::is_directory(context.dataDir / "LevelData", ec)) {
        std::fprintf(stderr, "orbalune editor: %s has no LevelData folder\n",
                     context.dataDir.string().c_str());
        return kExitFailure;
    }

    // The player's folder: the log, and the store the chosen language is read from.
    const engine::UserDataFolder folder = engine::UserDataFolder::Resolve(context.profileDir);
    // The sink is declared before its scope, so the scope is destroyed first and the log never
    // points at a closed file. When the folder or the file cannot be opened, both stay empty and
    // the editor still runs.
    std::optional<engine::FileLogSink> fileLog;
    std::optional<engine::ScopedLogSink> fileLogScope;
    if (folder.ok()) {
        fileLog.emplace(folder.path / "orbalune-editor.log");
        if (fileLog->IsOpen()) {
            fileLogScope.emplace(*fileLog);
        }
    }
    const engine::OpenedPreferenceStore prefs = engine::OpenPreferenceStore(folder.path);

#ifdef ORBALUNE_HAS_SDL
    WindowSetup setup;
    setup.window.title = "Orbalune Editor";
    setup.window.width = 1600;
    setup.window.height = 900;
    std::string error;
    // The editor lays itself out over the whole window; below this its texts get too small.
    setup.window.minWidth = 800;
    setup.window.minHeight = 450;
    setup.shape = engine::ScreenShape::Any();
    const std::unique_ptr<WindowHost> host = WindowHost::Open(setup, error);
    if (!host) {
        std::fprintf(stderr, "orbalune editor: %s\n", error.c_str());
        return kExitFailure;
    }
    const platform::SdlDevice device(&host->platform());
    WindowEditorSetup editorSetup;
    // The setup holds plain pointers to the store and the device. Both are locals declared outside
    // the editor's block, so they outlive it; keep that order when moving code.
    editorSetup.store = prefs.store.get();
    editorSetup.dataDir = context.dataDir;
    editorSetup.device = &device;
    editorSetup.level = level;
    editorSetup.sound = true;
    // The exit code lives outside the block so that it survives the editor's destruction.
    int code = kExitOk;
    {
        // The inner block destroys the editor while the host, device and store still exist, and
        // before the flag below is reset.
        const WindowEditor editor(*host, editorSetup);
        platform::SdlRunOptions run;
        run.maxFrames = context.options.frames;
        run.capture = context.options.capture;
        code = host->Run(run);
    }
    // This flag is static and outlasts the editor, so it is put back by hand for any level reading
    // later in the same process.
    CSVReader::isLevelEditor = false;
    return code;
#else
    std::fprintf(stderr, "orbalune editor: this build has no window (SDL2 was not found)\n");
    return kExitFailure;
#endif
}

}  // namespace orbalune::app
