// "language": one button per language, each with the language's own name in its own script.
// The selected language's button is gold with a check; the others wear a violet mark
// (LanguageManager.languageMask) that the selection hides.

#include <string>
#include <vector>

#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "ui/LanguageManager.h"
#include "ui/MainPopups.h"
#include "ui/PlayWindows.h"
#include "ui/PopupManager.h"
#include "ui/RightToLeftMirror.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"
#include "ui/UiKit.h"

namespace orbalune {

namespace {

namespace Kit = UiKit;

// The settings window's size, so this one covers it exactly.
constexpr engine::Vec2 kPanelSize{900.0f, 1560.0f};
constexpr int kColumns = 2;
constexpr engine::Vec2 kButtonSize{380.0f, 110.0f};
constexpr float kColumnX = 200.0f;
constexpr float kRowTop = 500.0f;
constexpr float kRowStep = 126.0f;

}  // namespace

void BuildLanguageWindow(UIManager& ui, engine::Node& parent) {
    UIWindow& window =
        MakeWindow(ui, parent, "language", kPanelSize, "Language", StringRow::kLanguage);
    engine::Node& panel = PanelOf(window);

    std::vector<engine::Node*> masks;
    std::vector<engine::Node*> checks;
    for (int i = 0; i < LanguageManager::kLanguageCount; ++i) {
        const int column = i % kColumns;
        const int row = i / kColumns;
        const engine::Vec2 at{column == 0 ? -kColumnX : kColumnX,
                              kRowTop - kRowStep * static_cast<float>(row)};
        engine::Button& button =
            Kit::MakeButton(panel, "LanguageButton_" + std::to_string(i), "button_gold", at,
                            kButtonSize, [&ui, i] { ui.popups()->OnButton_Main_Language_Set(i); });
        // Right to left the columns swap: the first language reads at the right.
        RightToLeftMirror::Add(button.node(), RightToLeftMirror::kPlace, ui.languageManager);
        masks.push_back(&Kit::PictureBox(button.node(), "Mask", "button_violet", {}, kButtonSize));
        const std::string_view name = kLanguageOwnNames[static_cast<std::size_t>(i)];
        // One line inside the pill's rounded ends.
        Kit::Label(button.node(), "Label", name, {0.0f, 5.0f},
                   {kButtonSize.x - 40.0f, kButtonSize.y - 14.0f}, 42.0f, "title")
            .text->maxLines = 1;
        engine::Node& check = Kit::PictureBox(
            button.node(), "Check", "button_round_gold",
            {kButtonSize.x * 0.5f - 14.0f, kButtonSize.y * 0.5f - 14.0f}, {62.0f, 62.0f});
        RightToLeftMirror::Add(check, RightToLeftMirror::kPlace, ui.languageManager);
        Kit::PictureBox(check, "Icon", "icon_check", {0.0f, 2.0f}, {38.0f, 38.0f});
        checks.push_back(&check);
    }

    engine::Button& close = Kit::MakeButton(
        panel, "CloseButton", "button_round_violet",
        {kPanelSize.x * 0.5f - 50.0f, kPanelSize.y * 0.5f - 20.0f}, {130.0f, 130.0f},
        [&ui] { ui.popups()->OnButton_Main_Language_Close(); }, "icon_close");
    window.backButton = &close;

    if (LanguageManager* lm = ui.languageManager) {
        lm->languageMask = masks;
        // The language chosen before this window existed.
        for (std::size_t i = 0; i < masks.size(); ++i) {
            masks[i]->SetActive(static_cast<int>(i) != lm->languageNumber);
        }
    }
    // The check follows the mark, whoever moved it.
    window.refresh = [&panel, masks, checks] {
        FitPanelToScreen(panel, kPanelSize.y);
        for (std::size_t i = 0; i < masks.size(); ++i) {
            const bool selected = !masks[i]->activeSelf();
            if (checks[i]->activeSelf() != selected) {
                checks[i]->SetActive(selected);
            }
        }
    };
}

}  // namespace orbalune
