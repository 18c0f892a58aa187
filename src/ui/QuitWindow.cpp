// "quit": the back key on the main screen asks before the game ends.

#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "ui/FontTable.h"
#include "ui/LanguageManager.h"
#include "ui/MainPopups.h"
#include "ui/PlayWindows.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"
#include "ui/UiKit.h"

namespace orbalune {

void BuildQuitWindow(UIManager& ui, engine::Node& parent) {
    constexpr engine::Vec2 kPanelSize{820.0f, 640.0f};
    UIWindow& window = MakeWindow(ui, parent, "quit", kPanelSize, "Quit", StringRow::kQuit);
    engine::Node& panel = PanelOf(window);
    UiKit::Label(panel, "Message", "Do you really want to quit?", {0.0f, 90.0f}, {700.0f, 220.0f},
                 54.0f, "title", StringRow::kReallyQuit, ui.languageManager);
    // Staying is the gold one: the thumb that lands without reading keeps the game.
    engine::Button& stay = UiKit::MakeButton(
        panel, "NoButton", "button_gold", {-180.0f, -160.0f}, {330.0f, 150.0f},
        [&ui] { ui.popups()->OnButton_Main_Close("quit", "main"); }, {}, "No", StringRow::kNo,
        ui.languageManager);
    engine::Button& quit = UiKit::MakeButton(
        panel, "QuitButton", "button_violet", {180.0f, -160.0f}, {330.0f, 150.0f},
        [&ui] { ui.popups()->OnButton_Main_Quit(); }, {}, "Quit", StringRow::kQuit,
        ui.languageManager);
    window.backButton = &stay;
    // Right-to-left readers meet the buttons in the other order.
    window.refresh = [&ui, &stay, &quit] {
        const LanguageManager* lm = ui.languageManager;
        const bool rtl = lm != nullptr && FontTable::Language(lm->languageNumber).rightToLeft;
        stay.node().rect->anchoredPosition.x = rtl ? 180.0f : -180.0f;
        quit.node().rect->anchoredPosition.x = rtl ? -180.0f : 180.0f;
    };
}

}  // namespace orbalune
