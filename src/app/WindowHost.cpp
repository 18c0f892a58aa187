// Built only with the window platform; the headless builds (the fuzzers) have none.
#ifdef ORBALUNE_HAS_SDL

#include "app/WindowHost.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/WindowGame.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Node.h"
#include "game/GameScene.h"
#include "level/CSVReader.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlText.h"
#include "services/SmtpMailer.h"
#include "ui/LanguageManager.h"
#include "ui/TitleScene.h"

namespace orbalune::app {

std::unique_ptr<WindowHost> WindowHost::Open(const WindowSetup& setup, std::string& error) {
    platform::SdlWindowOptions window = setup.window;
    if (setup.headless) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        window.prepareBackground = false;
    }
    auto platform = platform::SdlPlatform::Open(window, error);
    if (!platform) {
        return nullptr;
    }
    auto host = std::make_unique<WindowHost>(std::move(platform), setup.scenes);
    host->platform().SetScreenShape(setup.shape);
    if (setup.headless) {
        // A picture of an exact moment: no page decoded mid-run, where the time it takes would
        // move the frames' clock.
        host->platform().Renderer().FinishLoading();
    }
    return host;
}

std::unique_ptr<WindowHost> WindowHost::OpenForPicture(int width, int height, bool scenes,
                                                       engine::ScreenShape shape) {
    WindowSetup setup;
    setup.shape = shape;
    setup.window.width = width;
    setup.window.height = height;
    setup.window.fitToDisplay = false;
    setup.window.minWidth = 0;  // a picture of exactly the size asked for
    setup.window.minHeight = 0;
    setup.headless = true;
    setup.scenes = scenes;
    std::string error;
    auto host = Open(setup, error);
    if (!host) {
        std::fprintf(stderr, "orbalune screenshot: %s\n", error.c_str());
    }
    return host;
}

WindowHost::WindowHost(std::unique_ptr<platform::SdlPlatform> platform, bool scenes)
    : platform_(std::move(platform)), router_(scenes_) {
    if (scenes) {
        scenes_.AttachTo(runtime_);
        router_.AttachTo(runtime_);
        platform_->Attach(&scenes_, &router_);
    }
#ifdef ORBALUNE_ASSET_DIR
    platform_->LoadAssets(ORBALUNE_ASSET_DIR);
#endif
}

WindowHost::~WindowHost() = default;

void WindowHost::FollowLanguage(LanguageManager& language) {
    platform::SdlText& text = platform_->Renderer().Text();
    text.SetLanguage(language.languageNumber);
    language.onLanguageSet.AddListener([&text](int num) { text.SetLanguage(num); });
}

TitleScene& WindowHost::AddTitle(const WindowGameSetup& setup) {
    titleRoot_ = &scenes_.persistentScene().AddRoot(std::string(TitleScene::kSceneName));
    auto& canvas = titleRoot_->AddComponent<engine::Canvas>();
    canvas.sortingOrder = 100;

    // The title's own texts come from the string table in the player's language, as the game
    // scene's will.
    CSVReader::isLevelEditor = false;
    if (!setup.dataDir.empty()) {
        CSVReader::resourcesFolder = setup.dataDir;
    }
    engine::Node& languageNode = titleRoot_->AddChild("LanguageManager");
    auto& language = languageNode.AddComponent<LanguageManager>();
    language.preferenceStore = setup.store;
    language.device = setup.device;
    language.Initialize();
    FollowLanguage(language);

    engine::Node& holder = titleRoot_->AddChild("Title");
    holder.rect.emplace();
    holder.rect->Stretch();
    title_ = &holder.AddComponent<TitleScene>();
    title_->runtime = &runtime_;
    title_->languageManager = &language;
    title_->Build(canvas.canvasSize(), canvas.screenSize());
    return *title_;
}

WindowGame& WindowHost::LoadGame(const WindowGameSetup& setup, int level) {
    if (game_ != nullptr) {
        return *game_;  // one game scene a window: the platform draws its tree
    }
    game_ = std::make_unique<WindowGame>(runtime_, scenes_, router_, *setup.store, setup.dataDir,
                                         level, setup.device, setup.levelEditor);
    // Nothing is written before the consent, which comes frames later.
    game_->scene().sdkManager.journal.sink = setup.eventJournal;
    // The language's own faces come first; the start-up has already picked one.
    FollowLanguage(*game_->scene().languageManager);
    platform_->AddRoot(&game_->root());
    UIManager& ui = game_->scene().uiManager;
    game_->scene().mailManager.profileFolder = setup.profileDir;
    game_->scene().mailManager.sender = [](const MailSettings& settings,
                                           const MailMessage& message) {
        return SmtpMailer::Send(settings, message);
    };
    if (setup.sound) {
        game_->scene().SetAudio(&platform_->Audio());
    }
    // A quit the player confirms closes the window.
    ui.quitApplication = [this] { platform_->RequestQuit(); };
    return *game_;
}

void WindowHost::UnloadGame() {
    if (game_ == nullptr) {
        return;
    }
    platform_->RemoveRoot(&game_->root());
    game_.reset();
}

bool WindowHost::MainScreenShown() const {
    if (!game_ || !game_->scene().Started()) {
        return false;
    }
    return title_ == nullptr || title_->titlePanel == nullptr || !title_->titlePanel->activeSelf();
}

}  // namespace orbalune::app

#endif  // ORBALUNE_HAS_SDL
