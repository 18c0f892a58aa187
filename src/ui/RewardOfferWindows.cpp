// "reward_box" and "lucky_wheel": the offers a first clear of every 30th and 15th level makes
// before the clear window. Until their picks and their spin are drawn, each shows its prize
// picture and goes on to the clear window; the offer is not marked taken, so the next clear of
// the level makes it again (as leaving the box before the first pick does).

#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "game/GameManager.h"
#include "ui/PlayWindows.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"
#include "ui/UiKit.h"

namespace orbalune {

namespace {

constexpr int kRowRewardBox = 67;
constexpr int kRowLuckyWheel = 19;
constexpr int kRowContinue = 9;
constexpr int kRowTapToContinue = 70;

UIWindow& MakeOfferWindow(UIManager& ui, engine::Node& overlay, std::string name,
                          std::string_view title, int titleRow, std::string_view picture,
                          engine::Vec2 pictureSize, std::function<void()> leave) {
    UIWindow& window = MakeWindow(ui, overlay, std::move(name), {860, 900}, title, titleRow);
    engine::Node& panel = PanelOf(window);
    UiKit::PictureBox(panel, "Prize", picture, {0.5f, 0.5f}, {0, 120}, pictureSize);
    UiKit::Label(panel, "Message", "Tap to continue", {0, -150}, {760, 80}, 40, "body",
                 kRowTapToContinue, ui.languageManager);
    window.backButton = &UiKit::MakeButton(panel, "ContinueButton", "button_gold", {0, -300},
                                           {520, 150}, std::move(leave), "icon_play", "Continue",
                                           kRowContinue, ui.languageManager);
    return window;
}

}  // namespace

void BuildRewardBoxWindow(UIManager& ui, engine::Node& overlay) {
    UIWindow& window = MakeOfferWindow(ui, overlay, "reward_box", "Reward Box", kRowRewardBox,
                                       "reward_box_01", {360, 360}, [&ui] {
                                           if (ui.gameManager != nullptr) {
                                               ui.gameManager->RewardBoxClose(false);
                                           }
                                       });
    window.shownWhen = [&ui] {
        return ui.gameManager != nullptr && ui.gameManager->rewardBoxWindowShown;
    };
}

void BuildLuckyWheelWindow(UIManager& ui, engine::Node& overlay) {
    UIWindow& window = MakeOfferWindow(ui, overlay, "lucky_wheel", "Lucky Wheel", kRowLuckyWheel,
                                       "lucky_wheel", {440, 440}, [&ui] {
                                           GameManager* gm = ui.gameManager;
                                           if (gm != nullptr && gm->luckyWheelWindowShown) {
                                               gm->luckyWheelWindowShown = false;
                                               gm->ShowGameClearWindow();
                                           }
                                       });
    window.shownWhen = [&ui] {
        return ui.gameManager != nullptr && ui.gameManager->luckyWheelWindowShown;
    };
}

}  // namespace orbalune
