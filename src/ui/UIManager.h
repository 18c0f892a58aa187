#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/CodeManager.h"
#include "engine/Runtime.h"
#include "engine/Sequence.h"
#include "engine/SequenceRunner.h"
#include "engine/Vec2.h"
#include "shooter/IBoosterFrontEnd.h"

namespace orbalune {

namespace engine {
class Button;
class IAudio;
class IDevice;
class InputState;
class Node;
}  // namespace engine

class AudioManager;
class BubbleShooter;
class CellMaker;
class CellManager;
class GameManager;
class IPushManager;
class LocalGamesService;
class MailManager;
class IAdNetwork;
class InGameHud;
class LocalAdNetwork;
class KeyControls;
class TimedBonuses;
class LanguageManager;
class Links;
class PopupManager;
class SDKManager;
class UIWindow;

// The screen controller of the game scene: the name of the window in front (drives the back
// key and the screen report), the play screen's overlay and its windows, the fade between the
// main screen and the play field, game-time pause and the camera size the board and the
// launcher are laid out by. The game flow raises the *Shown flags; each frame the windows
// follow them, sliding in and out.
class UIManager {
public:
    ORB_LOG_CLASS(UIManager);

    // Delay, in real seconds, before an opened window counts as the one in front.
    static constexpr float kOpenWindowDelay = 0.6f;
    // Frames of the fade to black and back, alpha 0.05 a frame.
    static constexpr int kFadeFrames = 20;
    static constexpr float kFadeStep = 0.05f;
    // Children of the in-game overlay below this index are the permanent play-screen parts.
    static constexpr std::size_t kPermanentOverlayChildren = 4;
    // The pop sound of the settings and the language buttons (the first ring of a pop).
    static constexpr std::string_view kPopSound = "pop_0";
    static constexpr std::string_view kScrollSound = "scroll";

    UIManager();
    ~UIManager();
    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;
    UIManager(UIManager&&) = delete;
    UIManager& operator=(UIManager&&) = delete;

    engine::Runtime* runtime = nullptr;
    GameManager* gameManager = nullptr;
    BubbleShooter* bubbleShooter = nullptr;
    // The named sounds and the music; the screens' own clips still go straight to audio.
    AudioManager* audioManager = nullptr;
    CellManager* cellManager = nullptr;
    // Builds the board at boot (DrawSplashAndLoad).
    CellMaker* cellMaker = nullptr;
    // Texts localise through it when set; without it they keep their English fallbacks.
    LanguageManager* languageManager = nullptr;
    // Window slides and stars sound through it; null is silent.
    engine::IAudio* audio = nullptr;
    // Polled each frame for the back key; null leaves the back key to direct calls.
    const engine::InputState* input = nullptr;
    // Opens the configured addresses (browser, store, mail); null: nothing opens, it is said.
    engine::IDevice* device = nullptr;
    // Every window opened, and the boosters readied and stocked, are reported through it.
    SDKManager* sdkManager = nullptr;

    // Empty while a window slides in or when no named window is in front.
    std::string currentWindow;
    std::string prevWindow;
    // The last name passed to OpenWindow (sent to the screen report).
    std::string currentWindowReport;
    // Every name passed to OpenWindow, in order (the screen report's journal).
    std::vector<std::string> windowHistory;

    // --- screen shape (ResolutionSet) ---
    engine::Vec2 screenSize{1080.0f, 1920.0f};
    float defaultCameraSize = 10.0f;
    float defaultCameraSizeWidth = 11.25f;
    float defaultCameraSizeHeight = 10.0f;
    float screenSizeValue = 1.7778f;
    float topbarHeight = 5.0f;
    float topbarHeightPixelAdjust = -30.0f;
    // The top background's height in canvas units.
    float topBackgroundHeight = 232.0f;
    float bottomCellheight = 0.0f;
    float adjustPortraitShooter = 0.0f;
    float shooterScale = 1.0f;
    // Sideways shift of the booster buttons on screens taller than 16:9 (canvas units).
    float boosterButtonShift = 0.0f;

    // --- popups and panels the game flow slides in and out ---
    bool mainCanvasShown = true;
    bool startPopupShown = false;
    bool continueWindowShown = false;
    bool failPopupShown = false;
    bool failWindowShown = false;
    bool clearPopupShown = false;
    bool clearWindowShown = false;
    // The tutorial window and the box it shows: list 0 (base specials, boss, treasure, the
    // target's attack) or 1 (overlay specials), and the box's number in that list.
    bool tutorialWindowShown = false;
    int bubbleTutorialList = 0;
    int bubbleTutorialBox = -1;
    bool paused = false;
    // --- windows opened from the play screen itself ---
    bool pauseWindowShown = false;
    bool resumeWindowShown = false;
    bool rewardWindowShown = false;
    bool moreBubbleWindowShown = false;
    bool moreSpecialBubbleWindowShown = false;
    // The booster the "more_special_bubble" window sells.
    int moreSpecialBubbleNum = 0;
    // --- windows of the main screen ---
    bool settingWindowShown = false;
    bool languageWindowShown = false;
    bool quitWindowShown = false;
    // The games service's achievements screen (AchievementWindow.cpp), over the settings.
    bool achievementWindowShown = false;
    // The rating windows (UIManagerLinks.cpp): the rating question with its thanks panel, the
    // opinion request; where they go back to when closed; asked once a run at most.
    bool rateWindowShown = false;
    bool rateThanksShown = false;
    bool opinionWindowShown = false;
    std::string rateReturnWindow = "mission";
    bool rateAsked = false;
    // Levels cleared before the level start window first asks for a rating.
    static constexpr int kRateAskClearLevel = 10;

    // --- settings (OptionSet): the applied switches and each switch's on and off pictures,
    // one pair per screen where the switch is shown ---
    bool soundOn = true;
    bool vibrationOn = true;
    bool notificationOn = true;
    bool musicOn = true;
    bool blindOn = true;
    std::vector<engine::Node*> soundOnObject, soundOffObject;
    std::vector<engine::Node*> vibrationOnObject, vibrationOffObject;
    std::vector<engine::Node*> notificationOnObject, notificationOffObject;
    std::vector<engine::Node*> musicOnObject, musicOffObject;
    std::vector<engine::Node*> blindOnObject, blindOffObject;
    // What the achievements window shows as earned; null: nothing earned shows.
    const LocalGamesService* gamesService = nullptr;
    // Composes the support mail; it is handed the support address and the device when used.
    MailManager* mailManager = nullptr;
    // Told the player's agreement to notifications; null until the service exists.
    IPushManager* pushManager = nullptr;
    // Told when the colour-blind marks are switched (and at OptionSet), so the board redraws.
    std::function<void(bool)> onBlindChanged;
    // Ends the application; set by the program that runs the window. Null: quitting is logged.
    std::function<void()> quitApplication;
    // A short note over the main screen (a feature not in this build yet); set by the screen.
    std::function<void(const std::string&)> showToast;
    // Opens a level's start window; set by the main screen that holds it.
    std::function<void(int level)> openLevelWindow;
    // Test play from the level editor: what takes the program back to the editor once the game
    // has let go (input, time, the editor's game flag). Set by the program that hosts both.
    std::function<void()> returnToEditor;
    bool returningToEditor = false;
    // Places the level map at the player's next level; set by the main screen that holds it.
    std::function<void()> levelScrollPosSet;
    // The title panel over the first board build and what takes it away for good; set by the
    // program's title scene (headless there is none).
    engine::Node* titlePanel = nullptr;
    std::function<void()> destroyTitlePanel;

    // --- the fade ---
    // The fade image's alpha (0 to 1); shown while above 0 or while a fade runs.
    float blackAlpha = 0.0f;
    bool blackShown = false;
    // Screen groups to show and to hide at the next fade's darkest point.
    std::vector<engine::Node*> openWindowPool;
    std::vector<engine::Node*> closeWindowPool;
    // The main screen, in the same pools (the level map lives with it).
    bool openMainCanvas = false;
    bool closeMainCanvas = false;

    // Makes a named window current after the opening delay; empty restores the previous one.
    void OpenWindow(std::string_view screen);
    // Queue a screen group to show / hide at the next fade.
    void OpenWindow(engine::Node& window) { openWindowPool.push_back(&window); }
    void CloseWindow(engine::Node& window) { closeWindowPool.push_back(&window); }
    // The window in front, or the one sliding in (what a player sees).
    [[nodiscard]] const std::string& FrontWindow() const { return currentWindowReport; }

    void Initialize();
    // The boot behind the title panel: the map placed, a moment, the board built, then the
    // panel gone (in the editor's test play the board at once, without the panel).
    void DrawSplashAndLoad();
    [[nodiscard]] bool booting() const { return booting_; }
    void ResolutionSet();
    // Applies the stored switches: mute, vibration, notifications, the switches' pictures.
    void OptionSet();
    // The settings switches: off when on (or never set), else on with a feedback.
    void SoundOnOff();
    void VibrationOnOff();
    void NotificationOnOff();
    void MusicOnOff();
    void BlindOnOff();
    // Shows a window by its flag and slides it in now (with its sound).
    void ShowWindow(std::string_view name);
    void TimePause(bool pause);
    // The fade to black and back (the argument is not used).
    void BlackOnOff(int num = 0);
    [[nodiscard]] bool Fading() const;
    // The back key, for the screens (the in-game screen and the main screen).
    void BackButton();
    // One press of the back key: the screens, then the popup in front presses its back button.
    void OnBackKey();
    // The back key in the editor's test play: normal speed, out of game mode, back to the
    // editor (once; the scene goes away after).
    void BackToEditor();
    void OnApplicationPause(bool pause);
    [[nodiscard]] bool IsEnableShowPause() const;
    // The in-game pause button: shows the pause window, pauses, opens "pause".
    void PauseButton();
    // Booster button n of the play screen: readies it when it may be used, else offers it.
    void SpecialBubbleButton(int num);
    // Opens the window that sells booster num for coins.
    void ItemPlusWindowOpen(int num);
    // Opens the window that sells more shots for coins.
    void MoreBubbleWindowOpen();

    // --- rating, opinion and the configured addresses (UIManagerLinks.cpp) ---
    void Rated();
    void RateWindowOpen();
    void OpinionWindowOpen();
    // Shows the achievements window and makes it current.
    void AchievementWindowOpen();
    // Each false (with the error sound and a note) when there is no usable address or the
    // desktop could not take it.
    bool OpenPrivacyPolicy();
    bool OpenTermsOfService();
    bool ReviewURLOpen();
    bool ComposeSupportMail();
    // The level start window: asks for a rating when it is due (see kRateAskClearLevel).
    void RateWindowCheck();
    // The addresses, read from the data folder on first use.
    const Links& links();

    // Plays a short sound once ("scroll", "star_0" ...), when there is audio.
    void PlaySound(std::string_view clip) const;
    // Row n of the string table in the chosen language, or the fallback until the table is
    // there or where the row is empty.
    [[nodiscard]] std::string Text(int row, std::string_view fallback) const;

    // Builds the play screen's overlay and windows under the scene's UI node (made a canvas).
    void Build(engine::Node& uiRoot);
    // Each frame: the back key, the windows follow the flags, the overlay redraws.
    void Tick();

    // --- what Build made (null before) ---
    [[nodiscard]] engine::Node* canvas() const { return canvas_; }
    [[nodiscard]] engine::Node* gameCanvas() const { return gameCanvas_; }
    [[nodiscard]] engine::Node* blackImage() const { return blackImage_; }
    [[nodiscard]] InGameHud* hud() const { return hud_.get(); }
    [[nodiscard]] PopupManager* popups() const { return popups_.get(); }
    // The window built under that name ("pause", "fail", ...; "fail_popup", "clear_popup" and
    // "resume" for the banners and the resume window), or null.
    [[nodiscard]] UIWindow* Window(std::string_view name) const;
    // The window a player sees in front: the one FrontWindow() names while it is shown, else
    // the last shown window with a backdrop; null when the play field or the map is in front.
    [[nodiscard]] UIWindow* ShownFrontWindow() const;
    // The keyboard and pad (made by Build).
    [[nodiscard]] KeyControls* keyControls() const { return keyControls_.get(); }
    // Every window built, in building order.
    [[nodiscard]] const std::vector<std::unique_ptr<UIWindow>>& windows() const { return windows_; }
    // A button of a window by its node name, or null.
    [[nodiscard]] engine::Button* WindowButton(std::string_view window,
                                               std::string_view button) const;
    // The flag a window follows ("pause": pauseWindowShown ...), or null for an unknown name.
    [[nodiscard]] bool* ShownFlag(std::string_view name);
    // Slides a window in or out now (with its sound), whatever its flag says.
    void SlideWindow(UIWindow& window, bool show);
    // Adds a window built elsewhere; the UIManager keeps it.
    UIWindow& AddWindow(std::unique_ptr<UIWindow> window);
    // Lets go of a window whose nodes are going away with their screen.
    void RemoveWindow(std::string_view name);
    // Once a real second, from the play-time counter: the timed bonuses count down here.
    void TimeCountDown();
    int timeCountDowns = 0;
    // The daily bonus, the daily wheel, free coins and the countdowns.
    [[nodiscard]] TimedBonuses& timedBonuses() const { return *timedBonuses_; }
    // Rewarded videos and interstitials go through it (the scene's ad manager); null: none.
    IAdNetwork* adNetwork = nullptr;
    // The desktop's ad package, drawn on these screens (null before Build).
    [[nodiscard]] LocalAdNetwork* localAds() const { return localAds_.get(); }

private:
    // What the launcher's boosters ask of the screens: the buy window.
    class BoosterFrontEnd : public IBoosterFrontEnd {
    public:
        explicit BoosterFrontEnd(UIManager& ui) : ui_(ui) {}
        void RefreshMyItems() override {}
        void ItemPlusWindowOpen(int num) override { ui_.ItemPlusWindowOpen(num); }
        void SendAnalytics_C_Item_Use(std::string_view kind, int number, int count) override;
        void SendAnalytics_C_Item_Get(std::string_view kind, int number, int change) override;

    private:
        UIManager& ui_;
    };

    engine::Sequence OpenWindowSequence(std::string screen);
    engine::Sequence BlackOnOffSequence();
    engine::Sequence FailPopupSequence();
    engine::Sequence SplashAndLoadSequence();
    void ShowTitlePanel(bool shown) const;
    void DestroyTitlePanel();
    void SyncWindows();
    void SyncWindow(UIWindow* window, bool show);
    void ApplyFadePools();
    [[nodiscard]] bool FirstStart() const;

    bool OpenAddress(const std::string& address, std::string_view what);
    // The error sound and a note: there is no address, or the desktop would not take it.
    void AddressRefused(bool noAddress);

    std::unique_ptr<Links> links_;
    engine::SequenceHandle ieOpenWindow;
    engine::SequenceHandle blackHandle_;
    engine::SequenceHandle failPopupHandle_;
    engine::SequenceHandle bootHandle_;
    bool booting_ = false;
    engine::ScopedFrameCallback tick_;
    engine::Node* canvas_ = nullptr;
    engine::Node* gameCanvas_ = nullptr;
    engine::Node* blackImage_ = nullptr;
    std::unique_ptr<InGameHud> hud_;
    std::unique_ptr<PopupManager> popups_;
    std::unique_ptr<KeyControls> keyControls_;
    std::vector<std::unique_ptr<UIWindow>> windows_;
    // Each window with its shown flag and the window its name finds, looked up once per change
    // of the list rather than by name twice a window every frame.
    struct WindowSync {
        UIWindow* window = nullptr;
        bool* flag = nullptr;
        UIWindow* named = nullptr;
    };
    std::vector<WindowSync> windowSyncs_;
    std::uint64_t windowsVersion_ = 1;
    std::uint64_t windowSyncsVersion_ = 0;
    std::uint64_t windowRemovals_ = 0;
    std::unique_ptr<TimedBonuses> timedBonuses_;
    std::unique_ptr<LocalAdNetwork> localAds_;
    BoosterFrontEnd boosterFrontEnd_{*this};
};

}  // namespace orbalune
