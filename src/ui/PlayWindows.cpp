/*
 * Builds the play screen's windows on the shared overlay and supplies the two common shapes their
 * builders start from. MakeWindow and MakeBanner create the nodes, wrap root and panel in a
 * UIWindow and hand that to the UIManager. The builder gets back a reference and fills the panel
 * it reaches through PanelOf.
 */
#include "ui/PlayWindows.h"

#include <memory>

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"
#include "ui/UiKit.h"

namespace orbalune {

void BuildPlayWindows(UIManager& ui, engine::Node& overlay) {
    BuildGameReadyWindow(ui, overlay);
    BuildOutOfShotWindow(ui, overlay);
    BuildFailPopup(ui, overlay);
    BuildFailWindow(ui, overlay);
    BuildClearPopup(ui, overlay);
    BuildClearWindow(ui, overlay);
    BuildRewardWindow(ui, overlay);
    BuildMoreBubbleWindow(ui, overlay);
    BuildMoreSpecialBubbleWindow(ui, overlay);
    BuildRewardBoxWindow(ui, overlay);
    BuildLuckyWheelWindow(ui, overlay);
    BuildPauseWindow(ui, overlay);
    BuildResumeWindow(ui, overlay);
    BuildTutorialWindows(ui, overlay);
}

UIWindow& MakeWindow(UIManager& ui, engine::Node& overlay, std::string name, engine::Vec2 panelSize,
                     std::string_view title, int titleRow) {
    engine::Node& root = UiKit::Fill(overlay, name);
    // The backdrop takes the pointer so nothing behind the window answers.
    engine::Node& dim = UiKit::Fill(root, "Backdrop");
    UiKit::Picture(dim, "", UiKit::kDim).raycastTarget = true;
    engine::Node& panel = UiKit::PictureBox(root, "Panel", "panel", {0.5f, 0.5f}, {}, panelSize);
    // The panel takes the pointer as well as the backdrop. The component is used unchecked, so
    // PictureBox must have put an Image on the node.
    panel.GetComponent<engine::Image>()->raycastTarget = true;
    // An 800-wide panel gets a 720 ribbon and a 570-wide title; a 600-wide panel gets a 600 ribbon
    // and a 450-wide title.
    const float ribbonWidth = std::min(panelSize.x, 720.0f);
    engine::Node& ribbon = UiKit::PictureBox(panel, "Header", "panel_header", {0.5f, 1.0f},
                                             {0.0f, 0.0f}, {ribbonWidth, 150});
    // Between the ribbon's pointed ends.
    UiKit::Label(ribbon, "Title", title, {0, 10}, {ribbonWidth - 150.0f, 110}, 58, "title",
                 titleRow, ui.languageManager);
    // The name is moved only here, after the root node has been given it.
    auto window = std::make_unique<UIWindow>(std::move(name), root, panel);
    return ui.AddWindow(std::move(window));
}

UIWindow& MakeBanner(UIManager& ui, engine::Node& overlay, std::string name, std::string_view text,
                     int textRow) {
    engine::Node& root = UiKit::Fill(overlay, name);
    // With 1.0 as the top edge, 0.55 puts the banner slightly above the middle.
    engine::Node& panel =
        UiKit::PictureBox(root, "Panel", "panel_header", {0.5f, 0.55f}, {}, {900, 240});
    engine::Node& label = UiKit::Label(panel, "Label", text, {0, 16}, {820, 170}, 96, "title",
                                       textRow, ui.languageManager);
    label.text->color = UiKit::kTextGold;
    label.text->outlineWidth = 0.2f;
    auto window = std::make_unique<UIWindow>(std::move(name), root, panel);
    return ui.AddWindow(std::move(window));
}

engine::Node& PanelOf(UIWindow& window) {
    // The pointer is not checked: the window must have been made with a panel, as both makers
    // above do.
    return *window.panel;
}

}  // namespace orbalune
