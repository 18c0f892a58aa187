#pragma once

#include "board/CellMaker.h"
#include "board/CellManager.h"
#include "board/ResourceManager.h"
#include "engine/Runtime.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/scene/Node.h"
#include "engine/services/IHaptics.h"
#include "engine/services/INotifier.h"
#include "engine/services/ITrackingConsent.h"
#include "game/GameAnalyticsSource.h"
#include "game/GameManager.h"
#include "services/ATTManager.h"
#include "services/AndroidGamesServiceManager.h"
#include "services/IosGamesServiceManager.h"
#include "services/LocalGamesService.h"
#include "services/MailManager.h"
#include "services/AdManager.h"
#include "services/LocalNotifications.h"
#include "services/PushManager.h"
#include "services/SDKManager.h"
#include "shooter/BubbleShooter.h"
#include "ui/AudioManager.h"
#include "ui/LanguageManager.h"
#include "ui/UIManager.h"

namespace orbalune {

namespace engine {
class IDevice;
class IEventJournal;
class PreferenceStore;
}  // namespace engine

// The game scene ("02.GameScene"): one of each manager, their nodes and the links between
// them, made once. The window, the sim command and the tests all boot this same scene; only
// the runtime's clock and the preference store they hand in differ.
class GameScene {
public:
    ORB_LOG_CLASS(GameScene);

    static constexpr std::string_view kSceneName = "02.GameScene";

    GameScene(engine::Runtime& runtime, engine::PreferenceStore& store);
    ~GameScene();
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;
    GameScene(GameScene&&) = delete;
    GameScene& operator=(GameScene&&) = delete;

    // The start-up: the managers' start-up steps and the board build behind the loading panel.
    // The main window opens once the build is done (frames later).
    void Start();
    // The start-up has reached the main window or a level.
    [[nodiscard]] bool Started() const;
    // The window's players (effects and music), for the screens and the sounds of play.
    void SetAudio(engine::IAudio* players);

    engine::Runtime& runtime;
    engine::PreferenceStore& preferenceStore;
    // The first start's language comes from its locale; English without one. Set before Start.
    const engine::IDevice* device = nullptr;
    engine::CollisionWorld collisionWorld;
    engine::Node root{std::string(kSceneName)};
    engine::Node* camera = nullptr;
    engine::Node* board = nullptr;
    engine::Node* ui = nullptr;
    // Where the analytics events are kept once consent is settled; null: nowhere. Set before
    // Start.
    engine::IEventJournal* eventJournal = nullptr;
    // The platform's tracking question; null: the desktop's, which passes at once.
    engine::ITrackingConsent* trackingConsent = nullptr;
    // The consent steps are over (the services may start).
    [[nodiscard]] bool ConsentSettled() const { return sdkManager.journal.IsOpen(); }
    // Holds the string table; named so LocalizingText finds it.
    engine::Node* languageHolder = nullptr;
    LanguageManager* languageManager = nullptr;

    // The device's vibration until the platform hands in its own (gameManager.haptics).
    engine::NullHaptics nullHaptics;

    ResourceManager resourceManager;
    AudioManager audioManager;
    UIManager uiManager;
    GameManager gameManager;
    CellManager cellManager;
    CellMaker cellMaker;
    BubbleShooter bubbleShooter;
    engine::NoTrackingQuestion noTrackingQuestion;
    SDKManager sdkManager;
    ATTManager attManager;
    GameAnalyticsSource analyticsSource{gameManager, bubbleShooter, uiManager};
    // The games service of this desktop and the two adapters every achievement goes through.
    LocalGamesService localGamesService;
    AndroidGamesServiceManager androidGamesService;
    IosGamesServiceManager iosGamesService;
    MailManager mailManager;
    // The services: ads over the screens' local package, the reminders over the stored
    // schedule (shown by the platform's notifier when it hands one in).
    AdManager adManager;
    LocalNotifications localNotifications;
    PushManager pushManager;

private:
    engine::ScopedFrameCallback boardTick_;
    engine::ScopedFrameCallback hitTargetTick_;
    engine::ScopedFrameCallback musicTick_;
};

}  // namespace orbalune
