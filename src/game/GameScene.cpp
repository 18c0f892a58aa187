/*
 * Builds the whole game scene and ties its managers together. The constructor creates the nodes,
 * hands each manager plain pointers or callbacks to the others, runs the build steps of the board,
 * launcher and screens, and registers the per-frame callbacks. Start then passes on what the owner
 * has set on the scene in the meantime and begins the start-up, which goes on over later frames.
 * The managers are members of the scene and point at each other without owning, so they live and
 * end together with it. The destructor stops their sequences, which run in the longer-lived
 * runtime.
 */
#include "game/GameScene.h"

#include <string>

#include "board/BubblePictures.h"
#include "game/AchievementTable.h"
#include "ui/ConsentWindows.h"
#include "ui/LocalAdNetwork.h"

namespace orbalune {

// Members are initialised in the order the class declares them, so root must stay declared before
// languageHolder, and languageHolder before languageManager. Each of them is made from the one
// before.
GameScene::GameScene(engine::Runtime& runtimeIn, engine::PreferenceStore& store)
    : runtime(runtimeIn),
      preferenceStore(store),
      languageHolder(&root.AddChild("LanguageManager")),
      languageManager(&languageHolder->AddComponent<LanguageManager>()) {
    collisionWorld.Reserve(6000, 256);
    camera = &root.AddChild("Main Camera");
    board = &root.AddChild("Board");
    ui = &root.AddChild("Canvas");
    languageManager->preferenceStore = &preferenceStore;

    uiManager.runtime = &runtime;
    uiManager.gameManager = &gameManager;
    uiManager.bubbleShooter = &bubbleShooter;
    uiManager.cellManager = &cellManager;
    uiManager.languageManager = languageManager;
    // The colour-blind switch redraws every bubble at once, and pictures made later follow it.
    uiManager.onBlindChanged = [this](bool on) {
        resourceManager.blindMarks = on;
        ShowMarks(root, on);
    };

    gameManager.preferenceStore = &preferenceStore;
    gameManager.random = &runtime.random();
    gameManager.runtime = &runtime;
    gameManager.wallClock = &runtime.wallClock();
    gameManager.cellMaker = &cellMaker;
    gameManager.cellManager = &cellManager;
    gameManager.bubbleShooter = &bubbleShooter;
    gameManager.uiManager = &uiManager;
    gameManager.haptics = &nullHaptics;
    gameManager.sdkManager = &sdkManager;
    gameManager.attManager = &attManager;
    uiManager.sdkManager = &sdkManager;
    sdkManager.runtime = &runtime;
    sdkManager.wallClock = &runtime.wallClock();
    attManager.preferenceStore = &preferenceStore;
    attManager.sdkInit = [this] { gameManager.SDKInit(); };
    // A bubble that flies past the top row by this much has left the board.
    gameManager.roof = cellMaker.cellBoxPosition.y + 2.0f;
    // One hidden effect node and one target node for each star. The targets land at x = -2, 0 and
    // 2 for i = 0, 1 and 2, all at height 14. gameManager keeps only the addresses of the nodes.
    for (std::size_t i = 0; i < gameManager.starEffect.size(); ++i) {
        engine::Node& effect = ui->AddChild("StarEffect_" + std::to_string(i));
        effect.SetActive(false);
        engine::Node& target = ui->AddChild("StarTarget_" + std::to_string(i));
        // The three top stars sit side by side above the field.
        target.localPosition = {-2.0f + 2.0f * static_cast<float>(i), 14.0f};
        gameManager.starEffect[i] = &effect;
        gameManager.starTarget[i] = &target;
    }

    cellMaker.Link(cellManager, gameManager, bubbleShooter, resourceManager, collisionWorld,
                   runtime);
    cellManager.wallClock = &runtime.wallClock();
    cellManager.audioManager = &audioManager;
    gameManager.audioManager = &audioManager;
    uiManager.audioManager = &audioManager;
    uiManager.cellMaker = &cellMaker;
    cellManager.cameraTransform = camera;
    // A copy of the value at this moment: a later change of uiManager.defaultCameraSize does not
    // reach cellManager.
    cellManager.defaultCameraSize = uiManager.defaultCameraSize;

    localGamesService.preferenceStore = &preferenceStore;
    localGamesService.showAchievements = [this] { uiManager.AchievementWindowOpen(); };
    androidGamesService.gamesService = &localGamesService;
    androidGamesService.preferenceStore = &preferenceStore;
    // Pushed in table order, so place n in the list holds the id of achievement n.
    for (int n = 0; n < AchievementTable::kCount; ++n) {
        androidGamesService.achievementIds.push_back(LocalGamesService::AchievementId(n));
    }
    androidGamesService.starLeaderboardId = LocalGamesService::kStarLeaderboard;
    androidGamesService.iqLeaderboardId = LocalGamesService::kIqLeaderboard;
    iosGamesService.preferenceStore = &preferenceStore;
    // Both adapters receive achievements, but only the Android one was given localGamesService
    // above.
    gameManager.achievementReporters = {&androidGamesService, &iosGamesService};
    gameManager.androidGamesService = &androidGamesService;
    uiManager.gamesService = &localGamesService;
    mailManager.preferenceStore = &preferenceStore;
    uiManager.mailManager = &mailManager;

    bubbleShooter.gameManager = &gameManager;
    bubbleShooter.cellManager = &cellManager;
    bubbleShooter.resourceManager = &resourceManager;

    // The build steps come after the links above because they run on the managers those links
    // join. The links further down read things the screens' build leaves behind, such as the
    // canvas and the local ads, so they can't move above it.
    bubbleShooter.Setup(runtime, collisionWorld, *board);
    cellMaker.Initialize(*board);
    bubbleShooter.CreateBubbleShooterEffect();
    uiManager.Build(*ui);
    // Over every screen: the consent runs before the main window opens.
    BuildConsentWindows(uiManager, *uiManager.canvas(), gameManager, attManager);
    adManager.runtime = &runtime;
    adManager.preferenceStore = &preferenceStore;
    adManager.package = uiManager.localAds();
    adManager.appKey = ORBALUNE_AD_APP_KEY;
    uiManager.adNetwork = &adManager;
    gameManager.adManager = &adManager;
    localNotifications.runtime = &runtime;
    localNotifications.preferenceStore = &preferenceStore;
    pushManager.package = &localNotifications;
    pushManager.wallClock = &runtime.wallClock();
    // Looked up when a text is asked for, not now: the language manager is initialised only in
    // Start.
    pushManager.text = [this](int row, std::string_view fallback) {
        return uiManager.Text(row, fallback);
    };
    uiManager.pushManager = &pushManager;
    gameManager.pushManager = &pushManager;
    sdkManager.adManager = &adManager;
    // Only stored here; no ad starts until this callback is called.
    sdkManager.startAds = [this] { adManager.StartAds(); };
    adManager.analytics = &sdkManager;
    // The callback handles are declared after the managers in the class and so are destroyed
    // before them. Declared earlier, a handle would outlive the managers its callback uses.
    boardTick_ = runtime.RegisterScoped(
        engine::FramePhase::Update, [this](const engine::Time& time) { cellManager.Tick(time); });
    gameManager.hitTargetControl.Build(*ui);
    // Copied after Build, since an earlier copy would keep the outline pointers as they were
    // before it.
    bubbleShooter.hitTargetOutline = {gameManager.hitTargetControl.bossOutline,
                                      gameManager.hitTargetControl.treasureOutline};
    // After all other per-frame work: the target's panel follows the target.
    hitTargetTick_ = runtime.RegisterScoped(
        engine::FramePhase::LateUpdate,
        [this](const engine::Time& time) {
            gameManager.hitTargetControl.LateUpdate(
                gameManager.hitTargetPosition, gameManager.hitTargetUIsShown, time.deltaTime());
        },
        1000);
    musicTick_ = runtime.RegisterScoped(engine::FramePhase::LateUpdate,
                                        [this](const engine::Time& /*time*/) {
                                            audioManager.FollowScreen(uiManager, gameManager);
                                        });
}

// Runs before any member is destroyed. Sequences are stopped by the address of their owner, and
// one left running would go on using a manager that is gone. A manager that begins to start
// sequences of its own needs an entry here as well.
GameScene::~GameScene() {
    runtime.sequences().StopAll(&sdkManager);
    runtime.sequences().StopAll(&gameManager);
    runtime.sequences().StopAll(&uiManager);
    runtime.sequences().StopAll(&cellMaker);
    runtime.sequences().StopAll(&bubbleShooter);
}

void GameScene::Start() {
    // The texts first: the windows the start-up opens read them.
    languageManager->device = device;
    languageManager->Initialize();
    gameManager.device = device;
    attManager.trackingConsent = trackingConsent != nullptr ? trackingConsent : &noTrackingQuestion;
    // Takes eventJournal as it is now, before the start-up can reach the consent steps; a journal
    // set later is not passed on.
    sdkManager.Link(analyticsSource, preferenceStore, eventJournal);
    // The start-up chose the board's size (the default, or the editor's grid in test play) and
    // builds it behind the title panel.
    gameManager.Start();
}

// Screens and play share the same players. The scene does not own them, so they have to stay alive
// as long as it may use them.
void GameScene::SetAudio(engine::IAudio* players) {
    uiManager.audio = players;
    audioManager.audio = players;
    // The stored switches reach the players now that there are players.
    uiManager.OptionSet();
}

// The end of the board build is not enough by itself: a window must have been opened too, so a
// caller that polls this does not go on before there is a screen.
bool GameScene::Started() const {
    return !cellMaker.isLoading && !uiManager.windowHistory.empty();
}

}  // namespace orbalune
