// "reward_box": after the first clear of every 30th level, nine closed boxes of the block's
// quality; each pick opens one on a drawn prize, and once the picks are used the prizes are
// collected together (a video adds one pick). Leaving before the first pick keeps the offer.

#include <array>
#include <memory>
#include <string>

#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "game/GameManager.h"
#include "ui/BonusWindows.h"
#include "ui/LanguageManager.h"
#include "ui/PlayWindows.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"
#include "ui/UiKit.h"

namespace orbalune {

namespace {

constexpr int kRowContinue = 9;
// Side of a square box; with the gap of 30 used below, boxes stand 260 apart.
constexpr float kBoxSize = 230.0f;

// The parts of one box that refresh changes. The pointers do not own their nodes, and they are
// null until the building loop fills them.
struct Box {
    engine::Button* button = nullptr;
    engine::Node* closed = nullptr;
    engine::Node* icon = nullptr;
    engine::Node* amount = nullptr;
};

}  // namespace

// Builds all the parts once and leaves every change to refresh, which reads the visit kept by the
// game manager. Tapping a box or a button only calls the popup manager, so a pick becomes visible
// through rewardBoxVisit at the next refresh, not in the click handler.
void BuildRewardBoxWindow(UIManager& ui, engine::Node& overlay) {
    UIWindow& window =
        MakeWindow(ui, overlay, "reward_box", {960, 1320}, "Reward Box", StringRow::kRewardBox);
    engine::Node& panel = PanelOf(window);
    window.shownWhen = [&ui] {
        return ui.gameManager != nullptr && ui.gameManager->rewardBoxWindowShown;
    };
    UiKit::Label(panel, "Message", "Pick a box!", {0.0f, 510.0f}, {860.0f, 80.0f}, 50.0f, "title",
                 StringRow::kPickABox, ui.languageManager);
    engine::Node& left =
        UiKit::Label(panel, "PicksLeft", "", {0.0f, 430.0f}, {860.0f, 70.0f}, 44.0f, "body");

    // Shared, because refresh still needs the array after this function has returned; the copy of
    // the pointer in its closure keeps it alive.
    auto boxes = std::make_shared<std::array<Box, RewardTables::kRewardBoxCount>>();
    for (int i = 0; i < RewardTables::kRewardBoxCount; ++i) {
        // Columns 0 to 2 become -1 to 1, which centres the grid. Box 5 is in column 2 of row 1, so
        // it stands at x 260, y -60.
        const float x = static_cast<float>(i % 3 - 1) * (kBoxSize + 30.0f);
        const int row = i / 3;
        const float y = 200.0f - static_cast<float>(row) * (kBoxSize + 30.0f);
        Box& box = (*boxes)[static_cast<std::size_t>(i)];
        // The button's own picture is the open box, and the closed one is laid over it as a child,
        // so hiding that child is what opens the box. The handler copies i, since the loop
        // variable is gone by the time of a tap.
        box.button = &UiKit::MakeButton(panel, "Box_" + std::to_string(i), "reward_box_open",
                                        {x, y}, {kBoxSize, kBoxSize},
                                        [&ui, i] { ui.popups()->OnButton_RewardBox_Sel(i); });
        box.closed = &UiKit::PictureBox(box.button->node(), "Closed", "reward_box_01", {},
                                        {kBoxSize, kBoxSize});
        box.icon =
            &UiKit::PictureBox(box.button->node(), "Icon", "coin", {0.0f, 20.0f}, {110.0f, 110.0f});
        box.amount = &UiKit::Label(box.button->node(), "Amount", "", {0.0f, -70.0f},
                                   {200.0f, 60.0f}, 48.0f, "number");
    }

    // Shares the bottom row with the two buttons below: this one is for leaving before any pick,
    // the others for when the picks are used up.
    engine::Button& replay = UiKit::MakeButton(
        panel, "ReplayButton", "button_violet", {0.0f, -540.0f}, {460.0f, 140.0f},
        [&ui] { ui.popups()->OnButton_RewardBox_Replay(); }, "icon_play", "Continue", kRowContinue,
        ui.languageManager);
    engine::Button& collect = UiKit::MakeButton(
        panel, "CollectButton", "button_gold", {-210.0f, -540.0f}, {400.0f, 140.0f},
        [&ui] { ui.popups()->OnButton_RewardBox_Collect(); }, "icon_check", "Collect",
        StringRow::kCollect, ui.languageManager);
    engine::Button& video = UiKit::MakeButton(
        panel, "VideoButton", "button_green", {210.0f, -540.0f}, {400.0f, 140.0f},
        [&ui] { ui.popups()->OnButton_RewardBox_RewardAds(); }, "icon_video", "+1");

    // Holds the boxes by shared pointer and the other nodes by reference, so it must not run after
    // those nodes are gone. Without a game manager it leaves the window as it was.
    window.refresh = [&ui, &window, boxes, &left, &replay, &collect, &video] {
        const GameManager* gm = ui.gameManager;
        if (gm == nullptr) {
            return;
        }
        const GameManager::RewardBoxVisit& visit = gm->rewardBoxVisit;
        const int picksLeft = gm->GetRewardBoxLeftSelTimes(gm->level);
        // Qualities count from 0 and pictures from 1: quality 0 gives "reward_box_01".
        const std::string closedPicture =
            "reward_box_0" + std::to_string(gm->GetRewardBoxQuality(gm->level) + 1);
        for (std::size_t i = 0; i < boxes->size(); ++i) {
            Box& box = (*boxes)[i];
            const RewardTables::RewardPrize& prize = visit.opened[i];
            // A box counts as open once its entry in the visit holds a prize; the index is the
            // same one the tap handler passed on.
            const bool open = prize.reward != EReward::NONE;
            box.closed->SetActive(!open);
            SetPictureKey(*box.closed, closedPicture);
            box.icon->SetActive(open);
            box.amount->SetActive(open);
            if (open) {
                SetPictureKey(*box.icon, RewardTables::PrizePicture(prize.reward));
                // Coins show the bare amount, other prizes a count: 50 coins read "50", two of a
                // booster "x2".
                box.amount->text->text = prize.reward == EReward::COIN
                                             ? std::to_string(prize.amount)
                                             : "x" + std::to_string(prize.amount);
            }
            // An open box cannot be picked again, and no box can once the picks run out.
            box.button->interactable = !open && picksLeft > 0;
        }
        // The number goes in at the {0} mark, so each translation can place it where its grammar
        // wants.
        left.text->text = LanguageManager::Fill(ui.Text(StringRow::kPicksLeft, "Picks left: {0}"),
                                                std::to_string(picksLeft));
        replay.node().SetActive(visit.picks == 0);
        collect.node().SetActive(picksLeft == 0);
        // The video is offered only with no picks left, and not again once it has been watched in
        // this visit.
        video.node().SetActive(picksLeft == 0 && !visit.videoWatched);
        // Must come after the video button is switched, as it reads the new state: Collect makes
        // room on the left beside the video, or takes the centre alone.
        collect.node().rect->anchoredPosition.x = video.node().activeSelf() ? -210.0f : 0.0f;
        // Before the first pick, back continues without opening a box; with none left it collects.
        // In between, say one pick made and one left, there is no back button, so an unfinished
        // round has no such way out.
        window.backButton = visit.picks == 0 ? &replay : picksLeft == 0 ? &collect : nullptr;
    };
}

}  // namespace orbalune
