/*
 * Builds the level start window once, then fills it anew for each level and slides it in and out.
 * MissionWindowOpen decides between a map level and a daily puzzle and records the choice in
 * gameManager as level and dailyMissionType; the Play and close handlers later read
 * dailyMissionType to pick their path. The root node's active flag says whether the window is
 * shown, while closing_ blocks the handlers from the start of a slide-out until the next SlideIn.
 * Build has to run before the window can open.
 */
#include "ui/MissionWindow.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "engine/Tween.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/store/PreferenceStore.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "level/CSVReader.h"
#include "ui/BonusWindows.h"
#include "ui/LanguageManager.h"
#include "ui/TimedBonuses.h"
#include "ui/UIManager.h"
#include "ui/UiKit.h"

namespace orbalune {

namespace {

namespace Kit = UiKit;

// Rows of the language table. Text falls back to the English words given beside a row when the
// table has nothing for it.
constexpr int kRowPlay = 1;
constexpr int kRowMission = 48;
constexpr int kRowClearAll = 50;
constexpr int kRowDefeatBoss = 51;
constexpr int kRowOpenTreasure = 52;
constexpr int kRowBoss = 53;
constexpr int kRowTreasure = 54;

constexpr int kRowNormal = 55;
constexpr int kRowHard = 58;
constexpr int kRowVeryHard = 59;
constexpr int kRowSuperHard = 60;
// The difficulty names by difficulty 0 to 3, as the bar under the stars shows them.
constexpr std::array<int, 4> kDifficultyRows = {kRowNormal, kRowHard, kRowVeryHard, kRowSuperHard};
// Same order as kDifficultyRows: showDifficulty uses one index for both arrays.
constexpr std::array<const char*, 4> kDifficultyNames = {"Normal", "Hard", "Very hard",
                                                         "Super hard"};

// A language row together with the words to use in its place.
struct GoalText {
    int row;
    const char* fallback;
};

// One "what to do" block: an icon over a caption (none for a normal level, whose line says it
// all) and a line.
engine::Node& Goal(engine::Node& parent, const std::string& name, const char* icon,
                   std::optional<GoalText> caption, GoalText line, LanguageManager* language) {
    engine::Node& block = Kit::Box(parent, name, {0.5f, 0.5f}, {0.0f, -150.0f}, {760.0f, 300.0f});
    block.rect->pivot = {0.5f, 0.5f};
    Kit::PictureBox(block, "Icon", icon, {0.0f, 60.0f}, {150.0f, 150.0f});
    // Without a caption the line sits close under the icon. A caption takes the space at -40, so
    // the line moves down to -110.
    float lineY = -70.0f;
    if (caption) {
        Kit::Label(block, "Caption", caption->fallback, {0.0f, -40.0f}, {720.0f, 70.0f}, 50.0f,
                   Kit::MenuText(Kit::kMenuTextGold), caption->row, language);
        lineY = -110.0f;
    }
    Kit::Label(block, "Line", line.fallback, {0.0f, lineY}, {740.0f, 70.0f}, 44.0f,
               Kit::MenuText(Kit::kTextLight, "body"), line.row, language);
    return block;
}

}  // namespace

// An empty string from the table counts as missing, so a label shows its fallback and not a blank.
std::string MissionWindow::Text(int row, const char* fallback) const {
    if (languageManager != nullptr) {
        const std::string& text = languageManager->GetString(row);
        if (!text.empty()) {
            return text;
        }
    }
    return fallback;
}

void MissionWindow::Sound(const char* clip) const {
    if (uiManager != nullptr) {
        uiManager->PlaySound(clip);
    }
}

// The button handlers capture this, so the window object must stay at its address for as long as
// the buttons exist. The labels receive languageManager as it is now, so it is set before this
// call.
void MissionWindow::Build(engine::Node& parent) {
    root = &Kit::Fill(parent, "MissionWindow");
    // The full-screen root takes the presses that miss the panel, which keeps them from the screen
    // behind.
    Kit::Picture(*root, "", engine::Color{0.02f, 0.02f, 0.1f, 0.72f}).raycastTarget = true;

    panel = &Kit::Box(*root, "Panel", {0.5f, 0.5f}, {}, {920.0f, 1180.0f});
    Kit::Picture(*panel, "panel").raycastTarget = true;
    Kit::PictureBox(*panel, "Header", "panel_header", {0.0f, 560.0f}, {700.0f, 186.0f});
    title = &Kit::Label(*panel, "Title", "Level 1", {0.0f, 572.0f}, {640.0f, 110.0f}, 66.0f,
                        Kit::MenuText());

    // The stars stand at x -190, 0 and 190, the middle one larger and 30 units higher. Every lit
    // star lies over an unlit slot in the same place; only the lit ones are kept in stars, so
    // switching one off uncovers its slot.
    for (std::size_t i = 0; i < stars.size(); ++i) {
        const float x = (static_cast<float>(i) - 1.0f) * 190.0f;
        const float y = i == 1 ? 380.0f : 350.0f;
        const float side = i == 1 ? 190.0f : 160.0f;
        Kit::PictureBox(*panel, "StarSlot_" + std::to_string(i), "star_off", {x, y}, {side, side});
        stars[i] =
            &Kit::PictureBox(*panel, "Star_" + std::to_string(i), "star_on", {x, y}, {side, side});
    }

    engine::Node& difficulty =
        Kit::PictureBox(*panel, "Difficulty", "difficulty_0", {0.0f, 190.0f}, {380.0f, 133.0f});
    // The image is kept because MissionWindowOpen swaps its picture to match the difficulty.
    difficultyImage = difficulty.GetComponent<engine::Image>();
    for (std::size_t i = 0; i < difficultyIcons.size(); ++i) {
        // Names and pictures count from 1: index 0 holds the icon of difficulty 1, since
        // difficulty 0 has none.
        difficultyIcons[i] = &Kit::PictureBox(*panel, "DifficultyIcon_" + std::to_string(i + 1),
                                              "difficulty_icon_" + std::to_string(i + 1),
                                              {-230.0f, 190.0f}, {96.0f, 96.0f});
    }

    // A child of the difficulty bar, so its position is measured from the bar and not from the
    // panel.
    difficultyLabel = &Kit::Label(difficulty, "Name", kDifficultyNames[0], {0.0f, 4.0f},
                                  {250.0f, 80.0f}, 38.0f, Kit::MenuText());

    Kit::Label(*panel, "MissionCaption", "Mission", {0.0f, 60.0f}, {700.0f, 70.0f}, 46.0f,
               Kit::MenuText(engine::Color{0.78f, 0.74f, 1.0f, 1.0f}), kRowMission,
               languageManager);
    // The three goal blocks share one place on the panel. MissionWindowOpen turns exactly one of
    // them on.
    normalTexts = &Goal(*panel, "NormalTexts", "title_orb", std::nullopt,
                        {kRowClearAll, "Clear all the bubbles!"}, languageManager);
    bossTexts = &Goal(*panel, "BossTexts", "icon_boss", GoalText{kRowBoss, "Boss"},
                      {kRowDefeatBoss, "Defeat the boss!"}, languageManager);
    treasureTexts =
        &Goal(*panel, "TreasureTexts", "icon_treasure", GoalText{kRowTreasure, "Treasure"},
              {kRowOpenTreasure, "Open the treasure chest!"}, languageManager);

    playButton = &Kit::MakeButton(
        *panel, "PlayButton", "button_gold", {0.0f, -450.0f}, {560.0f, 170.0f},
        [this] { OnButton_Main_Play(); }, Kit::kMenuButton);
    playTexts = &Kit::Label(playButton->node(), "PlayText", "Play", {0.0f, 6.0f}, {500.0f, 120.0f},
                            72.0f, Kit::MenuText(), kRowPlay, languageManager);
    // Lies over the same spot as the Play text, so only one of the two may be active.
    freePlayTexts = &Kit::Label(playButton->node(), "FreePlayText", "Free play", {0.0f, 6.0f},
                                {500.0f, 120.0f}, 64.0f, Kit::MenuText());
    freePlayTexts->SetActive(false);
    rewardVideoButton = &Kit::MakeButton(*panel, "RewardVideoButton", "button_violet",
                                         {300.0f, -450.0f}, {160.0f, 140.0f}, {}, Kit::kMenuButton)
                             .node();
    Kit::PictureBox(*rewardVideoButton, "Icon", "icon_video", {}, {80.0f, 80.0f});
    rewardVideoButton->SetActive(false);

    saleRibbon = &Kit::Box(*panel, "SaleRibbon", {0.5f, 0.5f}, {0.0f, -330.0f}, {520.0f, 64.0f});
    Kit::Picture(*saleRibbon, "", engine::Color{0.85f, 0.16f, 0.3f, 0.95f});
    Kit::PictureBox(*saleRibbon, "Icon", "icon_timer", {-220.0f, 0.0f}, {54.0f, 54.0f});
    Kit::Label(*saleRibbon, "Text", "", {20.0f, 0.0f}, {440.0f, 60.0f}, 40.0f, Kit::MenuText());
    // A hidden ribbon agrees with the empty saleShown_, so ShowSale has nothing to do until a sale
    // runs.
    saleRibbon->SetActive(false);

    closeButton = &Kit::MakeButton(
        *panel, "CloseButton", "button_round_violet", {400.0f, 560.0f}, {130.0f, 130.0f},
        [this] { OnButton_Main_Close(); }, Kit::kMenuButton);
    Kit::PictureBox(closeButton->node(), "Icon", "icon_close", {}, {70.0f, 70.0f});

    // The window rests below the screen and inactive, the same state SlideOut leaves behind.
    SetPanelY(kOffscreen);
    root->SetActive(false);
}

// Still true while the window slides away, because SlideOut turns the root off only when the slide
// ends.
bool MissionWindow::shown() const {
    return root != nullptr && root->activeSelf();
}

// Builds the text afresh on each call but touches the nodes only when it differs from the last one
// shown. No sale gives an empty text, which also hides the ribbon.
void MissionWindow::ShowSale() {
    if (saleRibbon == nullptr || uiManager == nullptr || !shown()) {
        return;
    }
    const TimedBonuses& bonus = uiManager->timedBonuses();
    const std::string text = bonus.SaleRunning() ? Text(StringRow::kSale, "Sale") + " " +
                                                       TimedBonuses::MS(bonus.m_nSaleTimeCount)
                                                 : std::string();
    if (text == saleShown_) {
        return;
    }
    saleShown_ = text;
    saleRibbon->SetActive(!text.empty());
    // Build gave the label this name; renaming it there would stop the countdown from being
    // written.
    if (engine::Node* label = saleRibbon->FindChild("Text"); label != nullptr && label->text) {
        label->text->text = text;
    }
}

void MissionWindow::MissionWindowOpen(int level) {
    if (gameManager == nullptr || root == nullptr) {
        return;
    }
    GameManager& gm = *gameManager;
    const engine::PreferenceStore* store = gm.preferenceStore;
    auto showStars = [&](int shownStars) {
        for (std::size_t i = 0; i < stars.size(); ++i) {
            // Lights the stars from the left: with 2 earned, indices 0 and 1 are on and index 2 is
            // off.
            stars[i]->SetActive(static_cast<int>(i) < shownStars);
        }
    };
    auto showDifficulty = [&](int picture, int icon) {
        // The picture index is clamped to the four difficulty names. The icon index is not: a
        // value matching no icon, such as -1, hides all three.
        const auto d = static_cast<std::size_t>(std::clamp(picture, 0, 3));
        difficultyImage->pictureKey = "difficulty_" + std::to_string(d);
        difficultyLabel->text->text = Text(kDifficultyRows[d], kDifficultyNames[d]);
        for (std::size_t i = 0; i < difficultyIcons.size(); ++i) {
            difficultyIcons[i]->SetActive(static_cast<int>(i) == icon);
        }
    };

    if (isDailyMission) {
        // In this mode the argument is the daily mission's type, not a level number. The level to
        // play comes from the store, or is 1 without one.
        const int type = level;
        gm.dailyMissionType = type;
        gm.level = store != nullptr ? store->Get(PrefKeys::kMissionLevel) : 1;
        // The day's puzzle keeps no stars; its title names it, as its clear window does.
        title->text->text = Text(StringRow::kDailyMissionLevel, "Daily Puzzle");
        showStars(0);
        // Type 1 gives picture 0 and no icon; type 3 gives picture 2 and icon index 1, the pair a
        // map level of difficulty 2 gets.
        showDifficulty(type - 1, type != 1 ? type - 2 : -1);
        normalTexts->SetActive(true);
        bossTexts->SetActive(false);
        treasureTexts->SetActive(false);
        // Over the daily missions it was opened from.
        root->SetAsLastSibling();
    } else {
        // Cleared so that Play starts a map level even if a daily puzzle was opened before.
        gm.dailyMissionType = 0;
        const int clearLevel = store != nullptr ? store->Get(PrefKeys::kClearLevel) : 0;
        // With level 7 cleared, 8 opens and 9 is refused. The level editor lifts only this lock;
        // the limits of 1 and levelCount hold there too. A refusal returns before gm.level or the
        // window's contents change.
        if ((!CSVReader::isLevelEditor && level > clearLevel + 1) || level > gm.levelCount ||
            level < 1) {
            ORB_LOG("locked " + std::to_string(level));
            Sound("error");
            gm.VibrationLight();
            return;
        }
        gm.level = level;
        title->text->text = Text(StringRow::kLevel, "Level") + " " + std::to_string(level);
        showStars(store != nullptr ? store->Get(PrefKeys::ClearStarCount(level)) : 0);
        const LevelSummary* summary = gm.SummaryOf(level);
        // A level without a summary is shown as difficulty 0 with the normal goal.
        const int d = summary != nullptr ? summary->difficulty : 0;
        showDifficulty(d, d != 0 ? d - 1 : -1);
        const int mission = summary != nullptr ? summary->mission : 0;
        normalTexts->SetActive(mission != 1 && mission != 2);
        bossTexts->SetActive(mission == 1);
        treasureTexts->SetActive(mission == 2);
    }
    // The contents are complete before the root becomes active, so the last level's title and
    // stars are not seen sliding in.
    SlideIn();
    Sound("scroll");
    if (uiManager != nullptr) {
        uiManager->OpenWindow("mission");
        // A player with enough clears who has not rated is asked over the start window.
        uiManager->RateWindowCheck();
    }
    playTexts->SetActive(true);
    freePlayTexts->SetActive(false);
    rewardVideoButton->SetActive(false);
}

void MissionWindow::OnButton_Main_Play() {
    // A second press while the window slides away would start the level twice.
    if (gameManager == nullptr || closing_) {
        return;
    }
    // SlideOut comes before the start calls and sets closing_, so another press during the slide
    // finds the window already closing.
    if (uiManager != nullptr) {
        uiManager->currentWindow.clear();
    }
    SlideOut();
    // A type above 0 was set by MissionWindowOpen for a daily puzzle; 0 means the map level in
    // gameManager->level.
    if (gameManager->dailyMissionType > 0) {
        gameManager->DailyMissionStart(gameManager->dailyMissionType);
    } else {
        gameManager->GameStart();
    }
    gameManager->CountDailyMission(EDailyMission::PLAY_LEVEL, 0, 1);
    gameManager->FlushDailyMissionCounts();
    Sound("scroll");
    if (uiManager != nullptr) {
        uiManager->TimePause(false);
    }
}

// Where the player lands depends on how the window was opened. A daily puzzle hands over to
// onDailyClose and skips the main window; a map level, or a daily puzzle with no callback set,
// opens "main".
void MissionWindow::OnButton_Main_Close() {
    if (closing_) {
        return;
    }
    if (uiManager != nullptr) {
        uiManager->currentWindow.clear();
    }
    SlideOut();
    Sound("scroll");
    if (gameManager != nullptr && gameManager->dailyMissionType > 0) {
        // Reset before the callback runs, so the callback no longer sees a daily puzzle as chosen.
        gameManager->dailyMissionType = 0;
        if (onDailyClose) {
            onDailyClose();
            return;
        }
    }
    if (uiManager != nullptr) {
        uiManager->OpenWindow("main");
    }
}

void MissionWindow::SetPanelY(float y) const {
    if (panel != nullptr && panel->rect) {
        panel->rect->anchoredPosition.y = y;
    }
}

void MissionWindow::SlideIn() {
    // Makes the buttons answer again after an earlier slide-out.
    closing_ = false;
    root->SetActive(true);
    // Without a tween runner the panel goes straight to its place.
    if (tweens == nullptr) {
        SetPanelY(0.0f);
        return;
    }
    // A slide-out still under way would go on moving the panel and hide the root at its end.
    tweens->Kill(tween_);
    engine::TweenOptions options;
    options.ease = engine::Ease::OutBack;
    // Unscaled time keeps the slide going while game time is paused.
    options.timeMode = engine::TimeMode::Unscaled;
    tween_ = tweens->TweenFloat(
        this, kOffscreen, 0.0f, kSlideIn, [this](float y) { SetPanelY(y); }, std::move(options));
}

void MissionWindow::SlideOut() {
    // Leaves closing_ alone when nothing is shown.
    if (root == nullptr || !root->activeSelf()) {
        return;
    }
    closing_ = true;
    if (tweens == nullptr) {
        SetPanelY(kOffscreen);
        root->SetActive(false);
        return;
    }
    tweens->Kill(tween_);
    engine::TweenOptions options;
    options.ease = engine::Ease::InQuad;
    options.timeMode = engine::TimeMode::Unscaled;
    // The root stays active until the slide is over, or the panel would vanish at once.
    options.onComplete = [this] { root->SetActive(false); };
    // Starts from where the panel is now, so closing halfway through the slide-in does not make it
    // jump. Pressed at -400, it travels from -400 to -1700.
    const float from = panel->rect->anchoredPosition.y;
    tween_ = tweens->TweenFloat(
        this, from, kOffscreen, kSlideOut, [this](float y) { SetPanelY(y); }, std::move(options));
}

}  // namespace orbalune
