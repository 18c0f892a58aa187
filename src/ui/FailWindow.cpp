// The fail popup (a banner that hands over to the fail window after a moment) and "fail": the
// score, the stars it would have earned, retry and back to the map.

#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "game/GameManager.h"
#include "ui/PlayWindows.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"
#include "ui/UiKit.h"

namespace orbalune {

void BuildFailPopup(UIManager& ui, engine::Node& overlay) {
    MakeBanner(ui, overlay, "fail_popup", "Level Failed", 38);
}

// Builds the nodes once; what changes from one failure to the next is written by the refresh
// closure. The buttons only forward to the popup manager, so retrying and leaving are decided
// there and not in this window.
void BuildFailWindow(UIManager& ui, engine::Node& overlay) {
    UIWindow& window = MakeWindow(ui, overlay, "fail", {860, 860}, "Level Failed", 38);
    engine::Node& panel = PanelOf(window);
    std::array<engine::Image*, 3> stars{};
    for (std::size_t i = 0; i < 3; ++i) {
        // The stars stand at x -190, 0 and 190, the middle one 30 units higher than its
        // neighbours.
        const float x = -190.0f + 190.0f * static_cast<float>(i);
        engine::Node& star = UiKit::Box(panel, "Star_" + std::to_string(i), {0.5f, 0.5f},
                                        {x, i == 1 ? 230.0f : 200.0f}, {170, 170});
        stars[i] = &UiKit::Picture(star, "star_off");
    }
    engine::Node& score =
        UiKit::Label(panel, "ScoreLabel", "Score : 0", {0, 40}, {760, 100}, 52, "score");
    UiKit::MakeButton(
        panel, "RetryButton", "button_gold", {0, -140}, {520, 150},
        [&ui] { ui.popups()->OnButton_Game_Fail_Retry(); }, "icon_retry", "Retry", 7,
        ui.languageManager);
    // Home doubles as the window's back button, so going back takes the same path as a tap on it.
    window.backButton = &UiKit::MakeButton(
        panel, "CloseButton", "button_violet", {0, -310}, {520, 150},
        [&ui] { ui.popups()->OnButton_Game_Fail_Close(); }, "icon_home", "Home", 10,
        ui.languageManager);
    // The star pointers are captured by value because the local array ends with this function; the
    // score label is captured by reference, so its node must live as long as the closure.
    window.refresh = [&ui, stars, &score] {
        const GameManager* gm = ui.gameManager;
        if (gm == nullptr) {
            return;
        }
        // A starCount of 2 lights stars 0 and 1 and leaves star 2 off.
        for (std::size_t i = 0; i < stars.size(); ++i) {
            stars[i]->pictureKey = static_cast<int>(i) < gm->starCount ? "star_on" : "star_off";
        }
        // A daily-mission level (type above 0) hides the score. The text is written even then, so
        // it is current whenever the label is active.
        const bool daily = gm->dailyMissionType > 0;
        score.SetActive(!daily);
        score.text->text = ui.Text(36, "Score") + " : " + std::to_string(gm->score);
    };
}

}  // namespace orbalune
