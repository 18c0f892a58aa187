#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/Command.h"
#include "app/GameClock.h"
#include "app/LevelChoice.h"
#include "app/WindowModule.h"
#include "engine/FileLogSink.h"
#include "engine/Log.h"
#include "engine/UserDataFolder.h"
#include "engine/store/EventJournal.h"
#include "engine/store/OpenPreferenceStore.h"

#ifdef ORBALUNE_HAS_SDL
#include "app/StartupTimes.h"
#include "app/WindowGame.h"
#include "app/WindowHost.h"
#include "engine/input/InputRouter.h"
#include "engine/render/ShowcaseScene.h"
#include "game/GameScene.h"
#include "platform/sdl/SdlDevice.h"
#include "ui/TitleScene.h"
#endif

namespace orbalune::app {

namespace {

int PlayGame(CommandContext& context);

}  // namespace

int WindowRunGame(CommandContext& context) {
    // What cannot be played is said before a window opens.
    const LevelChoice choice{context.dataDir, context.options.level, context.options.levelFile};
    if (const std::string problem = choice.Problem(); !problem.empty()) {
        std::fprintf(stderr, "orbalune: %s\n", problem.c_str());
        return kExitUsage;
    }
    const std::string subject =
        context.options.levelFile ? context.options.levelFile->string() : std::string("the game");
    return RunGuarded("", subject, [&] { return PlayGame(context); });
}

namespace {

int PlayGame(CommandContext& context) {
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
    // The analytics events of this desktop build, beside the progress.
    std::optional<engine::EventJournal> journal;
    if (folder.ok()) {
        journal.emplace(folder.path / engine::EventJournal::kFileName);
    }
    if (!prefs.status.clean()) {
        std::fprintf(stderr, "orbalune: progress store: %s\n",
                     prefs.status.problem.empty() ? prefs.status.movedAside.c_str()
                                                  : prefs.status.problem.c_str());
    }

#ifdef ORBALUNE_HAS_SDL
    // Counted from the process's start; only reported when asked for.
    StartupTimes startup;
    std::string error;
    GameClock clock;
    const std::unique_ptr<WindowHost> host = WindowHost::Open(WindowSetup{}, error);
    if (!host) {
        std::fprintf(stderr, "orbalune: %s\n", error.c_str());
        return kExitFailure;
    }
    clock.Apply(host->runtime(), context.options);
    platform::SdlDevice device(&host->platform());
    device.regionOverride = context.options.region.value_or("");
    WindowGameSetup setup;
    setup.store = prefs.store.get();
    setup.dataDir = context.dataDir;
    setup.device = &device;
    setup.eventJournal = journal ? &*journal : nullptr;
    if (folder.ok()) {
        setup.profileDir = folder.path;
    }
    setup.sound = true;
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
        WindowGame& game = host->LoadGame(setup, context.options.level.value_or(1));
        if (context.options.levelFile) {
            game.scene().gameManager.levelFileOverride = *context.options.levelFile;
        }
    } else if (showcaseKind != nullptr) {
        showcase.emplace(host->scenes().persistentScene(), shown);
    } else {
        // The game opens at the title: the splash, then the title panel over the board build,
        // then the main screen.
        TitleScene& title = host->AddTitle(setup);
        title.loadGameScene = [&host, &setup, &title] {
            // The game scene's boot shows the panel over its board build and takes it away.
            UIManager& ui = host->LoadGame(setup, 0).scene().uiManager;
            ui.titlePanel = title.titlePanel;
            ui.destroyTitlePanel = [&title] { title.DestroyPanel(); };
        };
        title.loadingProgress = [&host] {
            return host->game() != nullptr ? host->game()->scene().cellMaker.loadingSliderValue
                                           : 0.0f;
        };
        title.Begin();
    }
    const engine::ScopedFrameCallback animate =
        host->runtime().RegisterScoped(engine::FramePhase::Update, [&](const engine::Time& time) {
            if (showcase) {
                showcase->Animate(time.time());
            }
            // In the game the back key is the screens' own (the quit window asks first).
            if (host->game() == nullptr && host->router().state().GetKeyDown(engine::Key::Back)) {
                host->platform().RequestQuit();
            }
        });
    platform::SdlRunOptions run;
    run.maxFrames = context.options.frames;
    run.capture = context.options.capture;
    run.reportFrameTimes = context.options.frames.has_value();
    if (context.options.startupTimes) {
        run.afterFrame = [&] {
            if (startup.FrameShown(host->MainScreenShown())) {
                host->platform().RequestQuit();
            }
        };
    }
    const int code = host->Run(run);
    if (context.options.startupTimes) {
        std::printf("%s\n", startup.Json().c_str());
    }
    return code;
#else
    std::fprintf(stderr, "orbalune: this build has no window (SDL2 was not found at build time)\n");
    return kExitFailure;
#endif
}

}  // namespace

}  // namespace orbalune::app
