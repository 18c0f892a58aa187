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
#include "engine/scene/Canvas.h"
#include "engine/scene/SceneManager.h"
#include "game/GameScene.h"
#include "platform/sdl/SdlDevice.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlRenderer.h"
#include "ui/TitleScene.h"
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
    const platform::SdlDevice device(platform.get());
    std::optional<WindowGame> game;
    auto loadGame = [&](int level) {
        game.emplace(runtime, scenes, router, *prefs.store, context.dataDir, level, &device);
        // The language's own faces come first; the start-up has already picked one.
        LanguageManager& language = *game->scene().languageManager;
        platform::SdlText& text = platform->Renderer().Text();
        text.SetLanguage(language.languageNumber);
        language.onLanguageSet.AddListener([&text](int num) { text.SetLanguage(num); });
        platform->AddRoot(&game->root());
        UIManager& ui = game->scene().uiManager;
        ui.audio = &platform->Audio();
        // The stored sound switch reaches the players now that there are players.
        ui.OptionSet();
        ui.quitApplication = [&platform] { platform->RequestQuit(); };
    };
    // ORBALUNE_SHOWCASE shows a play screen to look at instead of the game; "busy" gives the
    // busiest one (200 falling bubbles, 400 labels) for timing the renderer.
    const char* showcaseKind = std::getenv("ORBALUNE_SHOWCASE");
    engine::ShowcaseOptions shown;
    if (showcaseKind != nullptr && std::string_view(showcaseKind) != "busy") {
        shown.falling = 24;
        shown.labels = 12;
    }
    std::optional<engine::ShowcaseScene> showcase;
    if (context.options.level || context.options.levelFile) {
        loadGame(context.options.level.value_or(1));
        if (context.options.levelFile) {
            game->scene().gameManager.levelFileOverride = *context.options.levelFile;
        }
    } else if (showcaseKind != nullptr) {
        showcase.emplace(scenes.persistentScene(), shown);
    } else {
        // The game opens at the title: the splash, then the title panel over the board build,
        // then the main screen.
        engine::Node* title =
            &scenes.persistentScene().AddRoot(std::string(TitleScene::kSceneName));
        title->AddComponent<engine::Canvas>().sortingOrder = 100;
        engine::Node& holder = title->AddChild("Title");
        holder.rect.emplace();
        holder.rect->Stretch();
        auto& titleScene = holder.AddComponent<TitleScene>();
        titleScene.runtime = &runtime;
        titleScene.loadGameScene = [&] { loadGame(0); };
        titleScene.loadingProgress = [&] {
            return game ? game->scene().cellMaker.loadingSliderValue : 0.0f;
        };
        titleScene.loadingDone = [&] { return game && game->scene().Started(); };
        titleScene.Build(title->GetComponent<engine::Canvas>()->canvasSize());
        titleScene.Begin();
    }
    const engine::ScopedFrameCallback animate =
        runtime.RegisterScoped(engine::FramePhase::Update, [&](const engine::Time& time) {
            if (showcase) {
                showcase->Animate(time.time());
            }
            // In the game the back key is the screens' own (the quit window asks first).
            if (!game && router.state().GetKeyDown(engine::Key::Back)) {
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
