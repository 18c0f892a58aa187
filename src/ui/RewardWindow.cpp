// "reward": what a first clear of a rewarded level gave (coins and boosters); OK goes back to
// the map.

#include <array>

#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "game/GameManager.h"
#include "ui/PlayWindows.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"
#include "ui/UiKit.h"

namespace orbalune {

namespace {
// Distance between neighbouring items in the centred row.
constexpr float kItemStep = 180.0f;
constexpr float kItemRowY = 20.0f;
constexpr float kCoinY = 120.0f;
}  // namespace

// Builds the coin group and all four booster slots up front; refresh then hides what the reward
// lacks and closes up the rest, so one window serves every mix of prizes.
void BuildRewardWindow(UIManager& ui, engine::Node& overlay) {
    UIWindow& window = MakeWindow(ui, overlay, "reward", {860, 760}, "Reward", 66);
    engine::Node& panel = PanelOf(window);
    // Icon and count share this parent, so switching it hides both.
    engine::Node& coin = UiKit::Box(panel, "RewardCoin", {0.5f, 0.5f}, {0, 190}, {400, 120});
    UiKit::PictureBox(coin, "Icon", "coin", {0.5f, 0.5f}, {-90, 0}, {110, 110});
    engine::Node& coinLabel = UiKit::Label(coin, "Count", "0", {60, 0}, {200, 100}, 60, "number");
    // The order must match gm->rewardItem, since one index picks both the picture and the count.
    constexpr std::array<const char*, 4> kPictures = {"shot_bomb", "shot_rainbow", "shot_lightning",
                                                      "shot_laser"};
    std::array<engine::Node*, 4> items{};
    std::array<engine::Node*, 4> counts{};
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The places for a full row of four, x -270 to 270; refresh moves the items that are
        // shown.
        items[i] = &UiKit::Box(panel, "RewardItem_" + std::to_string(i), {0.5f, 0.5f},
                               {-270.0f + 180.0f * static_cast<float>(i), 20.0f}, {150, 150});
        UiKit::PictureBox(*items[i], "Slot", "booster_slot", {0.5f, 0.5f}, {}, {150, 150});
        UiKit::PictureBox(*items[i], "Picture", kPictures[i], {0.5f, 0.5f}, {}, {100, 100});
        counts[i] = &UiKit::Label(*items[i], "Count", "x1", {40, -50}, {100, 60}, 40, "number");
    }
    window.backButton = &UiKit::MakeButton(
        panel, "OkButton", "button_gold", {0, -230}, {520, 150},
        [&ui] { ui.popups()->OnButton_Game_FreeReward(); }, "icon_check", "OK", 3,
        ui.languageManager);
    // The two arrays are locals, so their pointers are copied into the closure; the nodes they
    // point to must outlive it.
    window.refresh = [&ui, &coin, &coinLabel, items, counts] {
        const GameManager* gm = ui.gameManager;
        if (gm == nullptr) {
            return;
        }
        coin.SetActive(gm->rewardCoin != 0);
        coinLabel.text->text = std::to_string(gm->rewardCoin);
        // Counted in a pass of its own, because the place of the first item depends on how many
        // are shown in total.
        int shown = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            items[i]->SetActive(gm->rewardItem[i] != 0);
            counts[i]->text->text = "x" + std::to_string(gm->rewardItem[i]);
            shown += gm->rewardItem[i] != 0 ? 1 : 0;
        }
        // The items shown stand in a row centred on the panel, in the coin's place when the
        // reward has no coins.
        float x = -0.5f * kItemStep * static_cast<float>(shown - 1);
        // With coins the items stay below them at y 20; without, they move up to y 120.
        const float y = gm->rewardCoin != 0 ? kItemRowY : kCoinY;
        // Hidden items take no step, so no gap is left. Three shown stand at x -180, 0 and 180,
        // two at -90 and 90. The active state read here was set by the loop above, so the order of
        // the loops matters.
        for (engine::Node* item : items) {
            if (item->activeSelf()) {
                item->rect->anchoredPosition = {x, y};
                x += kItemStep;
            }
        }
    };
}

}  // namespace orbalune
