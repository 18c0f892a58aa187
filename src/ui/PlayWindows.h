#pragma once

#include <string>
#include <string_view>

#include "engine/Vec2.h"

namespace orbalune {

namespace engine {
class Node;
}  // namespace engine

class UIManager;
class UIWindow;

// The play screen's windows, one builder each (a file per window). Each adds its window to the
// UIManager under the window's name; the overlay's permanent parts must already be there.
void BuildPlayWindows(UIManager& ui, engine::Node& overlay);

void BuildGameReadyWindow(UIManager& ui, engine::Node& overlay);
void BuildPauseWindow(UIManager& ui, engine::Node& overlay);
void BuildResumeWindow(UIManager& ui, engine::Node& overlay);
void BuildOutOfShotWindow(UIManager& ui, engine::Node& overlay);
void BuildFailPopup(UIManager& ui, engine::Node& overlay);
void BuildFailWindow(UIManager& ui, engine::Node& overlay);
void BuildClearPopup(UIManager& ui, engine::Node& overlay);
void BuildClearWindow(UIManager& ui, engine::Node& overlay);
void BuildRewardWindow(UIManager& ui, engine::Node& overlay);
void BuildMoreBubbleWindow(UIManager& ui, engine::Node& overlay);
void BuildMoreSpecialBubbleWindow(UIManager& ui, engine::Node& overlay);
void BuildRewardBoxWindow(UIManager& ui, engine::Node& overlay);
void BuildLuckyWheelWindow(UIManager& ui, engine::Node& overlay);
// The tutorials: the bubble and booster tutorial windows, the booster popup and the marks.
void BuildTutorialWindows(UIManager& ui, engine::Node& overlay);

// A window of the common shape: a dimmed backdrop over the whole screen, a rounded panel of
// the given size in the middle and a title ribbon on its top edge.
UIWindow& MakeWindow(UIManager& ui, engine::Node& overlay, std::string name, engine::Vec2 panelSize,
                     std::string_view title, int titleRow);
// A banner without a backdrop (the clear and fail popups): the field stays visible.
UIWindow& MakeBanner(UIManager& ui, engine::Node& overlay, std::string name, std::string_view text,
                     int textRow);
// The window's panel.
engine::Node& PanelOf(UIWindow& window);

}  // namespace orbalune
