#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "common/CodeManager.h"
#include "engine/Runtime.h"
#include "engine/ScreenFit.h"
#include "engine/input/InputRouter.h"
#include "engine/scene/SceneManager.h"
#include "platform/sdl/SdlPlatform.h"
#include "ui/GameScreenShape.h"

namespace orbalune {
class LanguageManager;
class TitleScene;
}  // namespace orbalune

namespace orbalune::engine {
class IDevice;
class IEventJournal;
class Node;
class PreferenceStore;
}  // namespace orbalune::engine

namespace orbalune::app {

class WindowGame;

struct WindowSetup {
    // The game's window unless told otherwise: no smaller than its texts stay readable at.
    platform::SdlWindowOptions window = [] {
        platform::SdlWindowOptions options;
        options.minWidth = GameScreenShape::kMinWindowWidth;
        options.minHeight = GameScreenShape::kMinWindowHeight;
        return options;
    }();
    // Off screen through SDL's own software renderer, so pictures do not depend on a display
    // or a graphics driver (the screenshot commands); an explicit SDL_VIDEODRIVER or
    // SDL_RENDER_DRIVER still wins.
    bool headless = false;
    // The scene manager and the input router drive the window; off for a caller that draws a
    // tree of its own on a runtime of its own (the level screenshot).
    bool scenes = true;
    // The shapes the screen may take inside the window (the game's phone shapes unless told).
    engine::ScreenShape shape = GameScreenShape::kShape;
};

// What a scene in the window is wired to: the store it keeps progress in, the data folder,
// the device (its locale picks a first start's language; none: English) and, with sound, the
// window's audio.
struct WindowGameSetup {
    engine::PreferenceStore* store = nullptr;
    std::filesystem::path dataDir;
    const engine::IDevice* device = nullptr;
    // Where the analytics events go once consent is settled; null: nowhere.
    engine::IEventJournal* eventJournal = nullptr;
    // The player's folder: the support mail's sending account is looked for there.
    std::filesystem::path profileDir;
    bool sound = false;
    // Test play from the level editor: the level reader stays in editor mode.
    bool levelEditor = false;
};

// The window and what runs in it, wired in one place for every command that draws: the SDL
// platform, a runtime with its scene manager and input router attached, the art, and the
// title scene and the game scene with their texts following the chosen language.
class WindowHost {
public:
    ORB_LOG_CLASS(WindowHost);

    // The window, or nullptr with a readable reason.
    static std::unique_ptr<WindowHost> Open(const WindowSetup& setup, std::string& error);
    // A headless window of exactly this size for a picture; nullptr after saying why on the
    // standard error as the screenshot command.
    static std::unique_ptr<WindowHost> OpenForPicture(
        int width, int height, bool scenes, engine::ScreenShape shape = GameScreenShape::kShape);

    explicit WindowHost(std::unique_ptr<platform::SdlPlatform> platform, bool scenes);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;
    WindowHost(WindowHost&&) = delete;
    WindowHost& operator=(WindowHost&&) = delete;

    [[nodiscard]] platform::SdlPlatform& platform() { return *platform_; }
    [[nodiscard]] engine::Runtime& runtime() { return runtime_; }
    [[nodiscard]] engine::SceneManager& scenes() { return scenes_; }
    [[nodiscard]] engine::InputRouter& router() { return router_; }

    // The title scene on a canvas of its own over everything, built but not begun; its texts
    // in the stored (or the device's) language.
    TitleScene& AddTitle(const WindowGameSetup& setup);
    [[nodiscard]] TitleScene* title() { return title_; }

    // The game scene in the window; level 0 stays on the main screen.
    WindowGame& LoadGame(const WindowGameSetup& setup, int level);
    [[nodiscard]] WindowGame* game() { return game_.get(); }
    // Takes the game scene out of the window and destroys it (the way back from test play).
    // Not from inside the game's own frame work: the game must not be running a callback.
    void UnloadGame();

    // The main screen (or the level asked for) is up and nothing covers it.
    [[nodiscard]] bool MainScreenShown() const;

    int Run(const platform::SdlRunOptions& options) { return platform_->Run(runtime_, options); }

private:
    // The window's text follows a language manager's choice from now on.
    void FollowLanguage(LanguageManager& language);

    std::unique_ptr<platform::SdlPlatform> platform_;
    engine::Runtime runtime_;
    engine::SceneManager scenes_;
    engine::InputRouter router_;
    engine::Node* titleRoot_ = nullptr;
    TitleScene* title_ = nullptr;
    std::unique_ptr<WindowGame> game_;
};

}  // namespace orbalune::app
