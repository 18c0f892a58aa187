/*
 * Builds the main screen's map, buttons and popups once, then keeps them in step each frame. Map
 * travel is measured along the canvas from the bottom edge, and helpers convert it to and from map
 * units so that placement and scroll limit share one scale. Whatever moves the map must be
 * followed by scrollController.OnScrolled and FollowMap, or the rows and backdrop stay behind.
 * Update drives the button slides, the limit and the marker while the main canvas is shown. The
 * callbacks left in uiManager capture this screen, so OnDestroy clears them. Build has to run
 * before the other methods, many of which use its nodes unchecked.
 */
#include "ui/MainScreen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/input/InputState.h"
#include "engine/scene/Button.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/ScrollView.h"
#include "engine/store/PreferenceStore.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "ui/BonusCounters.h"
#include "ui/BonusWindows.h"
#include "ui/LanguageManager.h"
#include "ui/MainPopups.h"
#include "ui/RightToLeftMirror.h"
#include "ui/TimedBonuses.h"
#include "ui/UIManager.h"
#include "ui/UiKit.h"

namespace orbalune {

namespace {

namespace Kit = UiKit;

// Both paddings are cast to int when BuildMap hands them over, so a fraction here would be
// dropped.
constexpr float kMapPaddingBottom = 120.0f;
constexpr float kMapPaddingTop = 900.0f;
constexpr float kCloudHeight = 620.0f;
// The cloud starts this far above the last level's button.
constexpr float kCloudGap = 110.0f;
// The marker's base stands this far beside the button's centre; its tip reaches the highlight.
constexpr float kMarkerDistance = 214.0f;
// The marker bobs at full swing for this long, then fades to rest over one more second.
constexpr float kMarkerBobSeconds = 4.0f;
// The backdrop sinks this share of the map's climb, until its top edge reaches the screen's.
constexpr float kBackdropFollow = 0.05f;
// The English fallback, used wherever the translated row can't be fetched, and the text the toast
// is built with.
constexpr const char* kComingSoon = "Coming soon";
// "Lv.{0}" in each language: the shortcut's next level.
constexpr int kRowLevelShortcut = 351;

// The level shown on the shortcut and the one it opens both come from here, so the two can't
// disagree. Without a preference store the player counts as having cleared nothing.
int NextLevelOf(const GameManager& gm) {
    const int clear =
        gm.preferenceStore != nullptr ? gm.preferenceStore->Get(PrefKeys::kClearLevel) : 0;
    return LevelButtonManager::NextLevel(clear, gm.levelCount);
}

}  // namespace

// The screens play their sounds through the one player the game scene was given.
void MainScreen::Sound(const char* clip) const {
    // Without a UI manager the screen is silent rather than failing.
    if (uiManager != nullptr) {
        uiManager->PlaySound(clip);
    }
}

void MainScreen::Build(engine::Vec2 canvasSize) {
    canvasSize_ = canvasSize;
    engine::Node& self = node();
    // A node that already has a rect keeps its layout; one without gets a rect stretched over its
    // parent.
    if (!self.rect) {
        self.rect.emplace();
        self.rect->Stretch();
    }
    mainCanvas = &Kit::Fill(self, "MainCanvas");
    // The context is handed to each level button by the row builder in BuildMap, so it is filled
    // before the first rows are made.
    context.gameManager = gameManager;
    context.resourceManager = resourceManager;
    // One callback opens the level start window for the map's buttons and, through uiManager, for
    // callers outside this screen. It captures this, so it must not outlive the screen.
    context.levelStart = [this](int level) { missionWindow.MissionWindowOpen(level); };
    if (uiManager != nullptr) {
        uiManager->openLevelWindow = context.levelStart;
    }

    // The sea and the moon, sized to cover any screen shape (the picture is 1080 x 2400).
    background_ = &Kit::PictureBox(*mainCanvas, "Background", "bg_menu", {}, {1080.0f, 2400.0f});

    BuildMap(*mainCanvas, canvasSize);
    BuildButtons(*mainCanvas);

    missionWindow.gameManager = gameManager;
    missionWindow.uiManager = uiManager;
    missionWindow.languageManager = languageManager;
    missionWindow.tweens = tweens;
    missionWindow.Build(*mainCanvas);
    if (uiManager != nullptr) {
        BuildMainPopups(*uiManager, *mainCanvas);
        // These two callbacks also capture this and are reset in OnDestroy.
        uiManager->showToast = [this](const std::string& text) { ShowToast(text); };
        uiManager->levelScrollPosSet = [this] { LevelScrollPosSet(); };
        dailyPuzzleWindow.gameManager = gameManager;
        dailyPuzzleWindow.missionWindow = &missionWindow;
        dailyPuzzleWindow.Build(*uiManager, *mainCanvas);
        missionWindow.onDailyClose = [this] { dailyPuzzleWindow.Open(); };
    }

    ConnectKeys();
    // Made after the map, the buttons and the popups, so it starts as a later sibling than they
    // are; ShowToast moves it to the end again each time.
    toast = &Kit::Box(*mainCanvas, "Toast", {0.5f, 0.5f}, {0.0f, -420.0f}, {640.0f, 120.0f});
    toast->rect->pivot = {0.5f, 0.5f};
    Kit::Picture(*toast, "", engine::Color{0.08f, 0.05f, 0.2f, 0.88f});
    Kit::Label(*toast, "Text", kComingSoon, {}, {600.0f, 100.0f}, 48.0f,
               Kit::MenuText(Kit::kMenuTextGold));
    // The toast is only a note: taps pass through it to whatever lies beneath.
    toast->AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
    toast->SetActive(false);

    // The lambda is called on the spot. It gives each of the kRowCount rows its own index as data;
    // the count doesn't depend on how many levels the game has.
    scrollController.SetCellData([] {
        std::vector<ScrollItem> items(kRowCount);
        for (int i = 0; i < kRowCount; ++i) {
            items[static_cast<std::size_t>(i)].count = i;
        }
        return items;
    }());
    // Resize sets the viewport length and loads the rows, which the placements below measure
    // against.
    Resize(canvasSize);
    // LevelScrollPosSet places the cloud too, but returns early without a game manager; this call
    // covers that case.
    PlaceCloud();
    LevelScrollPosSet();
}

// Refits everything that depends on the canvas size: the backdrop, the viewport length and the
// live rows. The viewport length comes before the reload, and the reload before OnScrolled, so
// that the rows are chosen for the new height. The map's own position is left as it is.
void MainScreen::Resize(engine::Vec2 canvasSize) {
    canvasSize_ = canvasSize;
    backgroundFill_.backgroundImage = background_;
    // The fill takes the real screen size when a canvas is set; otherwise the canvas size stands
    // in for both.
    backgroundFill_.SetResolution(canvas != nullptr ? canvas->screenSize() : canvasSize,
                                  canvasSize);
    scrollController.viewportLength = canvasSize.y;
    scrollController.ReloadData(false);
    scrollController.OnScrolled(MapPosition());
    FollowMap();
}

// Undoes what Build left in objects that can outlive this screen: the registered windows, the
// callbacks, the key focus and the running tweens.
void MainScreen::OnDestroy() {
    // The popups' nodes go with this screen.
    if (uiManager != nullptr) {
        for (std::string_view name : kMainPopupNames) {
            uiManager->RemoveWindow(name);
        }
        uiManager->RemoveWindow(DailyPuzzleWindow::kName);
        for (std::string_view name : kBonusWindowNames) {
            uiManager->RemoveWindow(name);
        }
        // Each of these functions captures this; left in place, a later call would reach a
        // destroyed screen.
        uiManager->showToast = nullptr;
        uiManager->openLevelWindow = nullptr;
        uiManager->levelScrollPosSet = nullptr;
        DisconnectKeys();
    }
    if (tweens != nullptr) {
        // Tweens are killed by owner address. The first two match the owners passed in the slide
        // methods and in ShowToast, whose closures write to nodes and members of this screen.
        tweens->KillAll(&mainSlideGroups);
        tweens->KillAll(&toast);
        tweens->KillAll(&missionWindow);
    }
}

// Sets up the clipped viewport, its content node, the recycling controller and the scroll view. No
// rows are made here: the controller is given a builder, and Build loads the data later.
void MainScreen::BuildMap(engine::Node& parent, engine::Vec2 canvasSize) {
    engine::Node& viewport = Kit::Fill(parent, "LevelMap");
    viewport.rect->clipChildren = true;
    engine::Node& content = viewport.AddChild("Content");
    content.rect.emplace();

    scrollController.scrollDirection = ScrollController::Direction::Vertical;
    scrollController.scrollReverse = true;  // level 1 at the bottom
    scrollController.defaultCellSize = kRowSize;
    scrollController.spacing = 0.0f;
    // Index 2 takes the top padding and index 3 the bottom one.
    scrollController.contentPadding[2] = static_cast<int>(kMapPaddingTop);
    scrollController.contentPadding[3] = static_cast<int>(kMapPaddingBottom);
    scrollController.activePadding = kRowSize * 0.5f;
    scrollController.viewportLength = canvasSize.y;
    scrollController.content = &content;

    // Kept first: the start of the path; kept last: the cloud over the levels still to come.
    engine::Node& start = content.AddChild("MapStart");
    start.rect.emplace();
    start.rect->anchorMin = {0.5f, 0.0f};
    start.rect->anchorMax = {0.5f, 0.0f};
    start.rect->sizeDelta = {300.0f, 300.0f};
    // Stands at the x of path point 0, one step before level 1, so the path has a place to start
    // from.
    start.rect->anchoredPosition = {ScrollCell::PathPoint(0, kButtonsPerRow, kRowSize).x, 90.0f};
    scrollController.firstSiblingLock = &start;

    comingSoonCloud = &content.AddChild("ComingSoonCloud");
    comingSoonCloud->rect.emplace();
    comingSoonCloud->rect->anchorMin = {0.5f, 0.0f};
    comingSoonCloud->rect->anchorMax = {0.5f, 0.0f};
    // With the pivot on the bottom edge, PlaceCloud sets where the cloud begins. It then reaches
    // from 110 to 730 units above the last level's button.
    comingSoonCloud->rect->pivot = {0.5f, 0.0f};
    comingSoonCloud->rect->sizeDelta = {1000.0f, kCloudHeight};
    const std::array<std::pair<engine::Vec2, float>, 9> puffs = {{
        {{-330.0f, 60.0f}, 300.0f},
        {{-150.0f, 130.0f}, 380.0f},
        {{60.0f, 170.0f}, 420.0f},
        {{270.0f, 120.0f}, 360.0f},
        {{400.0f, 50.0f}, 260.0f},
        {{-420.0f, -40.0f}, 220.0f},
        {{-180.0f, -30.0f}, 300.0f},
        {{110.0f, -20.0f}, 320.0f},
        {{340.0f, -50.0f}, 240.0f},
    }};
    for (std::size_t i = 0; i < puffs.size(); ++i) {
        // Each puff is drawn at four fifths of its width, so one 300 wide is 240 high.
        Kit::PictureBox(*comingSoonCloud, "Puff_" + std::to_string(i), "special0_4", puffs[i].first,
                        {puffs[i].second, puffs[i].second * 0.8f});
    }
    Kit::Label(*comingSoonCloud, "Text", kComingSoon, {0.0f, 40.0f}, {700.0f, 110.0f}, 72.0f,
               Kit::MenuText(Kit::kTextLight), StringRow::kComingSoon, languageManager);
    Kit::Label(*comingSoonCloud, "SubText", "More levels are on their way!", {0.0f, -50.0f},
               {800.0f, 70.0f}, 40.0f,
               Kit::MenuText(engine::Color{0.35f, 0.3f, 0.6f, 1.0f}, "body"),
               StringRow::kMoreLevelsSoon, languageManager);
    if (engine::Node* sub = comingSoonCloud->FindChild("SubText")) {
        sub->text->outlineWidth = 0.0f;
    }
    scrollController.lastSiblingLock = comingSoonCloud;

    // Fills a new row with its parts; later the row is reused for other levels, so nothing here
    // depends on a level number. Dots are made before buttons, as later siblings are drawn on top
    // and the path should run beneath the buttons.
    scrollController.cellObject = [this](engine::Node& row, ScrollCell& cell) {
        cell.rowSize = kRowSize;
        for (int b = 0; b < kButtonsPerRow; ++b) {
            // Dots are stored in one flat list, kDotsPerStep for the first button and then as many
            // for the second. They are all created at the same spot, with no place on the path
            // yet.
            for (int d = 0; d < ScrollCell::kDotsPerStep; ++d) {
                engine::Node& dot = Kit::PictureBox(row, "Dot", "guide_dot", {}, {30.0f, 30.0f});
                dot.GetComponent<engine::Image>()->color = engine::Color{1.0f, 0.95f, 0.8f, 0.8f};
                cell.pathDots.push_back(&dot);
            }
        }
        for (int b = 0; b < kButtonsPerRow; ++b) {
            cell.levelButtonManagers.push_back(
                &LevelButtonManager::Build(row, "LevelButton_" + std::to_string(b), context));
        }
    };

    scrollView = &viewport.AddComponent<engine::ScrollView>();
    scrollView->content = &content;
    scrollView->vertical = true;
    scrollView->horizontal = false;
    scrollView->scrollSensitivity = 90.0f;
    // Runs when the scroll view reports movement. The normalized value is ignored, since the
    // position is read back from the content in canvas units.
    scrollView->onValueChanged.AddListener([this](engine::Vec2 /*normalized*/) {
        scrollController.OnScrolled(MapPosition());
        FollowMap();
        // Held as the map moves too, so a fling drawn after this frame's check never shows a
        // frame past the limit.
        HoldScrollLimit();
    });

    // A child of the main canvas, not of the scrolling content, so it doesn't travel with the map
    // and is placed anew each frame in ScrollViewMovingCheck.
    currentLevelPoint = &Kit::Box(parent, "CurrentLevelPoint", {0.5f, 0.5f}, {}, {76.0f, 116.0f});
    // Turned about the chevrons' base, which stays away from the button.
    currentLevelPoint->rect->pivot = {0.5f, 0.0f};
    Kit::Picture(*currentLevelPoint, "aim_arrow", Kit::kMenuTextGold);
    currentLevelPoint->SetActive(false);
}

void MainScreen::BuildButtons(engine::Node& parent) {
    // Makes one round violet button with an icon and ties it to a member function. The returned
    // pointer lets callers hang a badge or a mirror on the button's node.
    const auto round = [&](engine::Node& group, const std::string& name, const char* icon,
                           engine::Vec2 at, void (MainScreen::*handler)()) {
        // The press handler copies the member pointer, because round's own parameters are gone by
        // the time the button is pressed.
        engine::Button& b = Kit::MakeButton(
            group, name, "button_round_violet", at, {150.0f, 150.0f},
            [this, handler] { (this->*handler)(); }, Kit::kMenuButton);
        Kit::PictureBox(b.node(), "Icon", icon, {}, {88.0f, 88.0f});
        return &b;
    };

    // Top: the coin balance and the settings.
    engine::Node& top =
        Kit::Box(parent, "TopButtons", {0.5f, 1.0f}, {}, {1080.0f, 220.0f}, Kit::Pivot::AtAnchor);
    engine::Node& coins =
        Kit::Box(top, "Coins", {0.0f, 0.5f}, {40.0f, 0.0f}, {320.0f, 110.0f}, Kit::Pivot::AtAnchor);
    Kit::Picture(coins, "gauge_bg", engine::Color{1.0f, 1.0f, 1.0f, 0.92f});
    engine::Node& coinIcon =
        Kit::PictureBox(coins, "Icon", "coin", {-110.0f, 0.0f}, {92.0f, 92.0f});
    coinLabel = &Kit::Label(coins, "Count", "0", {40.0f, 0.0f}, {200.0f, 90.0f}, 52.0f,
                            Kit::MenuText(Kit::kMenuTextGold));
    engine::Button* settings = round(top, "SettingsButton", "icon_settings", {440.0f, 0.0f},
                                     &MainScreen::OnButton_Settings);
    // Right to left the screen reads from the right: the balance and the settings change
    // sides, and the side columns too.
    for (engine::Node* n : {&coins, &coinIcon, coinLabel, &settings->node()}) {
        RightToLeftMirror::Add(*n, RightToLeftMirror::kPlace, languageManager);
    }

    // Left: the timed bonuses.
    engine::Node& left = Kit::Box(parent, "LeftButtons", {0.0f, 0.5f}, {20.0f, 120.0f},
                                  {170.0f, 560.0f}, Kit::Pivot::AtAnchor);
    round(left, "DailyBonusButton", "icon_calendar", {0.0f, 190.0f},
          &MainScreen::OnButton_DailyBonus);
    round(left, "LuckySpinButton", "icon_lucky_wheel", {0.0f, 0.0f},
          &MainScreen::OnButton_LuckySpin);
    round(left, "FreeCoinButton", "icon_video", {0.0f, -190.0f}, &MainScreen::OnButton_FreeCoin);
    // One BonusCounters serves both columns: it lives on the left node, and AddSale below gives it
    // the sale button on the right. It must therefore exist before the right column is filled.
    auto& counters = left.AddComponent<BonusCounters>();
    counters.uiManager = uiManager;
    counters.Build();

    // Right: the daily missions and more games.
    engine::Node& right = Kit::Box(parent, "RightButtons", {1.0f, 0.5f}, {-20.0f, 120.0f},
                                   {170.0f, 560.0f}, Kit::Pivot::AtAnchor);
    dailyPuzzleWindow.BuildBadge(round(right, "DailyPuzzleButton", "icon_trophy", {0.0f, 190.0f},
                                       &MainScreen::OnButton_DailyPuzzle)
                                     ->node());
    counters.AddSale(
        round(right, "SaleButton", "icon_timer", {0.0f, 0.0f}, &MainScreen::OnButton_Sale)->node());
    round(right, "MoreGamesButton", "icon_plus", {0.0f, -190.0f}, &MainScreen::OnButton_MoreGames);
    for (engine::Node* column : {&left, &right}) {
        RightToLeftMirror::Add(*column, RightToLeftMirror::kPlace, languageManager);
    }

    // Bottom: the shortcut to the next level.
    engine::Node& bottom = Kit::Box(parent, "BottomButtons", {0.5f, 0.0f}, {0.0f, 40.0f},
                                    {1080.0f, 220.0f}, Kit::Pivot::AtAnchor);
    engine::Button& shortcut = Kit::MakeButton(
        bottom, "ShortcutButton", "button_gold", {}, {560.0f, 180.0f},
        [this] { OnButton_Shortcut(); }, Kit::kMenuButton);
    engine::Node& play =
        Kit::PictureBox(shortcut.node(), "Icon", "icon_play", {-180.0f, 6.0f}, {90.0f, 90.0f});
    shortcutLabel = &Kit::Label(shortcut.node(), "Text", "Lv.1", {40.0f, 6.0f}, {360.0f, 130.0f},
                                76.0f, Kit::MenuText());
    shortcutLabel->text->maxLines = 1;
    // The arrow points the way the text reads.
    RightToLeftMirror::Add(play, RightToLeftMirror::kPlace | RightToLeftMirror::kFlip,
                           languageManager);
    RightToLeftMirror::Add(*shortcutLabel, RightToLeftMirror::kPlace, languageManager);
    if (languageManager != nullptr) {
        // The listener stays registered with the language manager, so it holds liveness tokens for
        // both sides and does nothing once either has gone. ShowShortcutLevel reads both objects.
        languageManager->onLanguageSet.AddListener(
            [this, self = Liveness(), manager = languageManager->Liveness()](int /*num*/) {
                if (!self.expired() && !manager.expired()) {
                    ShowShortcutLevel();
                }
            });
    }

    // The order matters in two ways: slideHome_ is matched to this list by index, and the last
    // group's tween is the one that ends a slide.
    mainSlideGroups = {&top, &left, &right, &bottom};
    slideHome_.clear();
    // Homes are taken once, while the groups stand at rest, so repeated slides can't drift.
    for (engine::Node* g : mainSlideGroups) {
        slideHome_.push_back(g->rect->anchoredPosition);
    }
}

// Rows are counted from 0 and hold two levels each: level 1 falls in row 0 (1 / 2), levels 2 and 3
// in row 1. The result is the row's start, plus half a row to its middle, plus the button's offset
// on the path.
float MainScreen::LevelAlong(int level) const {
    const int row = level / kButtonsPerRow;
    const engine::Vec2 p = ScrollCell::PathPoint(level, kButtonsPerRow, kRowSize);
    return scrollController.CellHead(row) + kRowSize * 0.5f + p.y;
}

// At 1600600 units the result puts level 1 at 30% of the viewport height. At 1600400, 200 units
// lower, it is two steps of 170 higher, so 340 canvas units further up. The result can be
// negative, because level 1 may lie less than 30% of a screen above the map's bottom.
float MainScreen::AlongOfMapUnits(float units) const {
    // Map units kMapUnitsStart put level 1 at the next level's height; each 100 below climb a
    // level.
    const double first = static_cast<double>(LevelAlong(1)) -
                         static_cast<double>(scrollController.viewportLength) * kCurrentLevelHeight;
    // Worked out in double: near 1.6 million a float moves in steps of 0.125, and further rounding
    // in the arithmetic would add to that.
    return static_cast<float>(first + (static_cast<double>(kMapUnitsStart) - units) /
                                          kMapUnitsPerLevel * kLevelStep);
}

// The inverse of AlongOfMapUnits, using the same starting point; change one and the other must
// follow. It also depends on the viewport length, so the same canvas position gives other units
// after a resize.
float MainScreen::MapUnitsOf(float along) const {
    const double first = static_cast<double>(LevelAlong(1)) -
                         static_cast<double>(scrollController.viewportLength) * kCurrentLevelHeight;
    return static_cast<float>(static_cast<double>(kMapUnitsStart) -
                              (static_cast<double>(along) - first) / kLevelStep *
                                  kMapUnitsPerLevel);
}

// Without a game manager the level count is taken as 0 and the cloud sits above the path's
// starting point.
void MainScreen::PlaceCloud() const {
    const int levelCount = gameManager != nullptr ? gameManager->levelCount : 0;
    comingSoonCloud->rect->anchoredPosition = {0.0f, LevelAlong(levelCount) + kCloudGap};
}

float MainScreen::ScrollLimit() const {
    if (gameManager == nullptr) {
        // The largest float can't be exceeded, so HoldScrollLimit never acts in this case.
        return std::numeric_limits<float>::max();
    }
    return AlongOfMapUnits(static_cast<float>(gameManager->scrollLimit));
}

// Reads the position from the content node itself, so there is no second copy to keep in step.
// Before the scroll view and its content exist, the map counts as being at the bottom.
float MainScreen::MapPosition() const {
    if (scrollView == nullptr || scrollView->content == nullptr || !scrollView->content->rect) {
        return 0.0f;
    }
    return scrollController.AlongOf(scrollView->content->rect->anchoredPosition);
}

float MainScreen::ContentPosition() const {
    return MapUnitsOf(MapPosition());
}

// Doesn't apply the upper limit: callers that may overshoot call HoldScrollLimit afterwards. Any
// motion still running must be stopped first, or it carries the map on from here.
void MainScreen::SetContentPosition(float units) {
    // The map starts at its bottom edge: nothing lies below level 1.
    const float along = std::max(0.0f, AlongOfMapUnits(units));
    scrollView->SetContentPosition(scrollController.ContentPositionFor(along));
    scrollController.OnScrolled(MapPosition());
    FollowMap();
}

// A limit below the map's bottom edge is raised to 0, so the map is never pulled under its start.
bool MainScreen::HoldScrollLimit() {
    // Compared along the canvas, where the position set here reads back exactly, so a map
    // resting on the limit is not stopped again and can be flung back down.
    const float limit = std::max(0.0f, ScrollLimit());
    if (MapPosition() <= limit) {
        return false;
    }
    // The motion is stopped before the position is set; otherwise the rest of a fling would push
    // past the limit again.
    scrollView->StopMovement();
    scrollView->SetContentPosition(scrollController.ContentPositionFor(limit));
    scrollController.OnScrolled(MapPosition());
    FollowMap();
    return true;
}

void MainScreen::FollowMap() const {
    if (background_ == nullptr || !background_->rect) {
        return;
    }
    // Half of what the picture has to spare over the canvas height. A 2400 high picture on a 1920
    // high canvas gives 240; a canvas taller than the picture gives 0, and the backdrop stays
    // centred.
    const float spare = std::max(0.0f, (background_->rect->sizeDelta.y - canvasSize_.y) * 0.5f);
    // In that example the sink stops at 480, reached after 9600 units of climb, about 56 levels.
    const float sink = std::min(MapPosition() * kBackdropFollow, 2.0f * spare);
    // Starts raised by the spare, with the bottom edges level, and ends lowered by it, with the
    // top edges level: from 240 down to -240 in the example.
    background_->rect->anchoredPosition = {0.0f, spare - sink};
}

// Called every frame, so the label's text is rebuilt only when the balance differs from the one
// last shown. The initial -1 makes a balance of 0 count as new.
void MainScreen::ShowCoins() {
    if (coinLabel == nullptr || gameManager == nullptr || shownCoins_ == gameManager->coin) {
        return;
    }
    shownCoins_ = gameManager->coin;
    coinLabel->text->text = std::to_string(shownCoins_);
}

void MainScreen::ScrollToLevel(int level) {
    scrollView->StopMovement();
    // Level 6 lies five steps below the start, at 1600100, the same place LevelScrollPosSet uses
    // for a player who has cleared five.
    SetContentPosition(kMapUnitsStart - static_cast<float>(level - 1) * kMapUnitsPerLevel);
    HoldScrollLimit();
}

// Runs on a language change and whenever the map is placed anew, as either can change the text.
void MainScreen::ShowShortcutLevel() {
    if (shortcutLabel == nullptr || gameManager == nullptr) {
        return;
    }
    const std::string level = std::to_string(NextLevelOf(*gameManager));
    // The translated text is used only when the language data is loaded and the row isn't empty.
    // Otherwise the label shows the plain form, such as "Lv.12".
    const bool ready = languageManager != nullptr && languageManager->languageReady &&
                       !languageManager->GetString(kRowLevelShortcut).empty();
    shortcutLabel->text->text =
        ready ? LanguageManager::Fill(languageManager->GetString(kRowLevelShortcut), level)
              : "Lv." + level;
}

// Brings the whole screen up to date with saved progress: label, coins, cloud, rows and position.
// Build ends with it, Update calls it when the screen comes back, and uiManager can call it
// through its callback.
void MainScreen::LevelScrollPosSet() {
    if (gameManager == nullptr) {
        return;
    }
    // A missing store or a negative value counts as nothing cleared.
    const int clear = gameManager->preferenceStore != nullptr
                          ? std::max(0, gameManager->preferenceStore->Get(PrefKeys::kClearLevel))
                          : 0;
    ShowShortcutLevel();
    ShowCoins();
    PlaceCloud();
    // The rows are redrawn whether or not the map moves: progress may have changed under them.
    scrollController.ReloadData(false);
    // A fling left over from before would carry the map away from its new place.
    scrollView->StopMovement();
    // With five levels cleared this is 1600100, which puts level 6 at 30% of the screen height.
    SetContentPosition(kMapUnitsStart - static_cast<float>(clear) * kMapUnitsPerLevel);
    // Near the end of the campaign the placement lies past the limit; hold it before the first
    // frame is drawn rather than one frame later.
    HoldScrollLimit();
}

// The size check comes first, so the rest of the frame works with the current canvas. It runs even
// while the main canvas is hidden, so the screen already fits when it returns.
void MainScreen::Update(const engine::Time& time) {
    if (canvas != nullptr) {
        const engine::Vec2 size = canvas->canvasSize();
        if (size.x != canvasSize_.x || size.y != canvasSize_.y) {
            Resize(size);
        }
    }
    const bool shown = uiManager == nullptr || uiManager->mainCanvasShown;
    // Acts only on the change between shown and hidden. Coming back places the map again, because
    // levels may have been cleared meanwhile, and lets the marker bob afresh.
    if (shown != mainWasShown_) {
        mainWasShown_ = shown;
        mainCanvas->SetActive(shown);
        if (shown) {
            LevelScrollPosSet();
            markerRest_ = 0.0f;
        }
    }
    if (shown) {
        // Unscaled time keeps the marker moving when game time is slowed or stopped.
        ScrollViewMovingCheck(time.unscaledDeltaTime());
        // Coins also come while the map is up (free coins, the wheel, the daily bonus).
        ShowCoins();
        dailyPuzzleWindow.UpdateBadge();
        missionWindow.ShowSale();
    }
    // The level start window is the main screen's own popup: the back key presses its close
    // button, once the window is the one in front (not while it slides in).
    if (shown && uiManager != nullptr && uiManager->input != nullptr &&
        uiManager->input->GetKeyDown(engine::Key::Back) && missionWindow.shown() &&
        uiManager->currentWindow == "mission") {
        missionWindow.OnButton_Main_Close();
    }
}

// Starts a slide only when none is running, so mainSlideWorking has to be cleared at the end of
// each one or the buttons would stay where they are.
void MainScreen::ScrollViewMovingCheck(float dt) {
    if (scrollView == nullptr) {
        return;
    }
    // The direction of travel doesn't matter, only how fast the map moves.
    const float v = std::abs(scrollView->velocity().y);
    if (v < kSlideInSpeed && !mainSlideIn && !mainSlideWorking) {
        MainSlideInAgain();
    } else if (v > kSlideOutSpeed && mainSlideIn && !mainSlideWorking) {
        MainSlideOut();
    }
    HoldScrollLimit();

    // The marker bobs beside the next level's button while that button is on a live row, on the
    // side toward the screen's middle: the path's neighbours stand a level step above and below,
    // so nothing of the path is under it, and it never leaves the screen.
    markerClock_ += dt;
    // It bobs for a few seconds after the map moved, then rests: a still map lets the window
    // sleep between frames.
    markerRest_ = v > 1.0f || !mainSlideIn ? 0.0f : markerRest_ + dt;
    // Rows are recycled, so the remembered button may be on an inactive row or no longer show its
    // highlight. The marker is shown only if the button is active and its effect is switched on.
    LevelButtonManager* current = context.currentLevelButton;
    const bool show = current != nullptr && current->node().activeInHierarchy() &&
                      current->currentLevelEffect != nullptr &&
                      current->currentLevelEffect->activeSelf();
    currentLevelPoint->SetActive(show);
    if (show) {
        const engine::Vec2 world = current->node().WorldPosition();
        // The button lives under the scrolling content and the marker under the main canvas, so
        // the position goes through world space to get from one to the other.
        const engine::Vec2 local = mainCanvas->InverseTransformPoint(world);
        // Stays at 1 for the first 4 seconds of rest, then falls to 0 at 5; at 4.5 seconds it is
        // 0.5.
        const float fade = std::clamp(kMarkerBobSeconds + 1.0f - markerRest_, 0.0f, 1.0f);
        // The sine is shifted to run from 0 to 1, so the bob only adds distance, 14 units at most,
        // and never brings the marker closer to the button than kMarkerDistance.
        const float bob = fade * 14.0f * (0.5f + 0.5f * std::sin(markerClock_ * 5.0f));
        // A button right of the middle gets its marker on the left, and one on the left or exactly
        // in the middle gets it on the right.
        const float side = local.x > 0.0f ? -1.0f : 1.0f;
        // The chevrons point up from their base: turned a quarter they point across at it.
        currentLevelPoint->localRotation = side < 0.0f ? -90.0f : 90.0f;
        currentLevelPoint->rect->anchoredPosition =
            local + engine::Vec2{side * (kMarkerDistance + bob), 0.0f};
    }
}

// Both flags are set before any tween starts, so the next frame's check doesn't begin another
// slide. The tweens start from where the groups are now, not from their homes.
void MainScreen::MainSlideOut() {
    mainSlideIn = false;
    mainSlideWorking = true;
    for (std::size_t i = 0; i < mainSlideGroups.size(); ++i) {
        engine::Node* g = mainSlideGroups[i];
        const engine::Vec2 home = slideHome_[i];
        // The direction comes from the group's anchor: side columns leave sideways, the top and
        // bottom groups vertically. The left column covers 20 to 190 units from its edge, and
        // moving it by -260 puts it at -240 to -70, fully off the screen.
        const engine::Vec2 away = home + engine::Vec2{g->rect->anchorMin.x < 0.25f   ? -260.0f
                                                      : g->rect->anchorMin.x > 0.75f ? 260.0f
                                                                                     : 0.0f,
                                                      g->rect->anchorMin.y > 0.75f   ? 300.0f
                                                      : g->rect->anchorMin.y < 0.25f ? -300.0f
                                                                                     : 0.0f};
        if (tweens == nullptr) {
            g->rect->anchoredPosition = away;
            continue;
        }
        engine::TweenOptions options;
        options.ease = engine::Ease::InQuad;
        options.timeMode = engine::TimeMode::Unscaled;
        // All groups take the same time, so the last one alone reports the end of the slide. This
        // relies on the list not being empty.
        if (i + 1 == mainSlideGroups.size()) {
            options.onComplete = [this] { mainSlideWorking = false; };
        }
        tweens->TweenVec2(
            &mainSlideGroups, g->rect->anchoredPosition, away, kSlideTime,
            [g](engine::Vec2 p) { g->rect->anchoredPosition = p; }, std::move(options));
    }
    // Without a tween runner the groups have already jumped into place, and no completion will
    // come to clear the flag.
    if (tweens == nullptr) {
        mainSlideWorking = false;
    }
}

// The way back, to the stored homes. OutBack overshoots slightly before settling, where the slide
// out simply gathers speed.
void MainScreen::MainSlideInAgain() {
    mainSlideIn = true;
    mainSlideWorking = true;
    for (std::size_t i = 0; i < mainSlideGroups.size(); ++i) {
        engine::Node* g = mainSlideGroups[i];
        if (tweens == nullptr) {
            g->rect->anchoredPosition = slideHome_[i];
            continue;
        }
        engine::TweenOptions options;
        options.ease = engine::Ease::OutBack;
        options.timeMode = engine::TimeMode::Unscaled;
        if (i + 1 == mainSlideGroups.size()) {
            options.onComplete = [this] { mainSlideWorking = false; };
        }
        tweens->TweenVec2(
            &mainSlideGroups, g->rect->anchoredPosition, slideHome_[i], kSlideTime,
            [g](engine::Vec2 p) { g->rect->anchoredPosition = p; }, std::move(options));
    }
    if (tweens == nullptr) {
        mainSlideWorking = false;
    }
}

// Reuses one toast node, so a new message replaces the one on show and starts the timing over.
void MainScreen::ShowToast(const std::string& text) {
    if (toast == nullptr) {
        return;
    }
    if (engine::Node* label = toast->FindChild("Text")) {
        label->text->text = text;
    }
    toast->SetActive(true);
    // Over the popup whose button asked.
    toast->SetAsLastSibling();
    auto* group = toast->GetComponent<engine::CanvasGroup>();
    // The last toast's fade left this at or near 0, so it must be reset or the new text would be
    // invisible.
    group->alpha = 1.0f;
    if (tweens == nullptr) {
        return;
    }
    // The older fade must be stopped first: it would go on lowering the alpha, and its completion
    // would hide the new message early.
    tweens->Kill(toastTween_);
    engine::TweenOptions options;
    // Fully visible for 1.2 seconds, then faded over 0.4, so the node is switched off after 1.6
    // seconds.
    options.delay = 1.2f;
    options.timeMode = engine::TimeMode::Unscaled;
    options.onComplete = [this] { toast->SetActive(false); };
    toastTween_ = tweens->TweenFloat(
        &toast, 1.0f, 0.0f, 0.4f, [group](float a) { group->alpha = a; }, std::move(options));
}

void MainScreen::OnButton_Shortcut() {
    Sound("scroll");
    // Stops the map so that it doesn't go on gliding behind the window that opens.
    scrollView->StopMovement();
    if (gameManager != nullptr) {
        missionWindow.MissionWindowOpen(NextLevelOf(*gameManager));
    }
}

void MainScreen::OnButton_DailyBonus() {
    if (uiManager == nullptr) {
        return;
    }
    // Cleared before the window is shown, so it doesn't open with a reward day left from earlier.
    uiManager->timedBonuses().dailyBonusRewardDay = -1;
    uiManager->ShowWindow("daily_bonus");
    uiManager->OpenWindow("daily_bonus");
}

// The translated text comes from uiManager; without one the English constant is used.
void MainScreen::ComingSoon() {
    Sound("scroll");
    ShowToast(uiManager != nullptr ? uiManager->Text(StringRow::kComingSoon, kComingSoon)
                                   : std::string(kComingSoon));
}

void MainScreen::OnButton_LuckySpin() {
    if (uiManager == nullptr) {
        return;
    }
    // The wheel turns as soon as it opens, when it may be spun.
    TimedBonuses& bonus = uiManager->timedBonuses();
    // The spinner's state is prepared before its window is shown.
    bonus.OpenStopSpinnerWindow();
    uiManager->ShowWindow("spinner");
    uiManager->OpenWindow("spinner");
}

void MainScreen::OnButton_DailyPuzzle() {
    dailyPuzzleWindow.Open();
}

void MainScreen::OnButton_Settings() {
    // The settings window is looked up by name first, so if none is registered the press still
    // gets an answer: the sound and the toast.
    if (uiManager == nullptr || uiManager->Window("setting") == nullptr) {
        ComingSoon();
        return;
    }
    // The slide has its own whoosh.
    uiManager->ShowWindow("setting");
    uiManager->OpenWindow("setting");
}

void MainScreen::OnButton_FreeCoin() {
    if (uiManager == nullptr) {
        return;
    }
    // The day check runs before the window appears, so the window opens on its result.
    uiManager->timedBonuses().FreeCoinDayCheck();
    uiManager->ShowWindow("free_coin_alert");
    uiManager->OpenWindow("free_coin_alert");
}

void MainScreen::OnButton_Sale() {
    if (uiManager == nullptr) {
        return;
    }
    uiManager->ShowWindow("sale");
    uiManager->OpenWindow("sale");
}

void MainScreen::OnButton_MoreGames() {
    ComingSoon();
}

}  // namespace orbalune
