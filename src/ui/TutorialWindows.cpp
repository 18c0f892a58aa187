// The tutorials on the play screen: the bubble tutorial window ("tutorial", one box per special,
// the boss, the treasure and the target's attack), the booster tutorial window
// ("tutorial_bomb" ... "tutorial_laser"), the booster tutorial popup that points at the booster
// button, and the marks over the field (the level tutorial boxes of levels 1 to 3, the pointing
// hands and the free counters over the booster buttons).

#include <array>
#include <string>

#include "board/BoardSpecials.h"
#include "board/ResourceManager.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "game/GameManager.h"
#include "shooter/BubbleShooter.h"
#include "ui/InGameHud.h"
#include "ui/PlayWindows.h"
#include "ui/PopupManager.h"
#include "ui/TutorialGuide.h"
#include "ui/TutorialText.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"
#include "ui/UiKit.h"

namespace orbalune {

namespace {

namespace S = BoardSpecials;

constexpr engine::Vec2 kPanelSize{900.0f, 1120.0f};
// The demonstration area of a window: the guide climbs from its bottom to the picture.
constexpr engine::Vec2 kStageCentre{0.0f, 170.0f};
constexpr engine::Vec2 kStageSize{700.0f, 480.0f};
constexpr float kPictureSide = 190.0f;
constexpr float kHandWidth = 128.0f;
constexpr float kHandHeight = 160.0f;

// The pictures a tutorial box shows: up to two layers of one bubble, or a large picture.
struct BoxArt {
    std::string under;
    std::string over;
    bool large = false;
};

BoxArt ArtOf(const ResourceManager& r, int list, int num) {
    const std::string& red = r.Ball(0);
    if (list == 0) {
        switch (num) {
            case GameManager::BOSS_TUTORIAL_NUM:
            case GameManager::TARGET_TUTORIAL_NUM:
                return {"boss_01_idle", {}, true};
            case GameManager::TREASURE_TUTORIAL_NUM:
                return {"treasure_01_idle", {}, true};
            case S::kDuet:
                return {red, r.DuetHalf(4)};
            case S::kBlackHole:
                return {r.Base(num), "black_hole"};
            default:
                return {r.Base(num), {}};
        }
    }
    if (num == S::kCurtain) {
        return {red, r.State(0)};
    }
    if (num == S::kMask) {
        return {red, r.State(2)};
    }
    return {red, r.Overlay(num)};
}

// Shows a picture node with this key, or hides it for none.
void SetKey(engine::Node& node, const std::string& key) {
    if (node.activeSelf() != !key.empty()) {
        node.SetActive(!key.empty());
    }
    if (auto* image = node.GetComponent<engine::Image>(); image != nullptr) {
        image->pictureKey = key;
    }
}

// The pointing hand: its fingertip on the point it shows.
engine::Node& Hand(engine::Node& parent, std::string name, engine::Vec2 tip) {
    engine::Node& hand =
        UiKit::PictureBox(parent, std::move(name), "tutorial_hand", tip, {kHandWidth, kHandHeight});
    hand.rect->pivot = {0.46f, 0.97f};
    hand.rect->anchoredPosition = tip;
    return hand;
}

void BuildBubbleTutorialWindow(UIManager& ui, engine::Node& overlay) {
    UIWindow& window =
        MakeWindow(ui, overlay, "tutorial", kPanelSize, "Tutorial", TutorialText::kTitleRow);
    engine::Node& panel = PanelOf(window);
    engine::Node& stage =
        UiKit::PictureBox(panel, "Stage", "field_shade", kStageCentre, kStageSize);
    auto guide = std::make_shared<TutorialGuide>();
    guide->Build(stage, kStageSize);
    const engine::Vec2 target{0.0f, kStageSize.y * 0.5f - 130.0f};
    engine::Node& picture = UiKit::Box(stage, "Bubble", {0.5f, 0.5f}, target, {0.0f, 0.0f});
    engine::Node& under = UiKit::PictureBox(picture, "Under", "", {}, {kPictureSide, kPictureSide});
    engine::Node& over = UiKit::PictureBox(picture, "Over", "", {}, {kPictureSide, kPictureSide});
    Hand(stage, "Hand", {target.x + 40.0f, target.y - 90.0f});
    engine::Node& caption = UiKit::Label(panel, "Name", "", {0.0f, -135.0f}, {800.0f, 125.0f},
                                         58.0f, UiKit::MenuText(UiKit::kTextGold));
    engine::Node& line = UiKit::Label(panel, "Description", "", {0.0f, -300.0f}, {780.0f, 200.0f},
                                      42.0f, UiKit::MenuText(UiKit::kTextLight, "body"));
    window.backButton = &UiKit::MakeButton(
        panel, "ConfirmButton", "button_gold", {0.0f, -460.0f}, {480.0f, 140.0f},
        [&ui] { ui.popups()->OnButton_Game_TutorialShowed(); }, {}, "Got it!",
        TutorialText::kConfirmRow, ui.languageManager);
    window.shownWhen = [&ui] { return ui.tutorialWindowShown; };
    window.refresh = [&ui, &under, &over, &caption, &line, guide, target] {
        const int list = ui.bubbleTutorialList;
        const int num = ui.bubbleTutorialBox;
        const TutorialText::Box text = TutorialText::Of(list, num);
        caption.text->text = ui.Text(text.nameRow, text.name);
        line.text->text = ui.Text(text.lineRow, text.line);
        if (ui.bubbleShooter != nullptr && ui.bubbleShooter->resourceManager != nullptr) {
            const BoxArt art = ArtOf(*ui.bubbleShooter->resourceManager, list, num);
            const float side = art.large ? kPictureSide * 1.5f : kPictureSide;
            under.rect->sizeDelta = {side, side};
            SetKey(under, art.under);
            SetKey(over, art.over);
        }
        guide->Aim(target);
    };
}

void BuildBoosterTutorialWindow(UIManager& ui, engine::Node& overlay) {
    UIWindow& window = MakeWindow(ui, overlay, "tutorial_booster", kPanelSize, "Boosters",
                                  TutorialText::kBoostersRow);
    engine::Node& panel = PanelOf(window);
    engine::Node& stage =
        UiKit::PictureBox(panel, "Stage", "field_shade", kStageCentre, kStageSize);
    auto guide = std::make_shared<TutorialGuide>();
    guide->Build(stage, kStageSize);
    const engine::Vec2 target{0.0f, kStageSize.y * 0.5f - 130.0f};
    engine::Node& picture =
        UiKit::PictureBox(stage, "Booster", "", target, {kPictureSide, kPictureSide});
    Hand(stage, "Hand", {target.x + 40.0f, target.y - 90.0f});
    engine::Node& caption = UiKit::Label(panel, "Name", "", {0.0f, -135.0f}, {800.0f, 125.0f},
                                         58.0f, UiKit::MenuText(UiKit::kTextGold));
    engine::Node& line = UiKit::Label(panel, "Description", "", {0.0f, -300.0f}, {780.0f, 200.0f},
                                      42.0f, UiKit::MenuText(UiKit::kTextLight, "body"));
    window.backButton = &UiKit::MakeButton(
        panel, "ConfirmButton", "button_gold", {0.0f, -460.0f}, {480.0f, 140.0f},
        [&ui] { ui.popups()->OnButton_Game_TutorialOff(); }, {}, "Got it!",
        TutorialText::kConfirmRow, ui.languageManager);
    window.shownWhen = [&ui] {
        const GameManager* gm = ui.gameManager;
        if (gm == nullptr) {
            return false;
        }
        for (const bool shown : gm->itemTutorialPanelShown) {
            if (shown) {
                return true;
            }
        }
        return false;
    };
    window.refresh = [&ui, &picture, &caption, &line, guide, target] {
        const GameManager* gm = ui.gameManager;
        const int num = gm != nullptr && gm->itemTutorialNum >= 0 ? gm->itemTutorialNum : 0;
        const TutorialText::Box text = TutorialText::OfBooster(num);
        caption.text->text = ui.Text(text.nameRow, text.name);
        line.text->text = ui.Text(text.lineRow, text.line);
        if (ui.bubbleShooter != nullptr && ui.bubbleShooter->resourceManager != nullptr) {
            SetKey(picture, ui.bubbleShooter->resourceManager->SpecialBall(num));
        }
        guide->Aim(target);
    };
}

// The popup after the booster window: a note over the booster row, the hand on the button.
void BuildBoosterTutorialPopup(UIManager& ui, engine::Node& overlay) {
    engine::Node& root = UiKit::Fill(overlay, "item_tutorial_popup");
    engine::Node& dim = UiKit::Fill(root, "Backdrop");
    UiKit::Picture(dim, "", engine::Color{0.02f, 0.02f, 0.1f, 0.45f}).raycastTarget = true;
    engine::Node& panel =
        UiKit::PictureBox(root, "Panel", "panel", {0.5f, 0.0f}, {0.0f, 560.0f}, {860.0f, 300.0f});
    UiKit::Label(panel, "Line", "Tap the booster button, aim and shoot. This one is free!",
                 {0.0f, 40.0f}, {780.0f, 150.0f}, 42.0f, UiKit::MenuText(UiKit::kTextLight, "body"),
                 TutorialText::kBoosterPopupRow, ui.languageManager);
    engine::Button& ok = UiKit::MakeButton(
        panel, "OkButton", "button_gold", {0.0f, -80.0f}, {320.0f, 120.0f},
        [&ui] { ui.popups()->OnButton_Game_ItemTutorialPopup(); }, {}, "Got it!",
        TutorialText::kConfirmRow, ui.languageManager);
    // A tap anywhere goes on too: the note is read at a glance.
    dim.AddComponent<engine::Button>().onClick.AddListener(
        [&ui] { ui.popups()->OnButton_Game_ItemTutorialPopup(); });
    auto window = std::make_unique<UIWindow>("item_tutorial_popup", root, panel);
    window->backButton = &ok;
    window->shownWhen = [&ui] {
        return ui.gameManager != nullptr && ui.gameManager->isShowItemTutorialPopup;
    };
    ui.AddWindow(std::move(window));
}

// The marks over the play screen. They stand under the permanent bottom row, so they never
// count as a window in front (the pause button still answers).
void BuildTutorialMarks(UIManager& ui) {
    InGameHud* hud = ui.hud();
    if (hud == nullptr || hud->bottom == nullptr) {
        return;
    }
    engine::Node& root = UiKit::Fill(*hud->bottom, "TutorialMarks");
    engine::Node& boxes = UiKit::Fill(root, "LevelTutorialBoxes");
    std::array<engine::Node*, 3> levelBox{};
    for (std::size_t i = 0; i < levelBox.size(); ++i) {
        const TutorialText::Box text = TutorialText::OfLevel(static_cast<int>(i));
        engine::Node& box =
            UiKit::PictureBox(boxes, "LevelTutorialBox_" + std::to_string(i), "panel", {0.5f, 0.5f},
                              {0.0f, -180.0f}, {860.0f, 220.0f});
        UiKit::Label(box, "Line", text.line, {0.0f, 0.0f}, {780.0f, 180.0f}, 44.0f,
                     UiKit::MenuText(UiKit::kTextLight, "body"), text.lineRow, ui.languageManager);
        // A box to read, not to touch: the first touch on the field is the player's aim.
        box.GetComponent<engine::Image>()->raycastTarget = false;
        Hand(box, "Hand", {330.0f, 150.0f});
        levelBox[i] = &box;
    }
    std::array<engine::Node*, 4> hands{};
    std::array<engine::Node*, 4> counters{};
    for (std::size_t i = 0; i < hands.size(); ++i) {
        engine::Node* button = hud->boosters[i].node;
        if (button == nullptr) {
            continue;
        }
        counters[i] = &UiKit::PictureBox(*button, "TutorialCounter", "count_badge", {0.5f, 0.5f},
                                         {0.0f, 74.0f}, {150.0f, 56.0f});
        UiKit::Label(*counters[i], "Free", "Free!", {0.0f, 2.0f}, {150.0f, 56.0f}, 30.0f, "title",
                     TutorialText::kFreeRow, ui.languageManager);
        hands[i] = &Hand(*button, "TutorialHand", {0.0f, 40.0f});
        hands[i]->localRotation = 180.0f;
        // The aiming hint of the booster's first uses, over the field (the launcher shows it).
        const TutorialText::Box text = TutorialText::OfBooster(static_cast<int>(i));
        engine::Node& hint = UiKit::PictureBox(root, "BoosterHint_" + std::to_string(i), "panel",
                                               {0.5f, 0.0f}, {0.0f, 470.0f}, {820.0f, 150.0f});
        hint.GetComponent<engine::Image>()->raycastTarget = false;
        UiKit::Label(hint, "Line", text.line, {0.0f, 0.0f}, {760.0f, 120.0f}, 40.0f,
                     UiKit::MenuText(UiKit::kTextLight, "body"), text.lineRow, ui.languageManager);
        hint.SetActive(false);
        if (ui.bubbleShooter != nullptr) {
            ui.bubbleShooter->specialBubbleTutorial[i] = &hint;
        }
    }
    auto window = std::make_unique<UIWindow>("tutorial_marks_popup", root, root);
    window->slides = false;
    window->shownWhen = [&ui] { return !ui.mainCanvasShown; };
    window->refresh = [&ui, levelBox, hands, counters] {
        const GameManager* gm = ui.gameManager;
        if (gm == nullptr) {
            return;
        }
        // One note at a time: the level's box waits under a tutorial window or the booster
        // popup and comes back when they are gone.
        bool tutorialUp = ui.tutorialWindowShown || gm->isShowItemTutorialPopup;
        for (const bool panel : gm->itemTutorialPanelShown) {
            tutorialUp = tutorialUp || panel;
        }
        for (std::size_t i = 0; i < levelBox.size(); ++i) {
            const bool shown = gm->levelTutorialBoxShown[i] && !tutorialUp;
            if (levelBox[i]->activeSelf() != shown) {
                levelBox[i]->SetActive(shown);
            }
        }
        for (std::size_t i = 0; i < hands.size(); ++i) {
            // The bomb's and the laser's hands also point at a full gauge.
            const bool gauge = (i == 0 && gm->itemGaugeHand[0] && gm->itemGaugeFullMask[0]) ||
                               (i == 3 && gm->itemGaugeHand[1] && gm->itemGaugeFullMask[1]);
            const bool hand = gm->tutorialHandShown[i] || gauge;
            if (hands[i] != nullptr && hands[i]->activeSelf() != hand) {
                hands[i]->SetActive(hand);
            }
            const bool counter =
                gm->itemTutorialCounterShown[i] && gm->itemTutorialNum == static_cast<int>(i);
            if (counters[i] != nullptr && counters[i]->activeSelf() != counter) {
                counters[i]->SetActive(counter);
            }
        }
    };
    ui.AddWindow(std::move(window));
}

}  // namespace

void BuildTutorialWindows(UIManager& ui, engine::Node& overlay) {
    BuildBubbleTutorialWindow(ui, overlay);
    BuildBoosterTutorialWindow(ui, overlay);
    BuildBoosterTutorialPopup(ui, overlay);
    BuildTutorialMarks(ui);
}

}  // namespace orbalune
