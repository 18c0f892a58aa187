#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/Command.h"
#include "engine/FileLogSink.h"
#include "engine/Log.h"
#include "engine/UserDataFolder.h"
#include "engine/store/OpenPreferenceStore.h"

#ifdef ORBALUNE_HAS_SDL
#include "app/WindowGame.h"
#include "engine/Runtime.h"
#include "engine/input/InputRouter.h"
#include "engine/render/ShowcaseScene.h"
#include "engine/scene/SceneManager.h"
#include "platform/sdl/SdlPlatform.h"
#endif

namespace orbalune::app {

int RunGame(CommandContext& context) {
    // The player's folder holds the preference store and the log; a folder that cannot be used
    // still lets the game start, with progress kept for this run only.
    const engine::UserDataFolder folder = engine::UserDataFolder::Resolve(context.profileDir);
    std::optional<engine::FileLogSink> fileLog;
    std::optional<engine::ScopedLogSink> fileLogScope;
    if (folder.ok()) {
        fileLog.emplace(folder.path / "orbalune.log");
        if (fileLog->IsOpen()) {
            fileLogScope.emplace(*fileLog);
        }
    }
    const engine::OpenedPreferenceStore prefs = engine::OpenPreferenceStore(folder.path);
    if (!prefs.status.clean()) {
        std::fprintf(stderr, "orbalune: progress store: %s\n",
                     prefs.status.problem.empty() ? prefs.status.movedAside.c_str()
                                                  : prefs.status.problem.c_str());
    }

#ifdef ORBALUNE_HAS_SDL
    std::string error;
    const auto platform = platform::SdlPlatform::Open(platform::SdlWindowOptions{}, error);
    if (!platform) {
        std::fprintf(stderr, "orbalune: %s\n", error.c_str());
        return kExitFailure;
    }
    engine::Runtime runtime;
    engine::SceneManager scenes;
    engine::InputRouter router(scenes);
    scenes.AttachTo(runtime);
    router.AttachTo(runtime);
    platform->Attach(&scenes, &router);
#ifdef ORBALUNE_ASSET_DIR
    platform->LoadAssets(ORBALUNE_ASSET_DIR);
#endif
    std::optional<WindowGame> game;
    if (context.options.level) {
        game.emplace(runtime, scenes, router, *prefs.store, context.dataDir,
                     *context.options.level);
        platform->AddRoot(&game->root());
    }
    // Without a level: a play screen to look at, until the windows are drawn.
    // ORBALUNE_SHOWCASE=busy gives the busiest one (200 falling bubbles, 400 labels) for timing
    // the renderer.
    engine::ShowcaseOptions shown;
    const char* busy = std::getenv("ORBALUNE_SHOWCASE");
    if (busy == nullptr || std::string_view(busy) != "busy") {
        shown.falling = 24;
        shown.labels = 12;
    }
    std::optional<engine::ShowcaseScene> showcase;
    if (!game) {
        showcase.emplace(scenes.persistentScene(), shown);
    }
    const engine::ScopedFrameCallback animate =
        runtime.RegisterScoped(engine::FramePhase::Update, [&](const engine::Time& time) {
            if (showcase) {
                showcase->Animate(time.time());
            }
            if (router.state().GetKeyDown(engine::Key::Back)) {
                platform->RequestQuit();
            }
        });
    platform::SdlRunOptions run;
    run.maxFrames = context.options.frames;
    run.capture = context.options.capture;
    run.reportFrameTimes = context.options.frames.has_value();
    return platform->Run(runtime, run);
#else
    std::fprintf(stderr, "orbalune: this build has no window (SDL2 was not found at build time)\n");
    return kExitFailure;
#endif
}

}  // namespace orbalune::app
