/*
 * Ties the game's screens together: which window is in front, which windows are slid in, the fade
 * between screens, the pause and the layout sizes. Build creates the canvas, overlay, HUD and
 * windows once and, given a runtime, registers Tick. Callers mostly just raise or drop a shown
 * flag; Tick handles the back key first, then SyncWindows slides the windows whose state differs
 * from their flag, then the shown windows and the HUD redraw. The window name kept by OpenWindow
 * is separate from those flags, so opening a window usually needs both. Work that spans frames
 * runs as sequences on the runtime, and most methods have a direct path for when there is none.
 */
#include "ui/UIManager.h"

#include <cmath>
#include <sstream>

#include "board/CellManager.h"
#include "editor/EditorStatic.h"
#include "engine/input/InputState.h"
#include "engine/scene/Button.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/services/IAudio.h"
#include "engine/store/PreferenceStore.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "level/CSVReader.h"
#include "services/IAdNetwork.h"
#include "services/SDKManager.h"
#include "shooter/BubbleShooter.h"
#include "ui/AudioManager.h"
#include "ui/InGameHud.h"
#include "ui/KeyControls.h"
#include "ui/LanguageManager.h"
#include "ui/Links.h"
#include "ui/LocalAdNetwork.h"
#include "ui/PlayWindows.h"
#include "ui/PopupManager.h"
#include "ui/TimedBonuses.h"
#include "ui/UIWindow.h"
#include "ui/UiKit.h"

namespace orbalune {

namespace {

// Screens taller than this (height over width, four decimals) are phones.
constexpr int kPhoneRatio = 17778;

// A default stream prints six significant digits, so 2.2222222 becomes "2.22222".
std::string RatioText(float ratio) {
    std::ostringstream out;
    out << ratio;
    return out.str();
}

}  // namespace

// Created here rather than in Build, because ShownFlag, Initialize and TimeCountDown use it
// without a null check. It receives this object while it is still being constructed.
UIManager::UIManager() : timedBonuses_(std::make_unique<TimedBonuses>(*this)) {}

// Running sequences hold this pointer and slides are keyed by window address, so both are stopped
// before the members are freed. The runtime must therefore outlive this object.
UIManager::~UIManager() {
    if (runtime != nullptr) {
        runtime->sequences().StopAll(this);
        for (const auto& window : windows_) {
            runtime->tweens().KillAll(window.get());
        }
    }
}

void UIManager::OpenWindow(std::string_view screen) {
    // A pause window is not remembered as a place to go back to: from "pause" the previous name
    // becomes empty, from "main" it becomes "main".
    prevWindow = currentWindow == "pause" ? std::string() : currentWindow;
    // Cancels a wait still running from an earlier call; otherwise its late end would overwrite
    // the name set by this one.
    if (runtime != nullptr) {
        runtime->sequences().StopSequence(ieOpenWindow);
    }
    if (screen.empty()) {
        currentWindow = prevWindow;
        return;
    }
    // The reported name changes at once, while currentWindow waits for the delay. FrontWindow()
    // reads this one, so it already names a window that is still sliding in.
    currentWindowReport = std::string(screen);
    windowHistory.push_back(currentWindowReport);
    if (sdkManager != nullptr) {
        sdkManager->SendAnalytics_I_Scene(currentWindowReport);
    }
    // Left empty during the delay, which makes BackButton and OnBackKey ignore the back key until
    // the window has settled.
    currentWindow.clear();
    if (runtime == nullptr) {
        currentWindow = currentWindowReport;
        return;
    }
    ieOpenWindow =
        runtime->sequences().StartSequence(this, OpenWindowSequence(std::string(screen)));
}

// The name is taken by value because the coroutine outlives the call, and a view of the caller's
// text could dangle by the time the wait ends.
engine::Sequence UIManager::OpenWindowSequence(std::string screen) {
    // Real time, so a paused game still finishes opening its pause window.
    co_await engine::WaitRealtime(kOpenWindowDelay);
    currentWindow = std::move(screen);
}

void UIManager::BoosterFrontEnd::SendAnalytics_C_Item_Use(std::string_view kind, int number,
                                                          int count) {
    if (ui_.sdkManager != nullptr) {
        ui_.sdkManager->SendAnalytics_C_Item_Use(kind, std::to_string(number), count);
    }
}

void UIManager::BoosterFrontEnd::SendAnalytics_C_Item_Get(std::string_view kind, int number,
                                                          int change) {
    if (ui_.sdkManager != nullptr) {
        ui_.sdkManager->SendAnalytics_C_Item_Get(kind, std::to_string(number), change);
    }
}

void UIManager::Initialize() {
    ResolutionSet();
    OptionSet();
    timedBonuses_->CheckCountTime();
}

void UIManager::TimeCountDown() {
    ++timeCountDowns;
    timedBonuses_->TimeCount();
}

// Derives camera, top bar and launcher sizes from the screen and the grid width, then hands them
// to the board, canvas, launcher and HUD, skipping those not set yet. It can be called again at
// any time, since nothing accumulates. For 1080 x 1920 and 11 columns, s is 1.7778 and r is 17778,
// so the fixed-ratio branch gives a camera size of 1.7777778 * 11.7 * 0.5 = 10.4.
void UIManager::ResolutionSet() {
    const float w = screenSize.x > 0.0f ? screenSize.x : 1080.0f;
    const float h = screenSize.y > 0.0f ? screenSize.y : 1920.0f;
    const float x = gameManager != nullptr ? static_cast<float>(gameManager->gridSizeX) : 11.0f;
    // Uses the fixed height of 10, not the camera size computed below: 10 * 2 * 1080 / 1920 =
    // 11.25, and 9 on a 1080 x 2400 screen.
    defaultCameraSizeWidth = defaultCameraSizeHeight * 2.0f * w / h;
    topbarHeightPixelAdjust = x < 20.0f ? -30.0f : x < 30.0f ? -20.0f : -10.0f;
    const float s = h / w;
    // Rounded half to even, as the ratio tests read it.
    const int r = static_cast<int>(std::nearbyint(s * 10000.0f));
    float c = 1920.0f;
    // Taller screens grow the camera with their ratio, so the board keeps filling the width: 1080
    // x 2400 gives 2.2222 * 11.7 * 0.5 = 13. At 16:9 or wider the ratio is pinned to 1.7777778
    // instead.
    if (r > kPhoneRatio) {
        ORB_LOG("[Device] Phone");
        screenSizeValue = s;
        defaultCameraSize = s * (x + 0.7f) * 0.5f;
        c = s * 1080.0f;
    } else {
        ORB_LOG("[Editor] Phone / [Device] Tablet");
        screenSizeValue = 1.7777778f;
        defaultCameraSize = screenSizeValue * (x + 0.7f) * 0.5f;
    }
    // Converts the bar's canvas units to world units: the camera shows twice its size over c units
    // of height. With 11 columns at 16:9 that is 10.4 * (232 - 30) * 2 / 1920, about 2.19.
    topbarHeight = screenSizeValue / 1.7778f *
                   (defaultCameraSize * (topBackgroundHeight + topbarHeightPixelAdjust) * 2.0f) / c;
    bottomCellheight = defaultCameraSize - (topbarHeight + 0.866f * x);
    // Two cubics in the column count: a is the launcher offset at 16:9, b how much it drops per
    // unit of extra camera size. For 11 columns a is about 5.4; at 16:9 the bracket below is 0 and
    // a is used as is, while at 1080 x 2400 it is 2.6 and the result about 5.16.
    const float a =
        0.6064575f * x + 0.001198186f * x * x - 0.0000069208086f * x * x * x - 1.4068015f;
    const float b =
        0.0036373741f * x + 0.00053026056f * x * x - 0.0000029819214f * x * x * x - 0.007910212f;
    adjustPortraitShooter = a - (screenSizeValue * 11.7f * 0.5f - 10.4f) * b;

    if (cellManager != nullptr) {
        // The camera glides until the lowest row sits this far from its centre.
        cellManager->defaultCameraSize = defaultCameraSize;
        cellManager->bottomCellheight = bottomCellheight;
    }

    // SetResolutionSize
    if (canvas_ != nullptr) {
        if (auto* layout = canvas_->GetComponent<engine::Canvas>()) {
            layout->SetScreenSize({w, h});
        }
    }
    if (r >= kPhoneRatio) {
        ORB_LOG("Screen Ratio : " + RatioText(s) + " (Phone)");
    } else {
        ORB_LOG("Screen Ratio : " + RatioText(s) + " (Tablet)");
    }
    // The line reaches 0 at a width of 11.25, so the buttons do not jump when the ratio crosses
    // 16:9. At 1080 x 2400 the width is 9 and the shift about 69.6.
    boosterButtonShift = r > kPhoneRatio ? 347.9378f - 30.9278f * defaultCameraSizeWidth : 0.0f;
    // Relative to the 11-column, 16:9 camera size of 10.4, and never below 1: a size of 13 gives
    // 1.25.
    shooterScale = std::max(defaultCameraSize / 10.4f, 1.0f);
    if (bubbleShooter != nullptr) {
        // The level start places the launcher below the bottom row with this factor.
        bubbleShooter->adjustPortraitShooter = adjustPortraitShooter;
        bubbleShooter->SetShooterScale(
            defaultCameraSize, gameManager != nullptr ? gameManager->m_eMission : EMission::NORMAL);
    }
    if (hud_ != nullptr) {
        hud_->ApplyScreenShape();
    }
}

// The paused flag follows each call, even without a runtime. Resuming sets the time scale to
// exactly 1, whatever it was before, and the early returns keep repeated calls out of the log.
void UIManager::TimePause(bool pause) {
    paused = pause;
    if (runtime == nullptr) {
        return;
    }
    float& scale = runtime->time().timeScale;
    if (pause) {
        if (scale == 0.0f) {
            return;
        }
        ORB_LOG("================================= PAUSE =================================");
        scale = 0.0f;
    } else {
        if (scale == 1.0f) {
            return;
        }
        ORB_LOG("================================= PLAY =================================");
        scale = 1.0f;
    }
}

// Without a game manager or a store the answer is false, so the fade then plays in full.
bool UIManager::FirstStart() const {
    return gameManager != nullptr && gameManager->preferenceStore != nullptr &&
           gameManager->preferenceStore->Get(PrefKeys::kFirstStart);
}

void UIManager::BlackOnOff(int /*num*/) {
    if (runtime == nullptr) {
        // No frames to fade over: straight to the darkest point and back.
        ApplyFadePools();
        blackAlpha = 0.0f;
        return;
    }
    // A new fade replaces a running one and carries on from the present alpha. The queued groups
    // stay in their pools until some fade reaches its darkest point.
    runtime->sequences().StopSequence(blackHandle_);
    blackHandle_ = runtime->sequences().StartSequence(this, BlackOnOffSequence());
}

bool UIManager::Fading() const {
    return runtime != nullptr && runtime->sequences().IsRunning(blackHandle_);
}

// Twenty frames to black, the swap of screens while nothing can be seen, then twenty frames back.
// Frames are counted, not seconds, so a time scale of 0 does not change the steps.
engine::Sequence UIManager::BlackOnOffSequence() {
    blackShown = true;
    for (int f = 0; f < kFadeFrames; ++f) {
        blackAlpha = std::min(1.0f, blackAlpha + kFadeStep);
        co_await engine::NextFrame();
    }
    // Twenty additions of 0.05 need not land exactly on 1 in floating point, so the end value is
    // set outright.
    blackAlpha = 1.0f;
    ApplyFadePools();
    // Read once at the darkest point. When it is true, or on a first start, the fade back is
    // skipped and black disappears at once. A true value also means gameManager is set, and no
    // wait lies between here and its use below.
    const bool goOn = gameManager != nullptr && gameManager->goToNextLevel;
    if (!goOn && !FirstStart()) {
        for (int f = 0; f < kFadeFrames; ++f) {
            blackAlpha = std::max(0.0f, blackAlpha - kFadeStep);
            co_await engine::NextFrame();
        }
    }
    blackAlpha = 0.0f;
    blackShown = false;
    if (goOn) {
        // Cleared before GameStart, so a fade begun from there does not start the level again.
        gameManager->goToNextLevel = false;
        const int cleared = gameManager->preferenceStore != nullptr
                                ? gameManager->preferenceStore->Get(PrefKeys::kClearLevel)
                                : gameManager->levelCount;
        // The level must be at most one past the last cleared one and must exist. With 4 cleared,
        // level 5 starts and level 6 only gets the error sound and a vibration. Without a store
        // the level count stands in for the cleared count, leaving only the second test to matter.
        if (cleared + 1 >= gameManager->level && gameManager->levelCount >= gameManager->level) {
            gameManager->GameStart();
        } else {
            if (audioManager != nullptr) {
                audioManager->ErrorSoundPlay();
            }
            gameManager->VibrationLight();
        }
    }
}

// Showing comes before hiding, so a node or main screen queued for both ends up hidden. The pools
// hold plain pointers, so a queued node must stay alive until the next fade. The play overlay
// itself is switched later, by SyncWindows.
void UIManager::ApplyFadePools() {
    for (engine::Node* node : openWindowPool) {
        node->SetActive(true);
    }
    for (engine::Node* node : closeWindowPool) {
        node->SetActive(false);
    }
    openWindowPool.clear();
    closeWindowPool.clear();
    if (openMainCanvas) {
        mainCanvasShown = true;
    }
    if (closeMainCanvas) {
        mainCanvasShown = false;
    }
    openMainCanvas = false;
    closeMainCanvas = false;
}

// Acts only on the two base screens. Clearing the name first makes OpenWindow record an empty
// previous window, so "in_game" or "main" is not kept as the one behind.
void UIManager::BackButton() {
    if (currentWindow.empty()) {
        return;
    }
    if (currentWindow == "in_game") {
        currentWindow.clear();
        PauseButton();
    } else if (currentWindow == "main") {
        currentWindow.clear();
        OpenWindow("quit");
        ShowWindow("quit");
    }
}

void UIManager::OnBackKey() {
    BackButton();
    // Empty means a window is still opening or BackButton has just begun opening one, so the same
    // press must not also close it.
    if (currentWindow.empty()) {
        return;
    }
    // The popup in front: the last shown window with a back button.
    // NOLINTNEXTLINE(modernize-loop-convert): backwards, the front window first.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        UIWindow& window = **it;
        // A shown window whose back button is missing or hidden is passed over, and the next one
        // behind it gets the press. The loop ends right after Press, because a handler that adds
        // or removes windows would invalidate the iterator.
        if (window.shown() && window.backButton != nullptr &&
            window.backButton->node().activeInHierarchy()) {
            window.backButton->Press();
            return;
        }
    }
}

// Sizes are recomputed both on leaving and on returning; the rest is for the return only. There
// the countdowns are brought up to date, and a game in progress is stopped behind the resume
// window, provided no other window is up.
void UIManager::OnApplicationPause(bool pause) {
    ResolutionSet();
    if (adNetwork != nullptr) {
        adNetwork->OnApplicationPause(pause);
    }
    if (pause) {
        return;
    }
    timedBonuses_->CheckCountTime();
    if (!mainCanvasShown && IsEnableShowPause()) {
        resumeWindowShown = true;
        TimePause(true);
        OpenWindow("pause");
    }
}

// True only while the play field is free of windows. It also guards the shop windows, not just the
// pause, so no two of them open over each other.
bool UIManager::IsEnableShowPause() const {
    if (startPopupShown || continueWindowShown || failPopupShown || failWindowShown ||
        clearPopupShown || clearWindowShown || tutorialWindowShown || pauseWindowShown ||
        resumeWindowShown || rewardWindowShown || moreBubbleWindowShown ||
        moreSpecialBubbleWindowShown) {
        return false;
    }
    if (gameCanvas_ == nullptr) {
        return true;
    }
    // Catches children that are active without one of the flags above. It relies on the permanent
    // parts holding the lowest indexes: Build makes the HUD before the windows, and a window that
    // slides in moves to the end of the list.
    for (std::size_t i = kPermanentOverlayChildren; i < gameCanvas_->childCount(); ++i) {
        if (gameCanvas_->child(i)->activeSelf()) {
            return false;
        }
    }
    return true;
}

// The check must come before the flag is raised, as IsEnableShowPause refuses once
// pauseWindowShown is set. That also makes a second press harmless.
void UIManager::PauseButton() {
    if (mainCanvasShown || !IsEnableShowPause()) {
        return;
    }
    pauseWindowShown = true;
    TimePause(true);
    OpenWindow("pause");
}

// NOLINTNEXTLINE(readability-make-member-function-const)
void UIManager::SpecialBubbleButton(int num) {
    if (gameManager == nullptr || bubbleShooter == nullptr || num < 0 || num > 3) {
        return;
    }
    // A booster the level does not allow stays locked.
    if (!gameManager->itemUseAble[static_cast<std::size_t>(num)]) {
        return;
    }
    bubbleShooter->SpecialBubbleReady(num);
}

// Also reached from the launcher through BoosterFrontEnd. Only the flag is raised here; the next
// SyncWindows slides the window in.
void UIManager::ItemPlusWindowOpen(int num) {
    if (!IsEnableShowPause()) {
        return;
    }
    moreSpecialBubbleNum = num;
    moreSpecialBubbleWindowShown = true;
    OpenWindow("more_special_bubble");
}

void UIManager::MoreBubbleWindowOpen() {
    if (!IsEnableShowPause()) {
        return;
    }
    moreBubbleWindowShown = true;
    OpenWindow("more_bubble");
}

void UIManager::PlaySound(std::string_view clip) const {
    // The screens' sounds are the audio manager's named ones, like every other sound.
    if (audioManager != nullptr && audioManager->audio != nullptr) {
        if (clip == kScrollSound) {
            audioManager->ScrollSoundPlay();
            return;
        }
        if (clip == kPopSound) {
            audioManager->PopSoundPlay();
            return;
        }
        if (clip == "error") {
            audioManager->ErrorSoundPlay();
            return;
        }
        if (clip == "click") {
            audioManager->ClickSoundPlay();
            return;
        }
        if (clip == "get") {
            audioManager->GetSoundPlay();
            return;
        }
        for (std::size_t i = 0; i < AudioManager::starSound.size(); ++i) {
            if (clip == AudioManager::starSound[i]) {
                audioManager->StarSoundPlay(static_cast<int>(i));
                return;
            }
        }
    }
    if (audio != nullptr) {
        audio->PlayEffect(clip, 1.0f);
    }
}

// A negative row, one past the end, or an empty cell gives the fallback, so callers can pass a row
// without checking the table: row 3 of a three-row table is already past the end.
std::string UIManager::Text(int row, std::string_view fallback) const {
    if (languageManager != nullptr && languageManager->languageReady && row >= 0 &&
        static_cast<std::size_t>(row) < languageManager->gameString.size() &&
        !languageManager->gameString[static_cast<std::size_t>(row)].empty()) {
        return languageManager->gameString[static_cast<std::size_t>(row)];
    }
    return std::string(fallback);
}

UIWindow* UIManager::Window(std::string_view name) const {
    for (const auto& window : windows_) {
        if (window->name == name) {
            return window.get();
        }
    }
    return nullptr;
}

engine::Button* UIManager::WindowButton(std::string_view window, std::string_view button) const {
    const UIWindow* found = Window(window);
    if (found == nullptr) {
        return nullptr;
    }
    engine::Button* result = nullptr;
    found->root->VisitWhile(
        [&](const engine::Node& n) {
            // A node of the right name without a Button leaves the result null, so the walk goes
            // on and a later node of that name can still match.
            if (n.name == button) {
                result = n.GetComponent<engine::Button>();
            }
            return result == nullptr;
        },
        true);
    return result;
}

// The reported name is not reset when its window closes, so it counts only while that window is
// really shown. Otherwise the windows are searched from the last added, skipping those that do not
// slide.
UIWindow* UIManager::ShownFrontWindow() const {
    UIWindow* named = Window(FrontWindow());
    if (named != nullptr && named->shown() && named->root != nullptr &&
        named->root->activeInHierarchy()) {
        return named;
    }
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        UIWindow& w = **it;
        if (w.shown() && w.slides && w.root != nullptr && w.root->activeInHierarchy()) {
            return &w;
        }
    }
    return nullptr;
}

// The version change makes SyncWindows rebuild its cached list. The returned reference survives
// later additions, because the vector moves only the owning pointers.
UIWindow& UIManager::AddWindow(std::unique_ptr<UIWindow> window) {
    ++windowsVersion_;
    windows_.push_back(std::move(window));
    return *windows_.back();
}

// Removes every window of that name and destroys it. Both counters go up even if none matches: one
// renews the cached list, the other stops a SyncWindows walk in progress before it touches a dead
// pointer.
void UIManager::RemoveWindow(std::string_view name) {
    ++windowsVersion_;
    ++windowRemovals_;
    std::erase_if(windows_, [&](const std::unique_ptr<UIWindow>& window) {
        if (window->name != name) {
            return false;
        }
        // The slide must end before the window is destroyed, or the tween would go on writing to
        // freed memory.
        if (runtime != nullptr) {
            runtime->tweens().KillAll(window.get());
        }
        return true;
    });
}

// The flag is raised along with the slide, or the next SyncWindows would find it false and slide
// the window straight out again.
void UIManager::ShowWindow(std::string_view name) {
    if (bool* flag = ShownFlag(name)) {
        *flag = true;
    }
    if (UIWindow* window = Window(name)) {
        SlideWindow(*window, true);
    }
}

// Runs once; a later call returns because the canvas exists. Order matters: the HUD comes before
// the windows so its nodes keep the low indexes, and the ads need the HUD's bottom part.
void UIManager::Build(engine::Node& uiRoot) {
    if (canvas_ != nullptr) {
        return;
    }
    // A screen-space canvas of its own: the scene's UI node also holds world-space parts (the
    // star targets, the hit-target panel) that follow the board.
    engine::Node& screen = uiRoot.AddChild("UICanvas");
    screen.rect = engine::RectTransform{};
    screen.AddComponent<engine::Canvas>().sortingOrder = 10;
    canvas_ = &screen;
    engine::Node& overlay = screen.AddChild("GameCanvas");
    engine::RectTransform fill;
    fill.Stretch();
    overlay.rect = fill;
    gameCanvas_ = &overlay;
    popups_ = std::make_unique<PopupManager>(*this);
    keyControls_ = std::make_unique<KeyControls>(*this);
    // A front end already set on the launcher is kept.
    if (bubbleShooter != nullptr && bubbleShooter->boosterFrontEnd == nullptr) {
        bubbleShooter->boosterFrontEnd = &boosterFrontEnd_;
    }
    hud_ = std::make_unique<InGameHud>(*this, overlay);
    BuildPlayWindows(*this, overlay);
    // Videos play over every screen, the main one too.
    localAds_ = std::make_unique<LocalAdNetwork>(*this);
    localAds_->Build(screen, hud_->bottom);
    // Added after the overlay and the ads so that it covers both. It takes touches while active,
    // which blocks the screens below during a fade.
    engine::Node& black = screen.AddChild("BlackImage");
    black.rect = fill;
    UiKit::Picture(black, "", engine::Color::Clear()).raycastTarget = true;
    blackImage_ = &black;
    black.SetActive(false);
    overlay.SetActive(!mainCanvasShown);
    // Without a runtime nothing is registered, and Tick has to be called directly.
    if (runtime != nullptr) {
        tick_ = runtime->RegisterScoped(engine::FramePhase::LateUpdate,
                                        [this](const engine::Time&) { Tick(); });
    }
    // Repeated at the end because an earlier call had no canvas or HUD to apply the sizes to.
    ResolutionSet();
}

void UIManager::SyncWindow(UIWindow* window, bool show) {
    if (window == nullptr || window->shown() == show) {
        return;
    }
    SlideWindow(*window, show);
}

// Nothing happens, not even a sound, when the window is already in the wanted state. On the way
// in, onShow runs before refresh, so the first drawing sees whatever onShow has set.
void UIManager::SlideWindow(UIWindow& window, bool show) {
    if (window.shown() == show) {
        return;
    }
    engine::TweenRunner* tweens = runtime != nullptr ? &runtime->tweens() : nullptr;
    // Every window slide has its whoosh; the banners come and go quietly.
    if (window.name.find("popup") == std::string::npos) {
        PlaySound("scroll");
    }
    if (!show) {
        window.SlideOut(tweens);
        return;
    }
    window.SlideIn(tweens);
    // Brings the window in front of its siblings, whatever order they were built in.
    window.root->SetAsLastSibling();
    if (window.onShow) {
        window.onShow();
    }
    if (window.refresh) {
        window.refresh();
    }
    // Restarts the wait, so an older banner's timer cannot end this one early.
    if (window.name == "fail_popup" && runtime != nullptr) {
        runtime->sequences().StopSequence(failPopupHandle_);
        failPopupHandle_ = runtime->sequences().StartSequence(this, FailPopupSequence());
    }
}

// NOLINTNEXTLINE(readability-make-member-function-const)
engine::Sequence UIManager::FailPopupSequence() {
    // The banner stays long enough to be read, then the fail window takes over.
    co_await engine::WaitRealtime(1.2f);
    // Checked again after the wait, because the flag may have been dropped meanwhile and the level
    // must then not fail.
    if (failPopupShown && gameManager != nullptr) {
        gameManager->LevelFail();
    }
}

// Returns a pointer into this object, so callers can both read and set the flag and SyncWindows
// can keep it between frames. Names outside the table are passed to the timed bonuses. The array
// size must match the entries: too many do not compile, too few leave entries with an empty name
// and a null member pointer.
bool* UIManager::ShownFlag(std::string_view name) {
    struct Entry {
        std::string_view name;
        bool UIManager::*flag;
    };
    static constexpr std::array<Entry, 15> kFlags = {{
        {"game_ready", &UIManager::startPopupShown},
        {"out_of_shot", &UIManager::continueWindowShown},
        {"fail_popup", &UIManager::failPopupShown},
        {"fail", &UIManager::failWindowShown},
        {"clear_popup", &UIManager::clearPopupShown},
        {"clear", &UIManager::clearWindowShown},
        {"reward", &UIManager::rewardWindowShown},
        {"more_bubble", &UIManager::moreBubbleWindowShown},
        {"more_special_bubble", &UIManager::moreSpecialBubbleWindowShown},
        {"pause", &UIManager::pauseWindowShown},
        {"resume", &UIManager::resumeWindowShown},
        {"setting", &UIManager::settingWindowShown},
        {"language", &UIManager::languageWindowShown},
        {"quit", &UIManager::quitWindowShown},
        {"achievement", &UIManager::achievementWindowShown},
    }};
    for (const Entry& e : kFlags) {
        if (e.name == name) {
            return &(this->*e.flag);
        }
    }
    return timedBonuses_->WindowFlag(name);
}

void UIManager::SyncWindows() {
    if (gameCanvas_ != nullptr && gameCanvas_->activeSelf() == mainCanvasShown) {
        gameCanvas_->SetActive(!mainCanvasShown);
    }
    // The versions start at 1 and 0, so the first call always fills the list. If two windows share
    // a name, both entries lead to the first of them.
    if (windowSyncsVersion_ != windowsVersion_) {
        windowSyncs_.clear();
        for (const auto& window : windows_) {
            windowSyncs_.push_back({window.get(), ShownFlag(window->name), Window(window->name)});
        }
        windowSyncsVersion_ = windowsVersion_;
    }
    // Windows made while another is shown are synced from the next frame on; one taken out
    // ends this frame's walk, as its entry is gone.
    const std::uint64_t removals = windowRemovals_;
    for (const WindowSync& sync : windowSyncs_) {
        if (windowRemovals_ != removals) {
            break;
        }
        // A flag takes precedence over shownWhen. A window with neither is left alone here and
        // moves only through direct SlideWindow calls.
        if (sync.flag != nullptr) {
            SyncWindow(sync.named, *sync.flag);
        } else if (sync.window->shownWhen) {
            SyncWindow(sync.named, sync.window->shownWhen());
        }
    }
    if (blackImage_ != nullptr) {
        // blackShown keeps the image active at the start of a fade, when its alpha may still be 0.
        const bool show = blackShown || blackAlpha > 0.0f;
        if (blackImage_->activeSelf() != show) {
            blackImage_->SetActive(show);
        }
        blackImage_->GetComponent<engine::Image>()->color = {0.0f, 0.0f, 0.0f, blackAlpha};
    }
}

// The guard lets this run once, however often the back key is pressed. Normal speed is restored
// because a paused game would hand the editor a time scale of 0. The callback comes last, after
// the game's own state has been let go.
void UIManager::BackToEditor() {
    if (returningToEditor) {
        return;
    }
    returningToEditor = true;
    ORB_LOG("Load Editor Scene");
    if (runtime != nullptr) {
        runtime->time().timeScale = 1.0f;
    }
    EditorStatic::isGame = false;
    if (returnToEditor) {
        returnToEditor();
    }
}

void UIManager::Tick() {
    if (input != nullptr && input->GetKeyDown(engine::Key::Back)) {
        // In the editor's test play the back key leaves the game instead of its screens.
        if (CSVReader::isLevelEditor && returnToEditor) {
            BackToEditor();
        } else {
            OnBackKey();
        }
    }
    // Comes after the back key, so a flag changed by the press already moves its window this
    // frame, and before the redraws, so a window that has just appeared is refreshed too.
    SyncWindows();
    if (keyControls_ != nullptr) {
        // Real frame time, so the keys still work in the pause window while game time stands
        // still.
        keyControls_->Tick(runtime != nullptr ? runtime->time().unscaledDeltaTime() : 0.0f);
    }
    // A refresh must not add or remove windows, as this loop walks the list itself and not a copy.
    for (const auto& window : windows_) {
        if (window->shown() && window->refresh) {
            window->refresh();
        }
    }
    if (hud_ != nullptr && gameCanvas_ != nullptr && gameCanvas_->activeSelf()) {
        hud_->Refresh();
    }
}

}  // namespace orbalune
