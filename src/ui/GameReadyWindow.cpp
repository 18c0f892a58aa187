// "game_ready": the start popup shown while the level is laid out; its play button starts.

#include <array>

#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/store/PreferenceStore.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "shooter/BubbleShooter.h"
#include "ui/PlayWindows.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"
#include "ui/UiKit.h"

namespace orbalune {

// The texts and star pictures set here are starting values; refresh replaces them with those of
// the current level. The window has no close button of its own, just Play.
void BuildGameReadyWindow(UIManager& ui, engine::Node& overlay) {
    UIWindow& window = MakeWindow(ui, overlay, "game_ready", {860, 700}, "Level", 5);
    engine::Node& panel = PanelOf(window);
    // The title belongs to the window frame and is found by its path. The lookup can come back
    // null, which refresh checks before writing the level number.
    engine::Node* title = panel.Find("Header/Title");
    engine::Node& mission = UiKit::Label(panel, "MissionLabel", "Clear all the bubbles!", {0, 150},
                                         {760, 90}, 44, "body");
    engine::Node& shots = UiKit::Label(panel, "ShotsLabel", "", {0, 40}, {760, 80}, 44, "body");
    std::array<engine::Image*, 3> stars{};
    for (int i = 0; i < 3; ++i) {
        // The stars stand at x -130, 0 and 130. The component pointer is kept, so refresh needs no
        // lookup.
        stars[static_cast<std::size_t>(i)] =
            UiKit::PictureBox(panel, "Star_" + std::to_string(i), "star_off", {0.5f, 0.5f},
                              {-130.0f + 130.0f * static_cast<float>(i), -80.0f}, {110, 110})
                .GetComponent<engine::Image>();
    }
    UiKit::MakeButton(
        panel, "PlayButton", "button_green", {0, -240}, {440, 140},
        [&ui] { ui.popups()->OnButton_Game_Play(); }, "icon_play", "Play", 1, ui.languageManager);
    // The pointers are copied into the closure, while the two labels are held by reference and
    // must outlive it.
    window.refresh = [&ui, title, &mission, &shots, stars] {
        const GameManager* gm = ui.gameManager;
        if (gm == nullptr) {
            return;
        }
        if (title != nullptr && title->text) {
            title->text->text = ui.Text(5, "Level") + " " + std::to_string(gm->level);
        }
        // Boss and treasure levels have their own line; every other mission type falls back to
        // clearing the bubbles.
        mission.text->text = gm->m_eMission == EMission::BOSS ? ui.Text(51, "Defeat the boss!")
                             : gm->m_eMission == EMission::TREASURE
                                 ? ui.Text(52, "Open the treasure chest!")
                                 : ui.Text(50, "Clear all the bubbles!");
        // The stars earned so far, as the map's start window shows them.
        const int earned = gm->preferenceStore != nullptr
                               ? gm->preferenceStore->Get(PrefKeys::ClearStarCount(gm->level))
                               : 0;
        // With 2 earned, stars 0 and 1 are lit. Without a preference store the count is 0 and the
        // stars are all off.
        for (std::size_t i = 0; i < stars.size(); ++i) {
            if (stars[i] != nullptr) {
                stars[i]->pictureKey = static_cast<int>(i) < earned ? "star_on" : "star_off";
            }
        }
        // The shot count comes from the shooter, not the game manager; without a shooter the label
        // keeps its earlier text.
        if (ui.bubbleShooter != nullptr) {
            shots.text->text =
                ui.Text(47, "Shots") + " " + std::to_string(ui.bubbleShooter->leftBubbleCount);
        }
    };
}

}  // namespace orbalune
