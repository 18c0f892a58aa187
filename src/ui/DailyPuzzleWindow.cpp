/*
 * Runs the daily missions window: a card per mission slot, a reward view laid over the cards, and
 * four buttons that lead to the daily puzzle levels. Build creates the nodes once, Refresh fills
 * them from the GameManager, and taps go to the GameManager first and are drawn afterwards. Two
 * flags steer everything: shown decides whether the window is visible, and rewardShown blocks
 * closing, collecting and starting a level while a reward is on screen. Build must come before
 * Open or Refresh, because both rely on the nodes it stores.
 */
#include "ui/DailyPuzzleWindow.h"

#include <algorithm>
#include <string>

#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/store/PreferenceStore.h"
#include "game/PrefKeys.h"
#include "ui/LanguageManager.h"
#include "ui/MissionWindow.h"
#include "ui/PlayWindows.h"
#include "ui/TimedBonuses.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"
#include "ui/UiKit.h"

namespace orbalune {

namespace {

namespace Kit = UiKit;

constexpr engine::Vec2 kPanelSize{960.0f, 1640.0f};
constexpr engine::Vec2 kCardSize{880.0f, 250.0f};
constexpr float kFirstCardY = 440.0f;
// Cards are 250 high, so a step of 270 leaves a gap of 20: the first card is centred at 440 and
// the second at 170.
constexpr float kCardStep = 270.0f;
constexpr engine::Color kCardTint{0.62f, 0.56f, 0.95f, 1.0f};
constexpr engine::Color kSubtleText{0.82f, 0.78f, 1.0f, 1.0f};

namespace Row {
// Rows of the string table. They are passed along with an English text, which stands in where the
// table has nothing to give.
constexpr int kOk = 3;
constexpr int kNormal = 55;
constexpr int kHard = 58;
constexpr int kVeryHard = 59;
constexpr int kSuperHard = 60;
constexpr int kDailyMissions = 61;
constexpr int kComplete = 62;
constexpr int kInProgress = 63;
constexpr int kAllDone = 64;
constexpr int kNewMissionsIn = 65;
constexpr int kReward = 66;
constexpr int kDailyPuzzle = 95;
constexpr int kDailyPuzzleLine = 96;
}  // namespace Row

struct LevelType {
    int row;
    const char* name;
    const char* picture;
};
// The order matters: the entry at index t belongs to level type t + 1, the number that is handed
// to OnButton_Level.
constexpr std::array<LevelType, DailyPuzzleWindow::kLevelTypes> kLevelButtonTypes = {{
    {Row::kNormal, "Normal", "button_green"},
    {Row::kHard, "Hard", "button_gold"},
    {Row::kVeryHard, "Very hard", "button_violet"},
    {Row::kSuperHard, "Super hard", "button_round_violet"},
}};

// Indexed by a mission's target colour after clamping to the game's colour count, so that count
// must not exceed the six names here.
constexpr std::array<const char*, 6> kColourNames = {"red", "yellow", "green",
                                                     "sky", "blue",   "pink"};
constexpr std::array<const char*, 4> kBoosterIcons = {"shot_bomb", "shot_rainbow", "shot_lightning",
                                                      "shot_laser"};

// English wording for a mission, used alone when there is no UIManager. It leaves out the colour,
// which the string table rows do distinguish. The cases must stay in step with DescriptionRow,
// where an unknown kind gives -1 to match the empty text here.
const char* DescriptionFallback(const STDailyMissionInfo& info) {
    switch (info.m_eDailyMission) {
        case EDailyMission::BUBBLE_POP:
            return "Pop bubbles";
        case EDailyMission::BUBBLE_DROP:
            return "Drop bubbles";
        case EDailyMission::BUBBLE_COMBO:
            return "Make combos";
        case EDailyMission::ITEM_USE:
            return info.m_nTarget == 0 ? "Use bomb boosters" : "Use laser boosters";
        case EDailyMission::PLAY_LEVEL:
            return "Play levels";
        case EDailyMission::CLEAR_LEVEL:
            return "Clear levels";
        case EDailyMission::COLLECT_STARS:
            return "Collect stars";
        case EDailyMission::CONTINOUS_CLEAR_LEVEL:
            return "Clear levels in a row";
        default:
            return "";
    }
}

}  // namespace

// Bubble missions have one row per colour, so the target is added to a base: popping colour 2
// gives 196 + 2 = 198 and dropping it gives 204. The clamp keeps a bad target from running into
// the rows of another mission; -4 counts as 0 and gives 196. For boosters the target picks the
// kind instead, with 0 for bombs and any other value for lasers.
int DailyPuzzleWindow::DescriptionRow(const STDailyMissionInfo& info) {
    const int colour = std::clamp(info.m_nTarget, 0, GlobalDefine::colorCount - 1);
    switch (info.m_eDailyMission) {
        case EDailyMission::BUBBLE_POP:
            return 196 + colour;
        case EDailyMission::BUBBLE_DROP:
            return 202 + colour;
        case EDailyMission::BUBBLE_COMBO:
            return 208;
        case EDailyMission::ITEM_USE:
            return info.m_nTarget == 0 ? 209 : 210;
        case EDailyMission::PLAY_LEVEL:
            return 211;
        case EDailyMission::CLEAR_LEVEL:
            return 212;
        case EDailyMission::COLLECT_STARS:
            return 213;
        case EDailyMission::CONTINOUS_CLEAR_LEVEL:
            return 214;
        default:
            return -1;
    }
}

// Builds a picture key from the mission kind and, for bubble missions, the colour: target 3 gives
// "bubble_sky" for popping and "duet_sky" for dropping. Clamping comes first because the colour is
// an array index. An unknown kind still gets a picture, the info icon.
std::string DailyPuzzleWindow::IconOf(const STDailyMissionInfo& info) {
    const auto colour =
        static_cast<std::size_t>(std::clamp(info.m_nTarget, 0, GlobalDefine::colorCount - 1));
    switch (info.m_eDailyMission) {
        case EDailyMission::BUBBLE_POP:
            return std::string("bubble_") + kColourNames[colour];
        case EDailyMission::BUBBLE_DROP:
            return std::string("duet_") + kColourNames[colour];
        case EDailyMission::BUBBLE_COMBO:
            return "icon_plus";
        case EDailyMission::ITEM_USE:
            return info.m_nTarget == 0 ? "shot_bomb" : "shot_laser";
        case EDailyMission::PLAY_LEVEL:
            return "icon_play";
        case EDailyMission::CLEAR_LEVEL:
            return "icon_trophy";
        case EDailyMission::COLLECT_STARS:
            return "star_on";
        case EDailyMission::CONTINOUS_CLEAR_LEVEL:
            return "icon_retry";
        default:
            return "icon_info";
    }
}

// Creates the node tree and stores pointers to the parts that change later. The button and window
// handlers capture this, so the object must stay at its address for as long as the window exists.
// Texts such as "0/0" and "x0" are start values that are overwritten before they matter.
void DailyPuzzleWindow::Build(UIManager& ui, engine::Node& parent) {
    uiManager = &ui;
    LanguageManager* lm = ui.languageManager;
    UIWindow& window = MakeWindow(ui, parent, std::string(kName), kPanelSize, "Daily Missions",
                                  Row::kDailyMissions);
    window_ = &window;
    engine::Node& panel = PanelOf(window);

    countdown = &Kit::Label(panel, "Countdown", "New missions in 00:00:00", {0.0f, 660.0f},
                            {820.0f, 70.0f}, 42.0f, Kit::TextStyle{kSubtleText, "body"});

    for (std::size_t i = 0; i < cards.size(); ++i) {
        Card& c = cards[i];
        const float y = kFirstCardY - static_cast<float>(i) * kCardStep;
        c.root =
            &Kit::PictureBox(panel, "Card_" + std::to_string(i), "panel", {0.0f, y}, kCardSize);
        c.root->GetComponent<engine::Image>()->color = kCardTint;
        engine::Node& card = *c.root;
        c.icon = Kit::PictureBox(card, "Icon", "bubble_red", {-350.0f, 10.0f}, {130.0f, 130.0f})
                     .GetComponent<engine::Image>();
        c.description = &Kit::Label(card, "Description", "", {-60.0f, 62.0f}, {440.0f, 96.0f},
                                    42.0f, Kit::TextStyle{Kit::kTextLight, "title"});
        // Longer languages take two smaller lines.
        c.description->text->floorShare = 0.55f;
        engine::Node& gaugeBack =
            Kit::PictureBox(card, "GaugeBack", "gauge_bg", {-70.0f, -30.0f}, {400.0f, 60.0f});
        engine::Node& fill = Kit::PictureBox(gaugeBack, "Fill", "gauge_fill", {}, {392.0f, 52.0f});
        c.gauge = fill.GetComponent<engine::Image>();
        // The bar is drawn by share of its width, which SetupDailyMissionUIs sets between 0 and 1.
        c.gauge->fillMethod = engine::Image::FillMethod::Horizontal;
        c.progressText = &Kit::Label(gaugeBack, "Progress", "0/0", {}, {380.0f, 56.0f}, 38.0f);
        c.completeText =
            &Kit::Label(card, "CompleteText", "Complete!", {-70.0f, -90.0f}, {400.0f, 56.0f}, 36.0f,
                        Kit::TextStyle{Kit::kTextGold, "title"}, Row::kComplete, lm);
        // This text sits exactly where the complete text does, and only one of the two is active
        // at a time. No pointer is stored for it; it is found again by its node name, so renaming
        // it would leave both texts visible on a finished mission.
        Kit::Label(card, "InProgressText", "In progress", {-70.0f, -90.0f}, {400.0f, 56.0f}, 34.0f,
                   Kit::TextStyle{kSubtleText, "body"}, Row::kInProgress, lm);
        c.completeMark =
            &Kit::PictureBox(card, "CompleteMark", "icon_check", {-300.0f, -60.0f}, {70.0f, 70.0f});
        // The reward: one of three parts by the slot's reward kind.
        c.coinReward =
            &Kit::Box(card, "CoinReward", {0.5f, 0.5f}, {230.0f, 55.0f}, {160.0f, 120.0f});
        Kit::PictureBox(*c.coinReward, "Icon", "coin", {-45.0f, 0.0f}, {64.0f, 64.0f});
        // The name "Amount" is looked up in all three reward boxes when a card is filled, and the
        // result is used at once, so each box must keep a child of that name.
        Kit::Label(*c.coinReward, "Amount", "x3~15", {35.0f, 0.0f}, {130.0f, 60.0f}, 34.0f);
        c.itemReward =
            &Kit::Box(card, "ItemReward", {0.5f, 0.5f}, {230.0f, 55.0f}, {160.0f, 120.0f});
        Kit::PictureBox(*c.itemReward, "Icon", "shot_bomb", {-45.0f, 0.0f}, {64.0f, 64.0f});
        Kit::Label(*c.itemReward, "Amount", "x1", {35.0f, 0.0f}, {130.0f, 60.0f}, 34.0f);
        c.freeRoundReward =
            &Kit::Box(card, "FreeRoundReward", {0.5f, 0.5f}, {230.0f, 55.0f}, {160.0f, 120.0f});
        Kit::PictureBox(*c.freeRoundReward, "Icon", "icon_play", {-45.0f, 0.0f}, {64.0f, 64.0f});
        Kit::Label(*c.freeRoundReward, "Amount", "x1", {35.0f, 0.0f}, {130.0f, 60.0f}, 34.0f);
        // Copied into the handler by value, so each OK button keeps the number of its own card
        // after the loop ends.
        const int idx = static_cast<int>(i);
        c.okButton = &Kit::MakeButton(
            card, "OkButton", "button_gold", {260.0f, -55.0f}, {260.0f, 110.0f},
            [this, idx] { OnButton_DailyMission_Complete(idx); }, {}, "OK", Row::kOk, lm);
    }
    allDone = &Kit::Label(panel, "AllDone", "All missions done! Come back tomorrow.",
                          {0.0f, -140.0f}, {860.0f, 70.0f}, 40.0f,
                          Kit::TextStyle{Kit::kTextGold, "title"}, Row::kAllDone, lm);

    // The day's puzzles.
    Kit::Label(panel, "PuzzleTitle", "Daily Puzzle", {0.0f, -250.0f}, {820.0f, 80.0f}, 54.0f,
               Kit::TextStyle{Kit::kTextGold, "title"}, Row::kDailyPuzzle, lm);
    Kit::Label(panel, "PuzzleLine", "Play the daily puzzle for a special reward!", {0.0f, -320.0f},
               {860.0f, 60.0f}, 36.0f, Kit::TextStyle{kSubtleText, "body"}, Row::kDailyPuzzleLine,
               lm);
    for (std::size_t t = 0; t < levelButtons.size(); ++t) {
        // Two buttons a row: t = 0 and 1 land at x = -210 and 210 on the upper line, t = 2 and 3
        // at the same places 160 lower.
        const float x = (static_cast<float>(t % 2) - 0.5f) * 420.0f;
        const float y = t < 2 ? -450.0f : -610.0f;
        const int type = static_cast<int>(t) + 1;
        levelButtons[t] = &Kit::MakeButton(
            panel, "LevelButton_" + std::to_string(type),
            t == 3 ? "button_violet" : kLevelButtonTypes[t].picture, {x, y}, {390.0f, 140.0f},
            [this, type] { OnButton_Level(type); }, {}, kLevelButtonTypes[t].name,
            kLevelButtonTypes[t].row, lm);
    }

    closeButton_ = &Kit::MakeButton(
        panel, "CloseButton", "button_round_violet", {410.0f, 780.0f}, {120.0f, 120.0f},
        [this] { OnButton_Close(); }, "icon_close");

    // The reward view over the cards: what the collection gave.
    rewardView = &Kit::Fill(panel, "RewardView");
    // The dim layer takes the touches, so the cards and level buttons beneath it are not pressed
    // through the reward view.
    Kit::Picture(*rewardView, "", Kit::kDim).raycastTarget = true;
    engine::Node& box =
        Kit::PictureBox(*rewardView, "Box", "panel", {0.0f, 100.0f}, {720.0f, 720.0f});
    Kit::Label(box, "Title", "Reward", {0.0f, 260.0f}, {600.0f, 100.0f}, 64.0f,
               Kit::TextStyle{Kit::kTextGold, "title"}, Row::kReward, lm);
    rewardIcon = Kit::PictureBox(box, "Icon", "coin", {0.0f, 60.0f}, {220.0f, 220.0f})
                     .GetComponent<engine::Image>();
    rewardAmount = &Kit::Label(box, "Amount", "x0", {0.0f, -110.0f}, {500.0f, 100.0f}, 72.0f);
    rewardOkButton_ = &Kit::MakeButton(
        box, "RewardOkButton", "button_gold", {0.0f, -250.0f}, {360.0f, 140.0f},
        [this] { OnButton_DailyMission_Reward(); }, {}, "OK", Row::kOk, lm);
    rewardView->SetActive(false);

    // Back closes the window until a reward is shown, and is then pointed at the reward's OK
    // button for as long as that view is up.
    window.backButton = closeButton_;
    // Setting shown is how the other methods open and close the window; the handler only reports
    // it.
    window.shownWhen = [this] { return shown; };
    window.refresh = [this] { Refresh(); };
    window.onShow = [this] { Refresh(); };
}

// Puts the mark on a button that the caller owns, hidden until UpdateBadge finds something to
// collect. Until this has run, UpdateBadge does nothing.
void DailyPuzzleWindow::BuildBadge(engine::Node& button) {
    badge = &Kit::PictureBox(button, "Badge", "count_badge", {52.0f, 52.0f}, {56.0f, 56.0f});
    Kit::Label(*badge, "Mark", "!", {}, {56.0f, 56.0f}, 40.0f, "number");
    badge->SetActive(false);
}

// The badge is lit when a finished mission can still pay out. Once the collected rewards reach the
// maximum it goes dark, even with another mission complete, because that one could no longer be
// collected.
void DailyPuzzleWindow::UpdateBadge() {
    if (badge == nullptr || gameManager == nullptr) {
        return;
    }
    const bool waiting =
        gameManager->DailyMissionRewardsCollected() < GameManager::kMaxDailyMissionRewards &&
        gameManager->AnyDailyMissionComplete();
    // The node is touched only when the answer changes, so frequent calls cost little.
    if (badge->activeSelf() != waiting) {
        badge->SetActive(waiting);
    }
}

// Plays the error sound and shows the text as a toast if a toast handler is set; without one the
// sound is all the player gets.
void DailyPuzzleWindow::Say(const std::string& text) const {
    if (uiManager == nullptr) {
        return;
    }
    uiManager->PlaySound("error");
    if (uiManager->showToast) {
        uiManager->showToast(text);
    }
}

// Resets the window to its card view, marks it shown and makes it the current window. Without a
// GameManager or UIManager it leaves everything as it was.
void DailyPuzzleWindow::Open() {
    if (gameManager == nullptr || uiManager == nullptr) {
        return;
    }
    // A run that passed midnight renews here rather than showing yesterday's missions.
    gameManager->DailyMissionDayCheck();
    // A reward view left from an earlier visit is dropped, and the back button returns to Close
    // with it; flag, node and back button always have to change together.
    rewardShown = false;
    if (rewardView != nullptr) {
        rewardView->SetActive(false);
    }
    if (window_ != nullptr) {
        window_->backButton = closeButton_;
    }
    // Set before the calls below, so that shownWhen already answers true should they ask.
    shown = true;
    uiManager->ShowWindow(kName);
    uiManager->OpenWindow(kName);
    Refresh();
}

// Does nothing while a reward is up, so the player leaves the reward through its own OK button
// first. Otherwise it clears the current window name before going back to "main".
void DailyPuzzleWindow::OnButton_Close() {
    if (uiManager == nullptr || !shown || rewardShown) {
        return;
    }
    uiManager->currentWindow.clear();
    shown = false;
    uiManager->OpenWindow("main");
}

// Redraws everything from the GameManager's present state and keeps no copy of its own, so it can
// be called after any change. It runs on opening, on the window's own refresh and after each
// collection.
void DailyPuzzleWindow::Refresh() {
    if (gameManager == nullptr) {
        return;
    }
    // Each playable slot has its card at the same index, so the card array must hold at least this
    // many entries.
    for (int i = 0; i < GameManager::MAX_NUM_PLABLE_DAILY_MISSIONS; ++i) {
        SetupDailyMissionUIs(i);
    }
    const bool done =
        gameManager->DailyMissionRewardsCollected() >= GameManager::kMaxDailyMissionRewards;
    allDone->SetActive(done);
    if (countdown != nullptr && uiManager != nullptr) {
        const int seconds = uiManager->timedBonuses().m_nDMWTimeCount;
        countdown->text->text = uiManager->Text(Row::kNewMissionsIn, "New missions in") + " " +
                                TimedBonuses::HMS(seconds);
    }
    // The level buttons are hidden together when the daily mission count is zero.
    const bool levels = gameManager->dailyMissionCount > 0;
    for (engine::Button* b : levelButtons) {
        b->node().SetActive(levels);
    }
}

// Fills one card. Refresh has already made sure there is a GameManager, and idx must be a valid
// slot. The slot gives the mission id and the reward kind, the table gives the goal for that id,
// and the GameManager gives the progress.
void DailyPuzzleWindow::SetupDailyMissionUIs(int idx) {
    Card& c = cards[static_cast<std::size_t>(idx)];
    GameManager& gm = *gameManager;
    const auto [id, rewardType] = gm.m_oPlayableDailyMissionInfos[static_cast<std::size_t>(idx)];
    const MissionInfoTable& table = gm.missionInfoTable();
    // An id the table does not accept hides the card and stops here, before the mission's details
    // are looked up.
    if (!table.IsPlayable(id)) {
        c.root->SetActive(false);
        return;
    }
    c.root->SetActive(true);
    const STDailyMissionInfo info = table.GetDailyMissionInfo(id);
    const int count = gm.GetDailyMissionCount(id);
    const int need = info.m_nNumTargets;
    const bool complete = count >= need;
    // Progress past the goal is cut off for display: 12 of 10 reads "10/10".
    c.progressText->text->text = std::to_string(std::min(count, need)) + "/" + std::to_string(need);
    // A count of 3 out of 10 fills 0.3 of the bar. The divisor is at least 1, so a goal of 0 does
    // not divide by zero, and the clamp holds an overshoot at a full bar.
    c.gauge->fillAmount =
        std::clamp(static_cast<float>(count) / static_cast<float>(std::max(1, need)), 0.0f, 1.0f);
    c.completeText->SetActive(complete);
    c.completeMark->SetActive(complete);
    if (engine::Node* inProgress = c.root->FindChild("InProgressText")) {
        inProgress->SetActive(!complete);
    }
    // Once the maximum of rewards is collected, a finished card keeps its complete text and check
    // mark but loses its OK button.
    const bool capped = gm.DailyMissionRewardsCollected() >= GameManager::kMaxDailyMissionRewards;
    c.okButton->interactable = complete && !capped;
    c.okButton->node().SetActive(complete && !capped);
    c.icon->pictureKey = IconOf(info);
    c.description->text->text =
        uiManager != nullptr ? uiManager->Text(DescriptionRow(info), DescriptionFallback(info))
                             : DescriptionFallback(info);
    // At most one of the three boxes matches the slot's kind. A kind outside these three leaves
    // the reward area empty.
    c.coinReward->SetActive(rewardType == static_cast<int>(ERewardType::COIN));
    c.itemReward->SetActive(rewardType == static_cast<int>(ERewardType::ITEM));
    c.freeRoundReward->SetActive(rewardType == static_cast<int>(ERewardType::FREE_ROUND));
    // Coins are shown as a range because the card knows only the limits; the amount really paid
    // comes back from CollectDailyMission.
    c.coinReward->FindChild("Amount")->text->text =
        "x" + std::to_string(GameManager::kDailyMissionMinCoin) + "~" +
        std::to_string(GameManager::kDailyMissionMaxCoin);
    c.itemReward->FindChild("Amount")->text->text =
        "x" + std::to_string(info.m_stRewardInfo.m_nNumItems);
    c.freeRoundReward->FindChild("Amount")->text->text =
        "x" + std::to_string(info.m_stRewardInfo.m_nNumFreeRounds);
}

// Asks the GameManager to collect the mission in this slot and shows the outcome. The GameManager
// alone decides whether it is granted; this method only turns the answer into a reward view or a
// message.
void DailyPuzzleWindow::OnButton_DailyMission_Complete(int idx) {
    // A second tap while the reward shows, or a tap as the window slides away, pays nothing.
    if (gameManager == nullptr || !shown || rewardShown) {
        return;
    }
    const GameManager::DailyMissionReward r = gameManager->CollectDailyMission(idx);
    if (!r.granted) {
        ORB_LOG(r.refusal);
        // When the maximum is the cause, the player reads the translated "all done" line; any
        // other refusal is shown in the GameManager's own words.
        Say(gameManager->DailyMissionRewardsCollected() >= GameManager::kMaxDailyMissionRewards
                ? uiManager->Text(Row::kAllDone, "All missions done! Come back tomorrow.")
                : r.refusal);
        Refresh();
        return;
    }
    lastReward = r;
    switch (r.rewardType) {
        case ERewardType::ITEM:
            // The booster number picks one of four icons, so 1 gives "shot_rainbow", and the clamp
            // keeps an odd number inside the array.
            rewardIcon->pictureKey =
                kBoosterIcons[static_cast<std::size_t>(std::clamp(r.booster, 0, 3))];
            rewardAmount->text->text = "x" + std::to_string(r.items);
            break;
        case ERewardType::FREE_ROUND:
            rewardIcon->pictureKey = "icon_play";
            rewardAmount->text->text = "x" + std::to_string(r.freeRounds);
            break;
        // Coins come through here, as does any kind without a case of its own.
        default:
            rewardIcon->pictureKey = "coin";
            rewardAmount->text->text = "x" + std::to_string(r.coins);
            break;
    }
    // From here until the reward's OK, this flag makes Close, the card buttons and the level
    // buttons do nothing.
    rewardShown = true;
    rewardView->SetActive(true);
    // Moved to the end of the panel's children so that it lies over the cards.
    rewardView->SetAsLastSibling();
    window_->backButton = rewardOkButton_;
    if (uiManager != nullptr) {
        uiManager->PlaySound("get");
        // The current window is changed to an empty name while the reward is up;
        // OnButton_DailyMission_Reward sets this window's name again.
        uiManager->OpenWindow("");
    }
    // The collection has changed the GameManager's state, so the cards behind the reward view are
    // redrawn at once.
    Refresh();
}

// Puts back what the collection changed: the flag, the view, the back button and the current
// window. Nothing is granted here, as CollectDailyMission has already done that. A second tap
// finds the flag cleared and is ignored.
void DailyPuzzleWindow::OnButton_DailyMission_Reward() {
    if (!rewardShown) {
        return;
    }
    rewardShown = false;
    rewardView->SetActive(false);
    window_->backButton = closeButton_;
    if (uiManager != nullptr) {
        uiManager->PlaySound("scroll");
        uiManager->OpenWindow(kName);
    }
    Refresh();
}

// Starts a daily level of type 1 to 4 through the mission window. This window is hidden only after
// the GameManager agrees, so a refusal leaves the player here with the reason as a toast.
void DailyPuzzleWindow::OnButton_Level(int type) {
    if (gameManager == nullptr || missionWindow == nullptr || !shown || rewardShown) {
        return;
    }
    std::string why;
    if (!gameManager->CanStartDailyMissionLevel(type, &why)) {
        ORB_WARN(why);
        Say(why);
        return;
    }
    // The level's start window takes the screen; closing it comes back here.
    if (uiManager != nullptr) {
        uiManager->currentWindow.clear();
    }
    shown = false;
    // The flag is true only while MissionWindowOpen runs, so that call has to take note of it
    // itself. Clearing it right after keeps a later ordinary opening from being treated as a daily
    // one.
    missionWindow->isDailyMission = true;
    missionWindow->MissionWindowOpen(type);
    missionWindow->isDailyMission = false;
}

}  // namespace orbalune
