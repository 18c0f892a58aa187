/*
 * Builds the main screen's popups in a fixed order and scales tall panels down to fit the screen.
 */
#include "ui/MainPopups.h"

#include <algorithm>

#include "engine/scene/Canvas.h"
#include "engine/scene/Node.h"
#include "ui/BonusWindows.h"

namespace orbalune {

void FitPanelToScreen(engine::Node& panel, float panelHeight) {
    constexpr float kMargin = 200.0f;
    const auto* canvas = panel.GetComponentInParent<engine::Canvas>();
    if (canvas == nullptr) {
        return;
    }
    // A canvas 1600 high and a panel of 2000 give (1600 - 200) / 2000 = 0.7; the cap of 1 means a
    // panel is never enlarged. panelHeight must not be 0.
    const float scale = std::min(1.0f, (canvas->canvasSize().y - kMargin) / panelHeight);
    if (panel.localScale.x != scale) {
        panel.localScale = {scale, scale};
    }
}

void BuildMainPopups(UIManager& ui, engine::Node& parent) {
    BuildSettingWindow(ui, parent);
    BuildLanguageWindow(ui, parent);
    BuildQuitWindow(ui, parent);
    BuildRateWindow(ui, parent);
    BuildOpinionWindow(ui, parent);
    BuildAchievementWindow(ui, parent);
    BuildDailyBonusWindow(ui, parent);
    BuildSpinnerWindow(ui, parent);
    BuildFreeCoinWindow(ui, parent);
    BuildSaleWindow(ui, parent);
}

}  // namespace orbalune
