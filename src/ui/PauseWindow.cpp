// "pause": the pause window (resume, retry, quit) and the resume window shown when the app
// comes back to the front during play (it opens "pause" too).

#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "ui/PlayWindows.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"
#include "ui/UiKit.h"

namespace orbalune {

// Builds both windows on MakeWindow's common shape and stacks 150-high buttons down the panel:
// offsets 140, -30 and -200 are 170 apart, leaving gaps of 20. The buttons capture the UIManager
// by reference, so it must outlive them. They ask for popups() at the press, not while the window
// is built.
void BuildPauseWindow(UIManager& ui, engine::Node& overlay) {
    UIWindow& window = MakeWindow(ui, overlay, "pause", {800, 760}, "Pause", 11);
    engine::Node& panel = PanelOf(window);
    // Kept as the back button, so PopupManager::PressBack on "pause" does what a tap on Resume
    // does.
    window.backButton = &UiKit::MakeButton(
        panel, "ResumeButton", "button_gold", {0, 140}, {520, 150},
        [&ui] { ui.popups()->OnButton_Game_Close("pause"); }, "icon_play", "Resume", 12,
        ui.languageManager);
    UiKit::MakeButton(
        panel, "RetryButton", "button_violet", {0, -30}, {520, 150},
        [&ui] { ui.popups()->OnButton_Game_Retry(); }, "icon_retry", "Retry", 7,
        ui.languageManager);
    UiKit::MakeButton(
        panel, "QuitButton", "button_violet", {0, -200}, {520, 150},
        [&ui] { ui.popups()->OnButton_Game_Quit(); }, "icon_home", "Quit", 13, ui.languageManager);
}

void BuildResumeWindow(UIManager& ui, engine::Node& overlay) {
    UIWindow& window = MakeWindow(ui, overlay, "resume", {800, 600}, "Pause", 11);
    engine::Node& panel = PanelOf(window);
    // The back key resumes here too, through the handler that closes "resume".
    window.backButton = &UiKit::MakeButton(
        panel, "ResumeButton", "button_gold", {0, 60}, {520, 150},
        [&ui] { ui.popups()->OnButton_ResumeWnd_Resume(); }, "icon_play", "Resume", 12,
        ui.languageManager);
    // Forwards to the same quit as the pause window's button, which leaves both windows.
    UiKit::MakeButton(
        panel, "QuitButton", "button_violet", {0, -120}, {520, 150},
        [&ui] { ui.popups()->OnButton_ResumeWnd_Quit(); }, "icon_home", "Quit", 13,
        ui.languageManager);
}

}  // namespace orbalune
