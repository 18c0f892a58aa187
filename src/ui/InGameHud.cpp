/*
 * Builds the play screen's display as four groups on the overlay (top bar, bottom controls, combo
 * popup, hit target) and keeps them in step with the game. The constructor creates the nodes once
 * and stores pointers to them; Refresh then copies state from the game manager and the shooter
 * into those nodes. Refresh also takes one frame's time off the combo popup, so it is meant to run
 * once a frame. Taps go the other way, through the UI manager or straight to the shooter.
 * ApplyScreenShape is separate and only moves the booster buttons sideways.
 */
#include "ui/InGameHud.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "engine/Runtime.h"
#include "engine/scene/Button.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "game/GameManager.h"
#include "shooter/BubbleShooter.h"
#include "ui/UIManager.h"
#include "ui/UiKit.h"

namespace orbalune {

namespace {

// The index is the booster number, the same one that goes to SpecialBubbleButton and indexes the
// stock and the unlock flags, so the order must not change.
constexpr std::array<const char*, 4> kBoosterPictures = {"shot_bomb", "shot_rainbow",
                                                         "shot_lightning", "shot_laser"};
// Booster buttons either side of the launcher, canvas units from the centre.
constexpr std::array<float, 4> kBoosterX = {-430.0f, -280.0f, 280.0f, 430.0f};
// Height above the bottom edge of the screen, because the buttons are anchored there.
constexpr float kBoosterY = 110.0f;
// The score gauge's width and the least distance between two star marks on it (a mark is 30
// wide).
constexpr float kGaugeWidth = 360.0f;
// Slightly less than a mark's width: two marks at this distance overlap by 4 units.
constexpr float kStarMarkGap = 26.0f;
constexpr float kBoosterSide = 140.0f;
constexpr engine::Color kGaugeTint{1.0f, 0.8f, 0.2f, 0.55f};
constexpr engine::Color kLockedTint{0.45f, 0.45f, 0.55f, 1.0f};

// Writes only when the value differs, so a refresh that changes nothing leaves the text untouched.
// A missing node or text is skipped.
void SetText(engine::Node* node, const std::string& value) {
    if (node != nullptr && node->text && node->text->text != value) {
        node->text->text = value;
    }
}

// Like SetText, acts only on a change, so SetActive is not called again every frame.
void Show(engine::Node* node, bool show) {
    if (node != nullptr && node->activeSelf() != show) {
        node->SetActive(show);
    }
}

}  // namespace

InGameHud::InGameHud(UIManager& ui, engine::Node& overlay) : ui_(ui), overlay_(overlay) {
    BuildTop();
    BuildBottom();
    BuildCombo();
    BuildHitTarget();
}

void InGameHud::BuildTop() {
    engine::Node& group = UiKit::Fill(overlay_, kTop);
    top = &group;
    // The bar is 232 high and hangs from the top edge with its centre 116 below it, so its upper
    // side lies exactly on the edge.
    engine::Node& bar =
        UiKit::PictureBox(group, "TopBar", "topbar", {0.5f, 1.0f}, {0.0f, -116.0f}, {1080, 232});
    // Left well: pause and level.
    pauseButton = &UiKit::MakeButton(
        bar, "PauseButton", "button_round_violet", {-452, 4}, {104, 104},
        [this] { ui_.PauseButton(); }, "icon_pause");
    levelLabel = &UiKit::Label(bar, "LevelLabel", "1", {-318, 4}, {150, 90}, 44, "number");
    levelLabel->text->color = UiKit::kTextGold;
    // Middle well: top stars over the score and its gauge.
    for (std::size_t i = 0; i < 3; ++i) {
        engine::Node& star = UiKit::Box(bar, "TopStar_" + std::to_string(i), {0.5f, 0.5f},
                                        {-70.0f + 70.0f * static_cast<float>(i), 40.0f}, {60, 60});
        topStars[i] = &UiKit::Picture(star, "star_off");
    }
    scoreLabel = &UiKit::Label(bar, "ScoreLabel", "0", {0, -4}, {380, 44}, 36, "score");
    engine::Node& gauge =
        UiKit::PictureBox(bar, "ScoreGauge", "gauge_bg", {0.5f, 0.5f}, {0, -36}, {360, 22});
    engine::Node& fill = UiKit::Fill(gauge, "Fill");
    scoreGauge = &UiKit::Picture(fill, "gauge_fill");
    // The fill picture covers the whole gauge and is cut by fillAmount, so Refresh sets a share
    // from 0 to 1 and never a width.
    scoreGauge->fillMethod = engine::Image::FillMethod::Horizontal;
    scoreGauge->fillAmount = 0.0f;
    for (std::size_t i = 0; i < 3; ++i) {
        // The marks start in the middle of the gauge; Refresh moves them to the level's star
        // thresholds.
        starMarks[i] = &UiKit::PictureBox(gauge, "StarMark_" + std::to_string(i), "star_on",
                                          {0.5f, 0.5f}, {0, 0}, {30, 30});
    }
    // Right well: coins.
    UiKit::PictureBox(bar, "CoinIcon", "coin", {0.5f, 0.5f}, {290, 4}, {64, 64});
    coinLabel = &UiKit::Label(bar, "CoinLabel", "0", {390, 4}, {140, 80}, 44, "number");
}

// Creates the booster row, the cancel, shots, swap and guide buttons, and at the end hands the
// shooter the nodes it controls itself.
void InGameHud::BuildBottom() {
    engine::Node& group = UiKit::Fill(overlay_, kBottom);
    bottom = &group;
    // The launcher hides the booster row while a booster is ready and shows the cancel button.
    boosterPanel = &UiKit::Fill(group, "BoosterPanel");
    for (std::size_t i = 0; i < boosters.size(); ++i) {
        BoosterButton& b = boosters[i];
        // Copied into the callback by value, so each button keeps its own booster number after the
        // loop has moved on.
        const int num = static_cast<int>(i);
        b.defaultX = kBoosterX[i];
        b.button = &UiKit::MakeButton(*boosterPanel, "Booster_" + std::to_string(i), "booster_slot",
                                      {b.defaultX, kBoosterY}, {kBoosterSide, kBoosterSide},
                                      [this, num] { ui_.SpecialBubbleButton(num); });
        b.node = &b.button->node();
        // Re-anchored to the bottom centre, so that the position given above counts up from the
        // lower edge whatever the screen's height. The other buttons of this group get the same
        // treatment.
        b.node->rect->anchorMin = b.node->rect->anchorMax = {0.5f, 0.0f};
        // Only the outer two boosters, 0 and 3, charge by a gauge. The middle two keep a null
        // gaugeFill and fullMask, which RefreshBoosters relies on.
        if (i == 0 || i == 3) {
            engine::Node& fill = UiKit::Fill(*b.node, "GaugeFill");
            b.gaugeFill = &UiKit::Picture(fill, "booster_slot", kGaugeTint);
            b.gaugeFill->fillMethod = engine::Image::FillMethod::Vertical;
            b.gaugeFill->fillAmount = 0.0f;
        }
        engine::Node& picture = UiKit::Box(*b.node, "Picture", {0.5f, 0.5f}, {0, 0}, {96, 96});
        b.picture = &UiKit::Picture(picture, kBoosterPictures[i]);
        if (i == 0 || i == 3) {
            b.fullMask = &UiKit::Fill(*b.node, "FullMask");
            UiKit::Picture(*b.fullMask, "booster_slot", {1.0f, 0.9f, 0.35f, 0.45f});
            // A little wider than the slot: "Free!" is long in some languages.
            UiKit::Label(*b.fullMask, "Free", "FREE", {0, -52}, {176, 44}, 30, "title", 49,
                         ui_.languageManager);
            b.fullMask->SetActive(false);
        }
        b.lock = &UiKit::PictureBox(*b.node, "Lock", "icon_lock", {0.5f, 0.5f}, {0, 0}, {72, 72});
        b.lock->SetActive(false);
        b.countBadge = &UiKit::PictureBox(*b.node, "CountBadge", "count_badge", {0.5f, 0.5f},
                                          {50, 50}, {56, 56});
        b.countLabel = &UiKit::Label(*b.countBadge, "Count", "1", {0, 2}, {56, 56}, 30, "number");
    }
    // Placed at x -355, midway between the two left boosters (-430 and -280), whose row is hidden
    // while this button is shown.
    cancelButton = &UiKit::MakeButton(
        group, "CancelButton", "button_violet", {-355, kBoosterY}, {300, 120},
        [this] {
            if (ui_.bubbleShooter != nullptr) {
                ui_.bubbleShooter->SpecialBubbleCancel();
            }
        },
        "icon_close", "Cancel", 4, ui_.languageManager);
    cancelButton->node().rect->anchorMin = cancelButton->node().rect->anchorMax = {0.5f, 0.0f};
    cancelButton->node().SetActive(false);
    // Shots left beside the launcher; a tap offers more shots.
    shotsButton = &UiKit::MakeButton(group, "ShotsButton", "shots_badge", {-140, 120}, {112, 112},
                                     [this] { ui_.MoreBubbleWindowOpen(); });
    shotsButton->node().rect->anchorMin = shotsButton->node().rect->anchorMax = {0.5f, 0.0f};
    shotsLabel =
        &UiKit::Label(shotsButton->node(), "ShotsLabel", "0", {0, 4}, {112, 80}, 44, "number");
    swapButton = &UiKit::MakeButton(
        group, "SwapButton", "button_round_violet", {140, 120}, {104, 104},
        [this] {
            // A swap is refused while a booster is loaded (specialBubbleNumber 0 or higher).
            // Refresh also disables the button on the same condition.
            if (ui_.bubbleShooter != nullptr && ui_.bubbleShooter->specialBubbleNumber < 0) {
                ui_.bubbleShooter->BubbleChangeStart();
            }
        },
        "icon_swap");
    swapButton->node().rect->anchorMin = swapButton->node().rect->anchorMax = {0.5f, 0.0f};
    guideButton = &UiKit::MakeButton(
        group, "GuideLineButton", "button_round_violet", {470, 300}, {100, 100},
        [this] {
            if (ui_.bubbleShooter != nullptr) {
                ui_.bubbleShooter->GuideLineOnOff();
            }
        },
        "icon_shots");
    guideButton->node().rect->anchorMin = guideButton->node().rect->anchorMax = {0.5f, 0.0f};
    guideIcon = guideButton->node().FindChild("Icon")->GetComponent<engine::Image>();
    // The shooter gets direct pointers to these nodes, so they must outlive its use of them. This
    // happens once, during construction: the UI manager's shooter has to be set before the HUD is
    // built, or the links are not made.
    if (BubbleShooter* shooter = ui_.bubbleShooter) {
        shooter->specialBubblePanel = boosterPanel;
        shooter->specialBubbleCancelButton = &cancelButton->node();
        shooter->bubbleChangeButton = &swapButton->node();
        for (std::size_t i = 0; i < boosters.size(); ++i) {
            shooter->specialBubbleLabel[i] = boosters[i].countLabel;
        }
    }
}

// The popup starts hidden and empty; Refresh decides when it appears and how it is scaled.
void InGameHud::BuildCombo() {
    engine::Node& group = UiKit::Fill(overlay_, kCombo);
    combo = &group;
    comboPopup = &UiKit::Box(group, "ComboPopup", {0.5f, 0.0f}, {0, 520}, {520, 140});
    comboLabel = &UiKit::Label(*comboPopup, "ComboLabel", "", {0, 0}, {520, 140}, 80, "title");
    comboLabel->text->color = UiKit::kTextGold;
    comboLabel->text->outlineWidth = 0.2f;
    comboPopup->SetActive(false);
}

void InGameHud::BuildHitTarget() {
    engine::Node& group = UiKit::Fill(overlay_, kHitTarget);
    hitTarget = &group;
    engine::Node& panel =
        UiKit::PictureBox(group, "TargetPanel", "panel", {0.5f, 1.0f}, {0, -300}, {620, 120});
    panel.GetComponent<engine::Image>()->color = {1.0f, 1.0f, 1.0f, 0.85f};
    engine::Node& picture = UiKit::Box(panel, "TargetPicture", {0.5f, 0.5f}, {-250, 8}, {130, 130});
    // A placeholder picture until RefreshHitTarget puts in the level's own target. The group stays
    // off until then.
    targetPicture = &UiKit::Picture(picture, "boss_01_idle");
    engine::Node& bar =
        UiKit::PictureBox(panel, "HpBar", "hp_bar_bg", {0.5f, 0.5f}, {20, 0}, {360, 40});
    engine::Node& fill = UiKit::Fill(bar, "Fill");
    hpFill = &UiKit::Picture(fill, "hp_bar_fill");
    hpFill->fillMethod = engine::Image::FillMethod::Horizontal;
    hpLabel = &UiKit::Label(bar, "HpLabel", "0", {0, 2}, {360, 40}, 28, "number");
    regenLabel = &UiKit::Label(panel, "RegenLabel", "", {250, 0}, {90, 80}, 34, "number");
    group.SetActive(false);
}

void InGameHud::ApplyScreenShape() {
    // On a very tall phone the shift alone would push the outer right button off the screen
    // and the left pair onto the shots badge: each button stays whole inside the canvas, with a
    // small margin, and never comes closer to the centre than its own place.
    float halfWidth = 540.0f;
    if (ui_.canvas() != nullptr) {
        if (const auto* layout = ui_.canvas()->GetComponent<engine::Canvas>()) {
            halfWidth = layout->canvasSize().x * 0.5f;
        }
    }
    // The furthest a button's centre may lie from the middle: for a 1080-wide canvas, 540 - 70 -
    // 12 = 458.
    const float limit = std::max(0.0f, halfWidth - kBoosterSide * 0.5f - 12.0f);
    for (BoosterButton& b : boosters) {
        if (b.node == nullptr) {
            continue;
        }
        // One shift for all four: outward for the right pair, inward for the left pair.
        const float shifted = std::clamp(b.defaultX + ui_.boosterButtonShift, -limit, limit);
        // Always computed from defaultX, so repeated calls do not add up. With a shift of 40 and a
        // limit of 458, the right pair goes from 280 and 430 to 320 and 458, while the left pair
        // stays at its own places. These places also win over the limit on a canvas too narrow for
        // them.
        b.node->rect->anchoredPosition.x =
            b.defaultX < 0.0f ? std::min(shifted, b.defaultX) : std::max(shifted, b.defaultX);
    }
}

// Needs the game manager and does nothing without it; the shooter is optional, and its labels then
// keep their last values.
void InGameHud::Refresh() {
    const GameManager* gm = ui_.gameManager;
    const BubbleShooter* shooter = ui_.bubbleShooter;
    if (gm == nullptr) {
        return;
    }
    SetText(levelLabel, std::to_string(gm->level));
    SetText(scoreLabel, gm->scoreLabelText);
    scoreGauge->fillAmount = std::clamp(gm->scoreGaugeFill, 0.0f, 1.0f);
    // Marks sit at their share of the gauge; close thresholds are spread apart so that each
    // star stays readable (a boss level's last two can be a few hundred points apart).
    std::array<float, 3> markX{};
    // First pass, left to right: each mark is pushed at least one gap past the one before. Shares
    // of 0.5, 0.95 and 1.0 give 0, 162 and 188, the last moved on from 180.
    for (std::size_t i = 0; i < 3; ++i) {
        const float share = std::clamp(gm->starMarkPosition[i], 0.0f, 1.0f);
        markX[i] = (share - 0.5f) * kGaugeWidth;
        if (i > 0) {
            markX[i] = std::max(markX[i], markX[i - 1] + kStarMarkGap);
        }
    }
    const float overflow = markX[2] - 0.5f * kGaugeWidth;
    // Second pass, right to left: if the last mark ran past the gauge's end it is pulled back to
    // it, and the others give way as needed. The example becomes 0, 154 and 180.
    if (overflow > 0.0f) {
        markX[2] -= overflow;
        markX[1] = std::min(markX[1], markX[2] - kStarMarkGap);
        markX[0] = std::min(markX[0], markX[1] - kStarMarkGap);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        starMarks[i]->rect->anchoredPosition.x = markX[i];
        const std::string key = gm->topStarFilled[i] ? "star_on" : "star_off";
        if (topStars[i]->pictureKey != key) {
            topStars[i]->pictureKey = key;
        }
        starMarks[i]->GetComponent<engine::Image>()->color =
            gm->starGet[i] ? engine::Color::White() : engine::Color{0.5f, 0.5f, 0.6f, 1.0f};
    }
    SetText(coinLabel, std::to_string(gm->coin));
    if (shooter != nullptr) {
        // A count below zero reads as 0.
        SetText(shotsLabel, std::to_string(std::max(shooter->leftBubbleCount, 0)));
        guideIcon->color =
            shooter->guideLineOn ? engine::Color::White() : engine::Color{0.5f, 0.5f, 0.5f, 0.7f};
        swapButton->interactable = shooter->specialBubbleNumber < 0;
    }
    // Called after the null check above, because neither RefreshBoosters nor RefreshHitTarget
    // checks the game manager itself.
    RefreshBoosters();

    // Combo: the label follows the game, the popup pops at every new step from 2.
    const float dt = ui_.runtime != nullptr ? ui_.runtime->time().unscaledDeltaTime() : 0.0f;
    // Only a rise to 2 or more restarts the popup's time. A drop, such as 3 to 0, is just
    // recorded, and that record is what lets the next combo pop again at 2.
    if (gm->comboCount != shownCombo) {
        if (gm->comboCount >= 2 && gm->comboCount > shownCombo) {
            comboPopupLeft = kComboPopupTime;
        }
        shownCombo = gm->comboCount;
    }
    SetText(comboLabel, gm->comboLabelText);
    // Uses unscaled time, so slowing or stopping the game's clock does not hold the popup on
    // screen. Without a runtime dt is 0 and the time left does not run down.
    comboPopupLeft = std::max(0.0f, comboPopupLeft - dt);
    const bool comboShown = comboPopupLeft > 0.0f && !gm->comboLabelText.empty();
    Show(comboPopup, comboShown);
    if (comboShown) {
        // A quick pop at the start, then still.
        const float t = std::clamp((kComboPopupTime - comboPopupLeft) / 0.15f, 0.0f, 1.0f);
        // Shrinks from 1.3 to 1.0 over the first 0.15 seconds; halfway, t is 0.5 and the scale
        // 1.15.
        const float scale = 1.3f - 0.3f * t;
        comboPopup->localScale = {scale, scale};
    }
    RefreshHitTarget();
}

// Puts each booster in one of three states: locked (lock shown, dimmed, not tappable), usable with
// its stock badge, or usable and free because its gauge is full.
void InGameHud::RefreshBoosters() {
    const GameManager* gm = ui_.gameManager;
    const BubbleShooter* shooter = ui_.bubbleShooter;
    for (std::size_t i = 0; i < boosters.size(); ++i) {
        BoosterButton& b = boosters[i];
        const bool usable = gm->itemUseAble[i];
        const int stock = shooter != nullptr ? shooter->specialBubbleCount[i] : 0;
        // Maps booster 0 to gauge 0 and booster 3 to gauge 1; -1 means no gauge. The test for
        // gauge >= 0 must come first in the next line, so that -1 is never used as an index.
        const int gauge = i == 0 ? 0 : i == 3 ? 1 : -1;
        const bool full = gauge >= 0 && gm->itemGaugeFullMask[static_cast<std::size_t>(gauge)];
        Show(b.lock, !usable);
        b.picture->color = usable ? engine::Color::White() : kLockedTint;
        b.button->interactable = usable;
        // A full gauge hides the badge, since the "FREE" mask takes its place.
        Show(b.countBadge, usable && !full);
        // With no stock, or no shooter to ask, the badge shows "+" instead of 0.
        SetText(b.countLabel, stock > 0 ? std::to_string(stock) : "+");
        // Only boosters 0 and 3 have this picture, so the null check also keeps gauge -1 out of
        // the index below.
        if (b.gaugeFill != nullptr) {
            b.gaugeFill->fillAmount =
                std::clamp(gm->itemGaugeFill[static_cast<std::size_t>(gauge)], 0.0f, 1.0f);
        }
        Show(b.fullMask, usable && full);
    }
}

// NOLINTNEXTLINE(readability-make-member-function-const)
void InGameHud::RefreshHitTarget() {
    const GameManager* gm = ui_.gameManager;
    // The game must have asked for the display and the level must be a hit-target mission.
    // Otherwise the group is hidden and its contents are left as they were.
    const bool shown = gm->hitTargetUIsShown && gm->IsHitTargetMission();
    Show(hitTarget, shown);
    if (!shown) {
        return;
    }
    // The level's own target, as the board shows it; a stack buffer keeps the frame free of
    // allocations.
    const bool boss = gm->m_eMission == EMission::BOSS;
    // The boss and the treasure are numbered separately, so the mission picks which number is
    // read.
    const int number = boss ? gm->hitTargetControl.bossNumber : gm->hitTargetControl.treasureNumber;
    std::array<char, 24> buffer{};
    // Two digits with a leading zero: boss 3 gives "boss_03_idle". A number below 1 is taken as 1.
    // The longer treasure key needs 16 characters and the terminator, which fits in 24.
    std::snprintf(buffer.data(), buffer.size(), boss ? "boss_%02d_idle" : "treasure_%02d_idle",
                  std::max(number, 1));
    const std::string_view key(buffer.data());
    // Compared as a view, so the key is assigned only when the target changes.
    if (targetPicture->pictureKey != key) {
        targetPicture->pictureKey = key;
    }
    // The target keeps the bar's state; a quarter or less reads red.
    const HitTargetControl& target = gm->hitTargetControl;
    hpFill->fillAmount = std::clamp(target.hpSliderValue, 0.0f, 1.0f);
    hpFill->color = target.hpColor;
    // Hits left are floored at 0, so a last blow that overshoots shows "0 / 12" and not a negative
    // number.
    SetText(hpLabel, std::to_string(std::max(gm->m_nLeftHitCount, 0)) + " / " +
                         std::to_string(gm->m_nMaxLeftHitCount));
    // A target with no regenerations gets an empty label; otherwise the number left is shown, as
    // in "x2".
    SetText(regenLabel, gm->m_nMaxLeftRegenCount > 0
                            ? "x" + std::to_string(std::max(gm->m_nLeftRegenCount, 0))
                            : std::string());
}

}  // namespace orbalune
