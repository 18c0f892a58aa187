// "daily_bonus": the 14 days of the daily bonus, the days already collected, today's prizes
// and the wait until the next; collecting shows what was paid ("daily_bonus_reward") with the
// video that doubles it ("daily_bonus_reward2").

#include <string>

#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "ui/AudioManager.h"
#include "ui/BonusWindows.h"
#include "ui/LanguageManager.h"
#include "ui/PlayWindows.h"
#include "ui/PopupManager.h"
#include "ui/TimedBonuses.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"
#include "ui/UiKit.h"

namespace orbalune {

namespace {

constexpr engine::Vec2 kPanelSize{1000.0f, 1400.0f};
constexpr int kColumns = 4;
constexpr float kTileW = 210.0f;
constexpr float kTileH = 220.0f;

// The nodes of one day that change after building, plus its prize row. The pointers do not own
// their nodes; those belong to the panel's tree.
struct DayTile {
    engine::Node* root = nullptr;
    engine::Node* today = nullptr;
    engine::Node* check = nullptr;
    engine::Node* label = nullptr;
    PrizeRow prizes;
};

}  // namespace

// Builds the whole window once, then lets the refresh handler redraw it from TimedBonuses. The
// buttons only call the popup manager, and their effect appears here through dailyCount,
// dailyBonusRewardDay and dailyBonusDoubled, so no tap handler has to touch a tile or the reward
// panel.
void BuildDailyBonusWindow(UIManager& ui, engine::Node& parent) {
    UIWindow& window =
        MakeWindow(ui, parent, "daily_bonus", kPanelSize, "Daily Bonus", StringRow::kDailyBonus);
    engine::Node& panel = PanelOf(window);
    TimedBonuses& bonus = ui.timedBonuses();

    // Four days a row, the last row of two in the middle; day 14 (the richest) stands out.
    auto tiles = std::make_shared<std::array<DayTile, RewardTables::kDailyBonusDays>>();
    for (int d = 0; d < RewardTables::kDailyBonusDays; ++d) {
        const int row = d / kColumns;
        const int column = d % kColumns;
        // Row 3 holds days 13 and 14 only. For d = 13 the column is 1 and inRow is 2, so x is 0.5
        // * 228 = 114 and y is 440 - 3 * 236 = -268, while d = 0 gives x = -342 and y = 440. The
        // literal 3 and 2 depend on 14 days in 4 columns and must change with either.
        const int inRow = row == 3 ? 2 : kColumns;
        const float x =
            (static_cast<float>(column) - 0.5f * static_cast<float>(inRow - 1)) * (kTileW + 18.0f);
        const float y = 440.0f - static_cast<float>(row) * (kTileH + 16.0f);
        DayTile& tile = (*tiles)[static_cast<std::size_t>(d)];
        tile.root = &UiKit::Box(panel, "Day_" + std::to_string(d + 1), UiKit::kCentre, {x, y},
                                {kTileW, kTileH});
        UiKit::PictureBox(*tile.root, "Back", "gauge_bg", {}, {kTileW, kTileH});
        // Today's tile glows gold behind its prizes.
        tile.today = &UiKit::PictureBox(*tile.root, "Today", "gauge_fill", {},
                                        {kTileW - 12.0f, kTileH - 12.0f});
        // The English text is only a start value; refresh writes the label again in the current
        // language.
        tile.label = &UiKit::Label(*tile.root, "Label", "Day " + std::to_string(d + 1),
                                   {0.0f, 78.0f}, {kTileW, 50.0f}, 36.0f, "body");
        tile.prizes.Build(*tile.root, {0.0f, -10.0f}, d == 13 ? 50.0f : 80.0f);
        // The prizes of a tile are filled in once, here. Refresh does not touch them, so a later
        // change to the table would not reach the tiles.
        tile.prizes.Show(RewardTables::presentListDailyBonus[static_cast<std::size_t>(d)]);
        tile.check = &UiKit::PictureBox(*tile.root, "Collected", "icon_check", {0.0f, 0.0f},
                                        {120.0f, 120.0f});
    }

    engine::Node& status =
        UiKit::Label(panel, "Status", "", {0.0f, -420.0f}, {900.0f, 80.0f}, 48.0f, "title");
    engine::Button& collect = UiKit::MakeButton(
        panel, "CollectButton", "button_gold", {-200.0f, -560.0f}, {380.0f, 150.0f},
        [&ui] { ui.popups()->OnButton_Main_DailyBonusGet(); }, "icon_check", "Collect",
        StringRow::kCollect, ui.languageManager);
    engine::Button& close = UiKit::MakeButton(
        panel, "CloseButton", "button_violet", {200.0f, -560.0f}, {380.0f, 150.0f},
        [&ui] { ui.popups()->OnButton_Main_Close("daily_bonus", "main"); }, "icon_close", "Close",
        StringRow::kClose, ui.languageManager);

    // What the collect paid, over the days.
    engine::Node& reward = UiKit::PictureBox(panel, "RewardPanel", "panel", {}, {860.0f, 760.0f});
    UiKit::Label(reward, "Title", "Reward", {0.0f, 280.0f}, {700.0f, 90.0f}, 60.0f, "title",
                 StringRow::kReward, ui.languageManager);
    // Shared ownership keeps the prize row alive after this function returns, since the refresh
    // handler still uses it. The same holds for the tiles.
    auto prizes = std::make_shared<PrizeRow>();
    prizes->Build(reward, {0.0f, 60.0f}, 130.0f);
    engine::Button& ok = UiKit::MakeButton(
        reward, "OkButton", "button_gold", {-205.0f, -250.0f}, {380.0f, 150.0f},
        [&ui] { ui.popups()->OnButton_Main_DailyBonusOK(); }, "icon_check", "OK", StringRow::kOk,
        ui.languageManager);
    engine::Button& twice = UiKit::MakeButton(
        reward, "DoubleButton", "button_green", {205.0f, -250.0f}, {400.0f, 150.0f},
        [&ui] { ui.popups()->OnButton_Main_DailyBonusDouble(); }, "icon_video", "Double it",
        StringRow::kDoubleIt, ui.languageManager);
    reward.SetActive(false);

    window.backButton = &close;
    // A reopened window starts without the reward panel; the next refresh brings it back if a
    // reward day is still set.
    window.onShow = [&reward] { reward.SetActive(false); };
    window.refresh = [&ui, &bonus, &window, tiles, prizes, &status, &collect, &close, &reward, &ok,
                      &twice] {
        for (int d = 0; d < RewardTables::kDailyBonusDays; ++d) {
            DayTile& tile = (*tiles)[static_cast<std::size_t>(d)];
            // With dailyCount at 3, days 1 to 3 carry the check, day 4 glows and the rest stay
            // plain. At 14 every day is checked and none glows.
            tile.today->SetActive(d == bonus.dailyCount);
            tile.check->SetActive(d < bonus.dailyCount);
            tile.label->text->text =
                LanguageManager::Fill(ui.Text(StringRow::kDayN, "Day {0}"), std::to_string(d + 1));
        }
        const bool ready = bonus.DailyBonusAvailable();
        // The status line and the collect button follow the same answer, so the countdown shows
        // exactly while the button is disabled.
        status.text->text = ready ? ui.Text(StringRow::kDailyBonusReady, "Collect!")
                                  : ui.Text(StringRow::kDailyBonusIn, "Daily bonus in") + " " +
                                        TimedBonuses::HMS(bonus.dailyBonusTimeCount);
        collect.interactable = ready;
        // A negative reward day means there is nothing to show. Otherwise it is a zero-based index
        // into the prize table and must stay below the number of days.
        const bool paid = bonus.dailyBonusRewardDay >= 0;
        reward.SetActive(paid);
        if (paid) {
            prizes->Show(RewardTables::presentListDailyBonus[static_cast<std::size_t>(
                             bonus.dailyBonusRewardDay)],
                         bonus.dailyBonusDoubled ? 2 : 1);
            // Once doubled, the prizes are shown times two and the video button goes away, so the
            // offer cannot be taken again from here.
            twice.node().SetActive(!bonus.dailyBonusDoubled);
        }
        // While the reward covers the days, back has to answer the reward's OK instead of closing
        // the window beneath it.
        window.backButton = paid ? &ok : &close;
    };
}

}  // namespace orbalune
