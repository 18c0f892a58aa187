// orbalune screenshot --level N | --level-file FILE [--after SCRIPT]: the play screen drawn
// headless by the SDL renderer after a `sim` script was played on it.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Command.h"
#include "app/LevelChoice.h"
#include "app/ScreenshotScene.h"

#ifdef ORBALUNE_HAS_SDL
#include "app/SimScript.h"
#include "app/WindowHost.h"
#include "engine/InputFile.h"
#include "engine/Log.h"
#include "engine/ScreenFit.h"
#include "engine/scene/Camera.h"
#include "game/HeadlessGame.h"
#include "platform/sdl/SdlRenderer.h"
#include "ui/GameScreenShape.h"
#endif

namespace orbalune::app {

#ifdef ORBALUNE_HAS_SDL
namespace {

// Every failure ends in kExitFailure, so a caller can't tell a level that would not start from a
// script that stopped or a picture that was not written; the stderr text makes the difference.
// Only the window case returns without a message here. The order matters: the screen size comes
// before Boot, the language before StartLevel, the script before the scene is attached for
// drawing, and the state is read last, after the picture.
int PaintLevel(const CommandContext& context, const LevelShot& shot,
               const std::vector<Action>& actions) {
    // The window only paints: the headless game below has its own runtime and tree.
    const std::unique_ptr<WindowHost> host =
        WindowHost::OpenForPicture(shot.width, shot.height, /*scenes=*/false);
    if (!host) {
        return kExitFailure;
    }
    platform::SdlPlatform* platform = &host->platform();

    HeadlessGameOptions options;
    // Same fallback as in RunLevelScreenshot, so the level checked there is the one played here.
    options.dataDir = context.dataDir.empty() ? std::filesystem::path("data") : context.dataDir;
    options.levelFile = shot.levelFile;
    HeadlessGame game(options);
    GameScene& scene = *game.scene;
    UIManager& ui = scene.uiManager;
    // The screen's shape from the start, as the window shows it: a phone's shape, centred in
    // a picture of another.
    const engine::Vec2 screen =
        engine::ScreenFit(shot.width, shot.height, GameScreenShape::kShape).area().Size();
    ui.screenSize = screen;
    ui.ResolutionSet();
    auto& camera = scene.camera->AddComponent<engine::Camera>();
    if (!game.Boot()) {
        std::fprintf(stderr, "orbalune screenshot: the game scene did not start\n");
        return kExitFailure;
    }
    // 0 is a real language, so only negative numbers keep the start-up's. The game's texts and the
    // renderer's text each hold their own language and both need the number.
    if (shot.language >= 0) {
        scene.languageManager->LanguageSet(shot.language);
        platform->Renderer().Text().SetLanguage(shot.language);
    }
    if (!game.StartLevel(shot.level)) {
        std::fprintf(stderr, "orbalune screenshot: the level did not start: %s\n",
                     game.StartRefusal().c_str());
        return kExitFailure;
    }
    // An empty answer means the script ran to its end; otherwise it is the reason it stopped.
    // Without a script the action list is empty and the level stays as it started.
    if (const std::string stopped = PlaySimScript(game, actions, "screenshot", false);
        !stopped.empty()) {
        std::fprintf(stderr, "orbalune screenshot: %s: %s\n", shot.script.string().c_str(),
                     stopped.c_str());
        return kExitFailure;
    }
    // The camera follows the level's grid width as the window's game does each frame.
    ui.ResolutionSet();
    // The size is copied by value, so it has to be read after the ResolutionSet above, not when
    // the camera was added.
    camera.orthographicSize = ui.defaultCameraSize;
    platform->AddRoot(&scene.root);

    // A folder that can't be made is not reported here; it shows up below as a missing picture.
    std::error_code ignored;
    if (shot.out.has_parent_path()) {
        std::filesystem::create_directories(shot.out.parent_path(), ignored);
    }
    platform::SdlRunOptions run;
    run.maxFrames = 2;
    run.capture = shot.out;
    const int code = platform->Run(game.runtime, run);
    if (code != kExitOk || !std::filesystem::exists(shot.out)) {
        std::fprintf(stderr, "orbalune screenshot: cannot write %s\n", shot.out.string().c_str());
        return kExitFailure;
    }
    // The state is already JSON, so it goes in without quotes.
    std::printf("{\"level\":%d,\"out\":\"%s\",\"size\":[%d,%d],\"state\":%s}\n", shot.level,
                shot.out.string().c_str(), shot.width, shot.height, game.StateJson().c_str());
    return kExitOk;
}

}  // namespace

// Bad input (level, unreadable script, script that does not parse) gives kExitUsage before a
// window is opened; what fails later while painting gives kExitFailure.
int RunLevelScreenshot(const CommandContext& context, const LevelShot& shot) {
    // A level that cannot be played is said before anything is drawn.
    LevelChoice choice{context.dataDir.empty() ? std::filesystem::path("data") : context.dataDir,
                       shot.level, std::nullopt};
    // The optional stays unset for an empty path, so the choice falls back to the numbered level
    // of the data folder.
    if (!shot.levelFile.empty()) {
        choice.levelFile = shot.levelFile;
    }
    if (const std::string problem = choice.Problem(); !problem.empty()) {
        std::fprintf(stderr, "orbalune screenshot: %s\n", problem.c_str());
        return kExitUsage;
    }
    std::vector<Action> actions;
    // Reading and parsing fail with different messages, both naming the script, so a missing file
    // is not mistaken for a bad action.
    if (!shot.script.empty()) {
        std::string text;
        if (std::string error; !engine::ReadInputFile(shot.script, text, error)) {
            std::fprintf(stderr, "orbalune screenshot: cannot read script %s: %s\n",
                         shot.script.string().c_str(), error.c_str());
            return kExitUsage;
        }
        if (std::string error; !ReadSimScript(text, actions, error)) {
            std::fprintf(stderr, "orbalune screenshot: %s: %s\n", shot.script.string().c_str(),
                         error.c_str());
            return kExitUsage;
        }
    }
    // Keeps lesser log messages off the console, where the one JSON result line is printed.
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    // The level file wins over the number, as it does in play; without one the subject reads like
    // "level 12".
    const std::string subject =
        !shot.levelFile.empty() ? shot.levelFile.string() : "level " + std::to_string(shot.level);
    return RunGuarded("screenshot", subject, [&] { return PaintLevel(context, shot, actions); });
}
#else
// Keeps the command linkable without SDL; it reads neither argument and fails every time.
int RunLevelScreenshot(const CommandContext& /*context*/, const LevelShot& /*shot*/) {
    std::fprintf(stderr, "orbalune screenshot: this build has no renderer (SDL2 was not found)\n");
    return kExitFailure;
}
#endif

}  // namespace orbalune::app
