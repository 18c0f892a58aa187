#include "app/WindowGame.h"

#include <optional>
#include <string>

#include "app/PlaytestProbe.h"

#include "engine/Runtime.h"
#include "engine/input/InputRouter.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/PointerPanel.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PreferenceStore.h"
#include "game/GameScene.h"
#include "game/PrefKeys.h"
#include "level/CSVReader.h"
#include "platform/sdl/LibnotifyNotifier.h"
#include "platform/sdl/SdlDevice.h"
#include "ui/MainScreen.h"

namespace orbalune::app {

struct WindowGame::State {
    engine::SceneManager& scenes;
    GameScene scene;
    engine::Camera* camera = nullptr;
    int level = 1;
    bool levelStarted = false;
    // Holds the play screen's canvas in the persistent scene; goes with the game.
    engine::Node* screenRoot = nullptr;
    // The main screen's canvas (the level map), under the play screen's windows.
    engine::Node* mainRoot = nullptr;
    // The full-screen play area that hands the mouse to the launcher.
    engine::Node* playAreaRoot = nullptr;
    engine::ScopedFrameCallback tick;
    std::optional<PlaytestProbe> probe;
    // Hands the privacy policy, the store page and the support mail to the desktop.
    platform::SdlDevice opener;
    // Shows the local notifications that fall due while the game runs.
    platform::LibnotifyNotifier notifier;

    State(engine::Runtime& runtime, engine::SceneManager& scenesIn, engine::PreferenceStore& store)
        : scenes(scenesIn), scene(runtime, store) {}
};

WindowGame::WindowGame(engine::Runtime& runtime, engine::SceneManager& scenes,
                       engine::InputRouter& router, engine::PreferenceStore& store,
                       const std::filesystem::path& dataDir, int level,
                       const engine::IDevice* device, bool levelEditor) {
    CSVReader::isLevelEditor = levelEditor;
    if (!dataDir.empty()) {
        CSVReader::resourcesFolder = dataDir;
    }
    // A level asked for on the command line is what plays: the first start's own level 1
    // would replace it a frame later.
    if (level > 0) {
        store.Set(PrefKeys::kFirstStart, false);
    }
    state_ = std::make_unique<State>(runtime, scenes, store);
    State& s = *state_;
    s.level = level;
    GameScene& game = s.scene;
    game.device = device;
    game.uiManager.device = &s.opener;
    game.localNotifications.notifier = &s.notifier;
    s.camera = &game.camera->AddComponent<engine::Camera>();
    s.camera->orthographicSize = game.uiManager.defaultCameraSize;

    // The play area: the whole screen, under whatever windows come later.
    engine::Node& canvas = scenes.persistentScene().AddRoot("PlayAreaCanvas");
    s.playAreaRoot = &canvas;
    canvas.AddComponent<engine::Canvas>().sortingOrder = -100;
    engine::Node& area = canvas.AddChild("PlayArea");
    area.rect.emplace();
    area.rect->Stretch();
    game.bubbleShooter.BindPlayArea(area.AddComponent<engine::PointerPanel>());
    game.bubbleShooter.input = &router.state();
    game.bubbleShooter.screenToWorld = [&s](engine::Vec2 point, engine::Vec2& world) {
        const engine::Vec2 size = s.scenes.screenSize();
        world = s.camera->ScreenToWorld(point, size);
        return point.x >= 0.0f && point.y >= 0.0f && point.x <= size.x && point.y <= size.y;
    };

    // The play screen's canvas goes where the pointer and the screen size reach it.
    if (engine::Node* screen = game.uiManager.canvas()) {
        s.screenRoot = &scenes.persistentScene().AddRoot("GameScreen");
        screen->SetParent(*s.screenRoot);
    }
    game.uiManager.input = &router.state();

    // The main screen with the level map; without a level to start the game begins there.
    s.mainRoot = &scenes.persistentScene().AddRoot("MainScreenCanvas");
    auto& mainCanvas = s.mainRoot->AddComponent<engine::Canvas>();
    mainCanvas.sortingOrder = 5;
    engine::Node& mainNode = s.mainRoot->AddChild("MainScreen");
    mainNode.rect.emplace();
    mainNode.rect->Stretch();
    auto& main = mainNode.AddComponent<MainScreen>();
    main.gameManager = &game.gameManager;
    main.uiManager = &game.uiManager;
    main.languageManager = game.languageManager;
    main.resourceManager = &game.resourceManager;
    main.tweens = &runtime.tweens();
    main.canvas = &mainCanvas;

    if (const auto probeFile = PlaytestProbe::FileFromEnvironment(); !probeFile.empty()) {
        s.probe.emplace(probeFile);
    }
    s.tick = runtime.RegisterScoped(engine::FramePhase::LateUpdate,
                                    [this](const engine::Time& /*time*/) { Tick(); });
    game.Start();
    main.Build(mainCanvas.canvasSize());
}

WindowGame::~WindowGame() {
    // The play area's listeners reach the launcher, which goes with the game.
    if (state_ != nullptr && state_->playAreaRoot != nullptr) {
        state_->scenes.persistentScene().root().DestroyChild(*state_->playAreaRoot);
    }
    if (state_ != nullptr && state_->mainRoot != nullptr) {
        state_->scenes.persistentScene().root().DestroyChild(*state_->mainRoot);
    }
    if (state_ != nullptr && state_->screenRoot != nullptr) {
        state_->scenes.persistentScene().root().DestroyChild(*state_->screenRoot);
    }
}

void WindowGame::Tick() {
    State& s = *state_;
    GameManager& gm = s.scene.gameManager;
    UIManager& ui = s.scene.uiManager;
    // The screen shape drives the camera and the play screen's canvas.
    if (const engine::Vec2 size = s.scenes.screenSize();
        size.x > 0.0f && size.y > 0.0f &&
        (size.x != ui.screenSize.x || size.y != ui.screenSize.y)) {
        ui.screenSize = size;
        ui.ResolutionSet();
    }
    s.camera->orthographicSize = ui.defaultCameraSize;
    // A level asked for waits for the consent steps, as the first start does.
    if (s.level > 0 && !s.levelStarted && s.scene.Started() && s.scene.ConsentSettled()) {
        s.levelStarted = true;
        if (!gm.inGame) {
            ORB_LOG("level " + std::to_string(s.level));
            gm.level = s.level;
            // Play-testing the daily-mission end (its reward window): ORBALUNE_PLAYTEST_DAILY
            // names the mission type, and the level number picks that folder's level.
            if (const int daily = PlaytestProbe::DailyMissionFromEnvironment(); daily > 0) {
                gm.todayMission = s.level;
                gm.DailyMissionStart(daily);
            } else {
                gm.GameStart();
            }
        }
    }
    if (s.probe) {
        s.probe->Tick(s.scene, *s.camera, s.scenes);
    }
}

GameScene& WindowGame::scene() {
    return state_->scene;
}

const engine::Node& WindowGame::root() const {
    return state_->scene.root;
}

}  // namespace orbalune::app
