// "sale": the timed sale. A rewarded video starts ten minutes of sale; while it runs the
// window counts it down, and the video starts the ten minutes again.

#include <string>

#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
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
constexpr engine::Vec2 kPanelSize{920.0f, 1000.0f};
}  // namespace

void BuildSaleWindow(UIManager& ui, engine::Node& parent) {
    UIWindow& window = MakeWindow(ui, parent, "sale", kPanelSize, "Sale", StringRow::kSale);
    engine::Node& panel = PanelOf(window);
    const TimedBonuses& bonus = ui.timedBonuses();

    UiKit::PictureBox(panel, "Picture", "icon_timer", {0.0f, 250.0f}, {200.0f, 200.0f});
    UiKit::Label(panel, "Offer", "Play every level for free!", {0.0f, 90.0f}, {840.0f, 80.0f},
                 46.0f, "title", StringRow::kSaleOffer, ui.languageManager);
    engine::Node& status =
        UiKit::Label(panel, "Status", "", {0.0f, -40.0f}, {840.0f, 120.0f}, 42.0f, "body");
    UiKit::MakeButton(
        panel, "VideoButton", "button_green", {0.0f, -220.0f}, {620.0f, 140.0f},
        [&ui] { ui.popups()->OnButton_Sale_RewardVideo(); }, "icon_video", "Watch video",
        StringRow::kWatchVideo, ui.languageManager);
    engine::Button& close = UiKit::MakeButton(
        panel, "CloseButton", "button_violet", {0.0f, -380.0f}, {360.0f, 110.0f},
        [&ui] { ui.popups()->OnButton_Main_Close("sale", "main"); }, {}, "Close", StringRow::kClose,
        ui.languageManager);

    window.backButton = &close;
    window.refresh = [&ui, &bonus, &status] {
        // Running: the minutes and seconds left; else what the video starts.
        status.text->text =
            bonus.SaleRunning()
                ? ui.Text(StringRow::kOfferEndsIn, "Offer ends in") + " " +
                      TimedBonuses::MS(bonus.m_nSaleTimeCount)
                : LanguageManager::Fill(ui.Text(StringRow::kSaleStart,
                                                "Watch a short video to start a {0}-minute sale!"),
                                        std::to_string(RewardTables::MAX_SALE_TIME / 60));
    };
}

}  // namespace orbalune
