// "achievement": the games service's achievements screen on this desktop. All 93 in number
// order, a page of nine at a time: the trophy, what earns it (its threshold in the text) and
// the earned mark, with the count earned above and the page buttons below. Opened over the
// settings.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "common/CExtension.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "game/AchievementTable.h"
#include "services/LocalGamesService.h"
#include "ui/LanguageManager.h"
#include "ui/MainPopups.h"
#include "ui/PlayWindows.h"
#include "ui/PopupManager.h"
#include "ui/RightToLeftMirror.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"
#include "ui/UiKit.h"

namespace orbalune {

namespace {

namespace Kit = UiKit;
using AchievementTable::Measure;

// The settings window's size, so this one covers it exactly.
constexpr engine::Vec2 kPanelSize{900.0f, 1560.0f};
// The height is nine row steps of 130, so a full page fills the view exactly. A change to the row
// count or the step has to be matched here.
constexpr engine::Vec2 kViewSize{800.0f, 1170.0f};
constexpr float kViewY = 10.0f;
constexpr int kPageRows = 9;
// Division rounded up: (93 + 8) / 9 gives 11 pages, the last with three achievements.
constexpr int kPages = (AchievementTable::kCount + kPageRows - 1) / kPageRows;
constexpr float kRowHeight = 118.0f;
// The step is 12 more than the row height, which leaves the gap between rows.
constexpr float kRowStep = 130.0f;
constexpr float kPagerY = -kPanelSize.y * 0.5f + 110.0f;
// Places across the row are measured from its centre: the well at -334, the mark at 338 and the
// name between -270 and 284. That keeps the name 16 clear of the 96 wide well and of the 76 wide
// earned mark.
constexpr float kWellX = -kViewSize.x * 0.5f + 66.0f;
constexpr float kMarkX = kViewSize.x * 0.5f - 62.0f;
constexpr float kNameLeft = kWellX + 64.0f;
constexpr float kNameRight = kMarkX - 54.0f;
constexpr engine::Color kRowTint{0.62f, 0.56f, 0.95f, 1.0f};
constexpr engine::Color kOpenText{0.8f, 0.76f, 1.0f, 1.0f};
constexpr engine::Color kDimmed{1.0f, 1.0f, 1.0f, 0.35f};

// A text row and the English wording handed over with it as the fallback. ShowPage puts the
// threshold in place of {0}, so both wordings need that mark.
struct Pattern {
    int row;
    const char* fallback;
};

// By measure, in AchievementTable's order: both level measures say the same.
constexpr std::array<Pattern, AchievementTable::kMeasureCount> kPatterns{{
    {StringRow::kAchievementLevel, "Clear level {0}"},
    {StringRow::kAchievementLevel, "Clear level {0}"},
    {StringRow::kAchievementLevelScore, "Score {0} in one level"},
    {StringRow::kAchievementTotalScore, "Score {0} in total"},
    {StringRow::kAchievementShotDrops, "Drop {0} bubbles with one shot"},
    {StringRow::kAchievementTotalDrops, "Drop {0} bubbles in total"},
    {StringRow::kAchievementShotPops, "Pop {0} bubbles with one shot"},
    {StringRow::kAchievementTotalPops, "Pop {0} bubbles in total"},
    {StringRow::kAchievementCombo, "Reach a {0} combo"},
    {StringRow::kAchievementDropRun, "Drop bubbles with {0} shots in a row"},
    {StringRow::kAchievementClearCount, "Clear levels {0} times"},
    {StringRow::kAchievementBombUses, "Fire {0} bombs"},
    {StringRow::kAchievementLaserUses, "Fire {0} lasers"},
    {StringRow::kAchievementTotalStars, "Collect {0} stars"},
}};

// Pointers into the scene nodes of one row, which is built once and refilled for each page. The
// scene owns the nodes. Earned and locked share one place, and ShowPage shows one of the two.
struct Row {
    engine::Node* node = nullptr;
    engine::Image* well = nullptr;
    engine::Image* trophy = nullptr;
    engine::Node* name = nullptr;
    engine::Node* earned = nullptr;
    engine::Node* locked = nullptr;
};

// The list's rows and the page shown, shared by the window's buttons and its redraw.
struct List {
    std::array<Row, kPageRows> rows;
    engine::Node* count = nullptr;
    engine::Node* page = nullptr;
    // Counted from 0; ShowPage stores it already wrapped into the range of pages.
    int shown = 0;
};

// Builds one empty row; its text and state come later from ShowPage.
Row BuildRow(UIManager& ui, engine::Node& list, int slot) {
    // Measured down from the top edge of the list. The half step centres the row in its band: slot
    // 0 lies at -65 and slot 8 at -1105.
    const float y = -kRowStep * static_cast<float>(slot) - kRowStep * 0.5f;
    engine::Node& node = Kit::Box(list, "Row_" + std::to_string(slot), {0.5f, 1.0f}, {0.0f, y},
                                  {kViewSize.x - 10.0f, kRowHeight});
    Row row;
    row.node = &node;
    Kit::Picture(node, "panel", kRowTint);
    engine::Node& well =
        Kit::PictureBox(node, "Well", "button_round_violet", {kWellX, 0.0f}, {96.0f, 96.0f});
    row.well = well.GetComponent<engine::Image>();
    row.trophy = Kit::PictureBox(well, "Trophy", "icon_trophy", {0.0f, 3.0f}, {60.0f, 60.0f})
                     .GetComponent<engine::Image>();
    Kit::TextStyle style;
    // The box spans the two name edges: centre 7, width 554. The text stays empty until a page is
    // shown.
    row.name = &Kit::Label(node, "Name", "", {(kNameLeft + kNameRight) * 0.5f, 2.0f},
                           {kNameRight - kNameLeft, kRowHeight - 8.0f}, 38.0f, style);
    row.name->text->alignment = engine::TextAlignment::MiddleLeft;
    row.earned =
        &Kit::PictureBox(node, "Earned", "button_round_gold", {kMarkX, 0.0f}, {76.0f, 76.0f});
    Kit::PictureBox(*row.earned, "Check", "icon_check", {0.0f, 2.0f}, {46.0f, 46.0f});
    row.locked = &Kit::PictureBox(node, "Locked", "icon_lock", {kMarkX, 0.0f}, {54.0f, 54.0f});
    // The lock keeps this faint tint for good, as ShowPage only switches it on and off.
    row.locked->GetComponent<engine::Image>()->color = kDimmed;
    // Only the direct parts of the row are registered. The trophy and the check are children of
    // the well and the earned mark, so they move along with them.
    for (engine::Node* side : {&well, row.earned, row.locked}) {
        RightToLeftMirror::Add(*side, RightToLeftMirror::kPlace, ui.languageManager);
    }
    // The name also needs its alignment turned, since it starts at the left edge of its box rather
    // than in the middle.
    RightToLeftMirror::Add(*row.name, RightToLeftMirror::kPlace | RightToLeftMirror::kAlign,
                           ui.languageManager);
    return row;
}

// Fills the rows with the page's achievements, as the games service holds them now.
void ShowPage(const UIManager& ui, List& list, int page) {
    // In C++ the remainder of a negative number is negative, so kPages is added before the second
    // remainder. Page -1 becomes -1 + 11 = 10, the last page, and page 11 becomes 0.
    list.shown = (page % kPages + kPages) % kPages;
    int earned = 0;
    // Counts over all achievements, not just those on the page, as the line above the list gives
    // the overall total. Without a games service nothing counts as earned.
    for (int n = 0; n < AchievementTable::kCount; ++n) {
        earned += ui.gamesService != nullptr && ui.gamesService->Unlocked(n) ? 1 : 0;
    }
    for (int slot = 0; slot < kPageRows; ++slot) {
        const Row& row = list.rows[static_cast<std::size_t>(slot)];
        const int n = list.shown * kPageRows + slot;
        // On the last page n runs from 90 to 98, so slots 0 to 2 are filled and the other six are
        // hidden. A row hidden there is switched on again when another page needs it.
        row.node->SetActive(n < AchievementTable::kCount);
        // Must come before EntryOf, which would otherwise be asked for a number past the end of
        // the table.
        if (n >= AchievementTable::kCount) {
            continue;
        }
        const AchievementTable::Entry entry = AchievementTable::EntryOf(n);
        // The measure's number is the index, so a new measure needs its pattern at the same
        // position in kPatterns.
        const Pattern& pattern = kPatterns[static_cast<std::size_t>(entry.measure)];
        const bool done = ui.gamesService != nullptr && ui.gamesService->Unlocked(n);
        row.name->text->text = LanguageManager::Fill(ui.Text(pattern.row, pattern.fallback),
                                                     CExtension::ExToNumStr(entry.threshold));
        row.name->text->color = done ? Kit::kTextGold : kOpenText;
        // Rows are reused between pages, so each part is set for both states. Setting only the
        // earned look would leave gold on a row that next holds an unearned achievement.
        row.well->pictureKey = done ? "button_round_gold" : "button_round_violet";
        row.trophy->color = done ? engine::Color::White() : kDimmed;
        row.earned->SetActive(done);
        row.locked->SetActive(!done);
    }
    // Earned count and total go in as one value, such as "12 / 93", so a translation needs a
    // single {0}.
    list.count->text->text = LanguageManager::Fill(
        ui.Text(StringRow::kAchievementsEarned, "Earned: {0}"),
        std::to_string(earned) + " / " + std::to_string(AchievementTable::kCount));
    // Shown to the player from 1, while the stored page starts at 0.
    list.page->text->text = std::to_string(list.shown + 1) + " / " + std::to_string(kPages);
}

}  // namespace

// Builds the window once, with empty rows; opening it fills them. The callbacks hold the list
// through a shared pointer, so it lives on after this function returns, while ui and panel are
// held by reference and must outlive the callbacks.
void BuildAchievementWindow(UIManager& ui, engine::Node& parent) {
    UIWindow& window =
        MakeWindow(ui, parent, "achievement", kPanelSize, "Achievements", StringRow::kAchievements);
    engine::Node& panel = PanelOf(window);
    auto list = std::make_shared<List>();

    // The count sits 50 above the upper edge of the list: 10 + 585 + 50 = 645 from the panel's
    // centre.
    list->count = &Kit::Label(panel, "Count", "", {0.0f, kViewY + kViewSize.y * 0.5f + 50.0f},
                              {kViewSize.x, 64.0f}, 40.0f, "title");
    list->count->text->color = Kit::kTextGold;
    list->count->text->maxLines = 1;

    engine::Node& rows = Kit::Box(panel, "List", Kit::kCentre, {0.0f, kViewY}, kViewSize);
    for (int slot = 0; slot < kPageRows; ++slot) {
        list->rows[static_cast<std::size_t>(slot)] = BuildRow(ui, rows, slot);
    }

    // The pages go round: the first page's back button shows the last page.
    const auto turn = [&ui, list](int by) {
        ui.PlaySound(UIManager::kPopSound);
        // The sum may be -1 or one past the last page; ShowPage wraps it.
        ShowPage(ui, *list, list->shown + by);
    };
    engine::Button& previous = Kit::MakeButton(
        panel, "PreviousPage", "button_round_violet", {-250.0f, kPagerY}, {110.0f, 110.0f},
        [turn] { turn(-1); }, "icon_back");
    engine::Button& next = Kit::MakeButton(
        panel, "NextPage", "button_round_violet", {250.0f, kPagerY}, {110.0f, 110.0f},
        [turn] { turn(1); }, "icon_back");
    // Both buttons use the back arrow, and a negative x scale turns this one to point forward.
    if (engine::Node* arrow = next.node().FindChild("Icon")) {
        arrow->localScale = {-1.0f, 1.0f};
    }
    // In a right-to-left language the two buttons trade sides, and their pictures are flipped too,
    // so that the arrows still point outwards.
    for (engine::Button* b : {&previous, &next}) {
        RightToLeftMirror::Add(b->node(), RightToLeftMirror::kPlace | RightToLeftMirror::kFlip,
                               ui.languageManager);
    }
    list->page =
        &Kit::Label(panel, "Page", "", {0.0f, kPagerY + 4.0f}, {300.0f, 80.0f}, 44.0f, "title");

    engine::Button& close = Kit::MakeButton(
        panel, "CloseButton", "button_round_violet",
        {kPanelSize.x * 0.5f - 50.0f, kPanelSize.y * 0.5f - 20.0f}, {130.0f, 130.0f},
        [&ui] { ui.popups()->OnButton_Main_Achievement_Close(); }, "icon_close");
    window.backButton = &close;

    // Nothing is earned while the window is in front: it is read as it opens, from page one.
    window.onShow = [&ui, list] { ShowPage(ui, *list, 0); };
    window.refresh = [&panel] { FitPanelToScreen(panel, kPanelSize.y); };
}

// The key has to be the one given to MakeWindow above, in both calls.
void UIManager::AchievementWindowOpen() {
    ShowWindow("achievement");
    OpenWindow("achievement");
}

}  // namespace orbalune
