// "more_special_bubble": three of a booster for coins, opened by a booster button whose stock
// is empty.

#include <array>

#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "ui/CoinNote.h"
#include "ui/PlayWindows.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"
#include "ui/UiKit.h"

namespace orbalune {

// Builds one window that serves all four boosters. It starts out showing booster 0, and its
// refresh callback then rewrites the picture, name and price for the booster in
// ui.moreSpecialBubbleNum. The buy button reads that same number, so it has to be set before the
// window is refreshed or used.
void BuildMoreSpecialBubbleWindow(UIManager& ui, engine::Node& overlay) {
    UIWindow& window = MakeWindow(ui, overlay, "more_special_bubble", {820, 760}, "Boosters", 42);
    engine::Node& panel = PanelOf(window);
    constexpr std::array<const char*, 4> kPictures = {"shot_bomb", "shot_rainbow", "shot_lightning",
                                                      "shot_laser"};
    // The order matches kPictures, the rows from 43 on and PopupManager::specialBubblePrice; one
    // number indexes them all.
    constexpr std::array<const char*, 4> kNames = {"Bomb", "Rainbow", "Lightning", "Laser"};
    UiKit::PictureBox(panel, "Slot", "booster_slot", {0.5f, 0.5f}, {0, 170}, {190, 190});
    engine::Node& picture = UiKit::Box(panel, "Picture", {0.5f, 0.5f}, {0, 170}, {130, 130});
    engine::Image& image = UiKit::Picture(picture, kPictures[0]);
    UiKit::Label(panel, "CountLabel", "x" + std::to_string(PopupManager::specialBubbleBuyCount),
                 {80, 110}, {120, 70}, 48, "number");
    engine::Node& name =
        UiKit::Label(panel, "NameLabel", kNames[0], {0, 30}, {700, 80}, 48, "title");
    engine::Button& buy = UiKit::MakeButton(
        panel, "BuyButton", "button_gold", {0, -150}, {460, 150},
        [&ui] { ui.popups()->OnButton_Game_ItemPlus(ui.moreSpecialBubbleNum); }, "coin", "35");
    window.backButton = &UiKit::MakeButton(
        panel, "CloseButton", "button_round_violet", {340, 320}, {110, 110},
        [&ui] { ui.popups()->OnButton_Game_Close("more_special_bubble"); }, "icon_close");
    CoinNote::Add(ui, window, {0, -280});
    engine::Node* price = buy.node().FindChild("Label");
    // The callback outlives this function, so it copies the two arrays. The image and name are
    // held by reference and must stay in the window's tree.
    window.refresh = [&ui, &image, &name, price, kPictures, kNames] {
        const int num = ui.moreSpecialBubbleNum;
        // Any other number leaves the last booster on show. Number 2 gives "shot_lightning", row
        // 45 and the third price.
        if (num < 0 || num > 3) {
            return;
        }
        const auto n = static_cast<std::size_t>(num);
        image.pictureKey = kPictures[n];
        // Rows 43 to 46 name the boosters.
        name.text->text = ui.Text(43 + num, kNames[n]);
        if (price != nullptr && price->text) {
            price->text->text = std::to_string(PopupManager::specialBubblePrice[n]);
        }
    };
}

}  // namespace orbalune
