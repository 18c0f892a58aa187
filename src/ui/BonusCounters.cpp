/*
 * Shows the state of the timed bonuses as small texts and badges on their buttons. Build and
 * AddSale create the nodes, Update reads TimedBonuses and works out a text and a ready flag per
 * button, and Show writes them to the nodes when they differ from what it last wrote.
 */
#include "ui/BonusCounters.h"

#include "engine/scene/Node.h"
#include "ui/TimedBonuses.h"
#include "ui/UIManager.h"
#include "ui/UiKit.h"

namespace orbalune {

namespace {
// The order fixes the slots in counters_: Update fills 0 as daily bonus, 1 as lucky spin and 2 as
// free coins.
constexpr std::array<const char*, 3> kButtons = {"DailyBonusButton", "LuckySpinButton",
                                                 "FreeCoinButton"};
}  // namespace

void BonusCounters::Build() {
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        engine::Node* button = node().FindChild(kButtons[i]);
        if (button == nullptr) {
            // The slot keeps its null nodes, which Show skips.
            continue;
        }
        Counter& c = counters_[i];
        c.label = &UiKit::Label(*button, "Counter", "", {0.0f, -82.0f}, {220.0f, 46.0f}, 32.0f,
                                UiKit::MenuText(UiKit::kTextLight, "number"));
        c.badge =
            &UiKit::PictureBox(*button, "Badge", "count_badge", {52.0f, 52.0f}, {56.0f, 56.0f});
        UiKit::Label(*c.badge, "Mark", "!", {}, {56.0f, 56.0f}, 40.0f, "number");
        // Must match badgeShown, which starts false: Show would see no change and leave a visible
        // badge up.
        c.badge->SetActive(false);
    }
}

void BonusCounters::AddSale(engine::Node& button) {
    sale_.label = &UiKit::Label(button, "Counter", "", {0.0f, -82.0f}, {220.0f, 46.0f}, 32.0f,
                                UiKit::MenuText(UiKit::kTextLight, "number"));
}

void BonusCounters::Show(Counter& counter, const std::string& text, bool ready) {
    if (counter.label != nullptr && counter.shown != text) {
        counter.shown = text;
        counter.label->text->text = text;
    }
    if (counter.badge != nullptr && counter.badgeShown != ready) {
        counter.badgeShown = ready;
        counter.badge->SetActive(ready);
    }
}

void BonusCounters::Update(const engine::Time& /*time*/) {
    if (uiManager == nullptr) {
        return;
    }
    const TimedBonuses& b = uiManager->timedBonuses();
    Show(counters_[0],
         b.DailyBonusAvailable() ? std::string() : TimedBonuses::HMS(b.dailyBonusTimeCount),
         b.DailyBonusAvailable());
    Show(counters_[1],
         b.FortuneWheelAvailable() ? std::string() : TimedBonuses::HMS(b.fortuneWheelTimeCount),
         b.FortuneWheelAvailable());
    const std::string taken =
        std::to_string(b.freeCoinCount) + "/" + std::to_string(RewardTables::kFreeCoinsPerDay);
    // The wait shows only while the count is below the daily limit; once it is reached the tally
    // stays, even with time left on the counter.
    Show(counters_[2],
         b.m_nFreeCoinTimeCount > 0 && b.freeCoinCount < RewardTables::kFreeCoinsPerDay
             ? TimedBonuses::HMS(b.m_nFreeCoinTimeCount)
             : taken,
         b.FreeCoinAvailable());
    // The sale has no badge, so ready is false; the empty text clears the countdown when the sale
    // ends.
    Show(sale_, b.SaleRunning() ? TimedBonuses::MS(b.m_nSaleTimeCount) : std::string(), false);
}

}  // namespace orbalune
