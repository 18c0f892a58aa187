// "more_bubble": ten more shots for coins during play.

#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "ui/CoinNote.h"
#include "ui/PlayWindows.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"
#include "ui/UiKit.h"

namespace orbalune {

// Builds the window under overlay and passes its button presses on to ui.popups(), which is looked
// up at each press. The handlers hold ui by reference, so it must outlive the window. The shot
// count and the price are written once, here, from PopupManager's figures.
void BuildMoreBubbleWindow(UIManager& ui, engine::Node& overlay) {
    UIWindow& window = MakeWindow(ui, overlay, "more_bubble", {820, 700}, "Shots", 47);
    engine::Node& panel = PanelOf(window);
    UiKit::PictureBox(panel, "ShotsIcon", "shots_badge", {0.5f, 0.5f}, {0, 150}, {170, 170});
    // Centred on the same point as the badge, so the number stands on it.
    UiKit::Label(panel, "PlusLabel", "+" + std::to_string(PopupManager::moreBubbleCount), {0, 150},
                 {170, 110}, 60, "number");
    UiKit::MakeButton(
        panel, "BuyButton", "button_gold", {0, -60}, {460, 150},
        [&ui] { ui.popups()->OnButton_Game_MoreBubbles(); }, "coin",
        std::to_string(PopupManager::moreBubblePrice));
    window.backButton = &UiKit::MakeButton(
        panel, "CloseButton", "button_round_violet", {340, 290}, {110, 110},
        [&ui] { ui.popups()->OnButton_Game_Close("more_bubble"); }, "icon_close");
    CoinNote::Add(ui, window, {0, -230});
}

}  // namespace orbalune
