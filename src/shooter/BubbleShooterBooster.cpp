// Boosters: stocks, readiness, the cancel, the payment at the shot and the laser shot. The
// preview is in BubbleShooterBoosterPreview.cpp, the landing effects in
// BubbleShooterBoosterLanding.cpp.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <string>

#include "board/BoardSpecials.h"
#include "board/BubblePictures.h"
#include "board/CellControl.h"
#include "board/CellManager.h"
#include "board/IBoardAudio.h"
#include "engine/Runtime.h"
#include "engine/scene/Node.h"
#include "engine/store/PreferenceStore.h"
#include "game/AchievementTable.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "shooter/BubbleShooter.h"
#include "shooter/GuideGeometry.h"
#include "shooter/IBoosterFrontEnd.h"

namespace orbalune {

namespace S = BoardSpecials;

namespace {

// A booster is chosen, shown on the launcher and paid for when the shot leaves, so a cancel before
// that costs no stock. SpecialBubbleReady sets specialBubbleNumber, SpecialBubbleCancel puts it
// back to -1, and SpecialBubbleShotBookkeeping takes the payment. LaserShot then hits its whole
// line at once and StepLaserWait hands the turn on after a delay, while the boosters that land go
// through SpecialBubblePop. Both ways gather their cells in the shared cellArray. The preference
// store holds the stocks, and specialBubbleCount is a copy of them for the level.
constexpr std::string_view kItemKind = "SpecialBubble";
constexpr int kBomb = 0;
constexpr int kLaser = 3;
// A booster's hint shows on its first three uses.
constexpr int kHintUses = 3;

// The -1 that specialBubbleNumber holds after a cancel fails here too, so this one check is enough
// before a number is cast to an array index.
bool ValidBooster(int num) {
    return num >= 0 && num < BubbleShooter::kBoosterCount;
}

// Off and then on gives a fresh activation even when the node is still showing from an earlier
// shot.
void Restart(engine::Node* node) {
    if (node != nullptr) {
        node->SetActive(false);
        node->SetActive(true);
    }
}

}  // namespace

// The four effect nodes are made once, start hidden and are reused by each shot. The laser's head
// hangs under the launcher; the other three hang under the root, because they are placed in world
// coordinates when they start.
void BubbleShooter::CreateBoosterEffects(engine::Node& root, engine::Node& launcher) {
    const auto effect = [](engine::Node& node, const char* picture, engine::Vec2 size, int order) {
        node.sprite.emplace();
        node.sprite->pictureKey = picture;
        node.sprite->size = size;
        node.sprite->sortingOrder = order;
        node.SetActive(false);
        return &node;
    };
    // The beam's picture grows up from its foot at the launcher.
    laser = effect(root.AddChild("Laser"), "laser_beam", {laserSize.x, 40.0f}, 25);
    laserEffect = effect(launcher.AddChild("LaserEffect"), "laser_head", {1.6f, 1.6f}, 21);
    // Twice kBombRadius makes the picture as wide as the circle that the bomb's area query uses,
    // so a change of the radius changes both.
    boomEffect = effect(root.AddChild("BoomEffect"), "explosion_0",
                        {kBombRadius * 2.0f, kBombRadius * 2.0f}, 30);
    // Drawn across an 11-wide row; the screen setup scales it for wider grids.
    lazerEffect = effect(root.AddChild("LazerEffect"), "lightning_0", {11.7f, 1.0f}, 30);
}

// The explosion and the row lightning run through their frames, then hide. Picture names are
// short enough to be assigned without an allocation.
void BubbleShooter::StepBoosterEffects() {
    if (runtime == nullptr) {
        return;
    }
    const float dt = runtime->time().deltaTime();
    // Each effect has a countdown of its own: whoever starts it sets the time left to the full
    // life, and zero or less means idle. A level start can therefore stop an effect by zeroing its
    // timer and hiding its node.
    const auto step = [dt](engine::Node* node, float& left, float life,
                           std::span<const char* const> names) {
        const int frames = static_cast<int>(names.size());
        if (left <= 0.0f || node == nullptr) {
            return;
        }
        left -= dt;
        if (left <= 0.0f) {
            node->SetActive(false);
            return;
        }
        // The elapsed share of the life picks the frame: with half the time left and six names,
        // 0.5 * 6 gives frame 3. The clamp matters at the very end, where a tiny remainder can
        // round the share up to 1 and give index 6, one past the last name.
        const int frame = std::clamp(
            static_cast<int>((1.0f - left / life) * static_cast<float>(frames)), 0, frames - 1);
        if (node->sprite) {
            node->sprite->pictureKey = names[static_cast<std::size_t>(frame)];
        }
    };
    static constexpr std::array<const char*, 6> kExplosion{
        "explosion_0", "explosion_1", "explosion_2", "explosion_3", "explosion_4", "explosion_5"};
    static constexpr std::array<const char*, 4> kLightning{"lightning_0", "lightning_1",
                                                           "lightning_2", "lightning_3"};
    step(boomEffect, boomLeft_, kBoomEffectTime, kExplosion);
    step(lazerEffect, lazerLeft_, kLazerEffectTime, kLightning);
}

// Builds the preference keys and sizes the buffers for the grid ahead of play. It may run again at
// any time, since the keys come out the same and the buffers do not shrink.
void BubbleShooter::ReserveBoosterBuffers() {
    for (int i = 0; i < kBoosterCount; ++i) {
        countKeys_[static_cast<std::size_t>(i)] = PrefKeys::SpecialBubbleItemCount(i);
        tutorialKeys_[static_cast<std::size_t>(i)] = PrefKeys::SpecialBubbleTutorial(i);
    }
    std::size_t cells = 0;
    if (cellManager != nullptr) {
        // The larger of the two pools sets the size, so the buffers suit either one; without a
        // cell manager the minimum of 64 applies.
        cells = std::max(cellManager->m_oNormalCellControlPool.size(),
                         cellManager->m_oHitTargetCellControlPool.size());
    }
    // Added rows can grow a grid later; the area queries then keep the lowest ids, which the
    // next reservation (a level start) widens again.
    cells = std::max<std::size_t>(cells, 64);
    if (boosterScratch_.size() < cells) {
        boosterScratch_.resize(cells);
    }
    cellArray.reserve(cells);
    boosterPopList_.reserve(cells);
    outlinedCells_.reserve(cells);
}

void BubbleShooter::SpecialBubbleCountInit() {
    // Must come first: the loop below reads countKeys_, which this call fills.
    ReserveBoosterBuffers();
    // A new level: nothing of the last one's booster may still be waiting to hand a turn on.
    laserWaiting_ = false;
    boomLeft_ = 0.0f;
    lazerLeft_ = 0.0f;
    SetShown(laser, false);
    SetShown(laserEffect, false);
    SetShown(boomEffect, false);
    SetShown(lazerEffect, false);
    SetBoosterPanel(false, false);
    HideBoosterHints();
    HideBoosterOutlines();
    ClearCellArray();
    engine::PreferenceStore* store =
        gameManager != nullptr ? gameManager->preferenceStore : nullptr;
    for (int i = 0; i < kBoosterCount; ++i) {
        const auto& key = countKeys_[static_cast<std::size_t>(i)];
        specialBubbleCount[static_cast<std::size_t>(i)] =
            store != nullptr ? store->Get(key) : key.defaultValue;
        // Adding 0 changes no stock; it refreshes the label and the item display without reporting
        // a gain.
        SpecialBubbleCountControl(i, 0);
    }
}

// Changes a stock by reading the store, adding and writing back. Without a store the copy in
// specialBubbleCount is the only stock and is changed in place.
void BubbleShooter::SpecialBubbleCountControl(int bubbleIndex, int addCount) {
    if (!ValidBooster(bubbleIndex)) {
        ORB_WARN("[" + std::to_string(bubbleIndex) + "] : no such booster");
        return;
    }
    const auto i = static_cast<std::size_t>(bubbleIndex);
    // A prize can arrive before a level start has built the keys, and the store must not be asked
    // under an empty name.
    if (countKeys_[i].name.empty()) {
        ReserveBoosterBuffers();
    }
    int& stock = specialBubbleCount[i];
    // The store holds the stock: off a level (a prize on the map) this copy is only read at the
    // next level start, so a prize added to it would overwrite a larger stored stock.
    if (gameManager != nullptr && gameManager->preferenceStore != nullptr) {
        stock = gameManager->preferenceStore->Get(countKeys_[i]);
    }
    const int before = stock;
    // A stock never goes below nothing, whatever a caller takes away.
    stock = std::max(0, before + addCount);
    if (addCount != 0) {
        ORB_LOG("[" + std::to_string(bubbleIndex) + "] : " + std::to_string(before) + " + " +
                std::to_string(addCount) + " = " + std::to_string(stock));
    } else {
        ORB_LOG("[" + std::to_string(bubbleIndex) + "] : " + std::to_string(stock));
    }
    if (engine::Node* label = specialBubbleLabel[i]; label != nullptr && label->text) {
        // A plus sign stands for an empty stock; choosing such a booster with no gauge or tutorial
        // to cover it opens the window through ItemPlusWindowOpen.
        label->text->text = stock == 0 ? std::string("+") : std::to_string(stock);
    }
    if (gameManager != nullptr && gameManager->preferenceStore != nullptr) {
        gameManager->preferenceStore->Set(countKeys_[i], stock);
    }
    if (boosterFrontEnd != nullptr) {
        if (addCount != 0) {
            boosterFrontEnd->SendAnalytics_C_Item_Get(kItemKind, bubbleIndex, addCount);
        }
        boosterFrontEnd->RefreshMyItems();
    }
}

bool BubbleShooter::BoosterTutorialRuns(int num) const {
    return gameManager != nullptr && gameManager->itemTutorialNum == num;
}

// Three things can cover a booster: a full gauge (bomb and laser alone have one), a running
// tutorial, or a stock of at least one. PayForBooster must accept the same three, or a booster
// could be chosen and then not be paid for properly. A bomb with stock 0 and its gauge at 1.0 is
// usable.
bool BubbleShooter::SpecialBubbleUsable(int num) const {
    if (!ValidBooster(num)) {
        return false;
    }
    const bool bombGauge = gameManager != nullptr && gameManager->itemGaugeValue[0] >= 1.0f;
    const bool comboGauge = gameManager != nullptr && gameManager->itemGaugeValue[1] >= 1.0f;
    return (num == kBomb && bombGauge) || (num == kLaser && comboGauge) ||
           BoosterTutorialRuns(num) || specialBubbleCount[static_cast<std::size_t>(num)] >= 1;
}

void BubbleShooter::SpecialBubbleReady(int num) {
    if (!ValidBooster(num)) {
        ORB_WARN("[" + std::to_string(num) + "] : no such booster");
        return;
    }
    // Tested before the shooter's own state, so the window for an empty stock opens even while the
    // launcher is busy.
    if (!SpecialBubbleUsable(num)) {
        if (boosterFrontEnd != nullptr) {
            boosterFrontEnd->ItemPlusWindowOpen(num);
        }
        return;
    }
    const bool clear = gameManager != nullptr && gameManager->clear;
    if (bubbleColorChanging || !shootAble || clear) {
        return;
    }
    SetNextShown(false);

    const auto k = static_cast<std::size_t>(num);
    if (engine::PreferenceStore* store =
            gameManager != nullptr ? gameManager->preferenceStore : nullptr) {
        if (tutorialKeys_[k].name.empty()) {
            ReserveBoosterBuffers();
        }
        const int shown = store->Get(tutorialKeys_[k]);
        // The counter goes up at the choice, not at the shot, so a cancelled booster uses up a
        // hint as well. Stored values 0, 1 and 2 show it; the third showing writes 3 and ends
        // them.
        if (shown < kHintUses) {
            HideBoosterHints();
            store->Set(tutorialKeys_[k], shown + 1);
            SetShown(specialBubbleTutorial[k], true);
        }
    }

    // The tutorial's hand has been followed.
    if (BoosterTutorialRuns(num)) {
        // Only the hand goes away here. itemTutorialNum stays set, because PayForBooster still
        // needs it to let the shot go free.
        gameManager->tutorialHandShown[k] = false;
    }

    specialBubbleNumber = num;
    // Only the picture changes; bubbleColorNum[0] keeps the loaded colour, from which
    // SpecialBubbleCancel restores the bubble.
    SetPicture(bubbleSprite[0], BoosterPicture(num));
    SetShown(laserEffect, num == kLaser);

    // A booster taken from a full gauge cannot be cancelled.
    bool cancelable = true;
    if (num == kBomb) {
        // PayForBooster takes a full gauge before the stock, so the gauge alone decides this, even
        // when there is stock as well.
        cancelable = gameManager == nullptr || gameManager->itemGaugeValue[0] < 1.0f;
    } else if (num == kLaser) {
        cancelable = gameManager == nullptr || gameManager->itemGaugeValue[1] < 1.0f;
    }
    SetBoosterPanel(true, cancelable);
    if (boosterFrontEnd != nullptr) {
        boosterFrontEnd->SendAnalytics_C_Item_Use(kItemKind, num, 1);
    }
}

void BubbleShooter::SpecialBubbleCancel() {
    // The same gate as at the choice: while the shooter is busy the booster state must not be
    // pulled from under it.
    if (bubbleColorChanging || !shootAble) {
        return;
    }
    SetNextShown(true);
    specialBubbleNumber = -1;
    SetPicture(bubbleSprite[0], PictureOf(bubbleColorNum[0]));
    SetShown(laserEffect, false);
    SetBoosterPanel(false, false);
    HideBoosterHints();
    HideBoosterOutlines();
    ClearCellArray();
}

// The second argument counts only with the first. A ready booster that cannot be cancelled, (true,
// false), leaves all three nodes hidden.
void BubbleShooter::SetBoosterPanel(bool boosterReady, bool cancelShown) const {
    SetShown(specialBubblePanel, !boosterReady);
    SetShown(specialBubbleCancelButton, boosterReady && cancelShown);
    SetShown(bubbleChangeButton, !boosterReady);
}

void BubbleShooter::HideBoosterHints() {
    for (engine::Node* hint : specialBubbleTutorial) {
        SetShown(hint, false);
    }
}

// ---------------------------------------------------------------------------------------------
// At the shot

void BubbleShooter::SpecialBubbleShotBookkeeping() {
    const int num = specialBubbleNumber;
    specialBubbleShooted = true;
    SetBoosterPanel(false, false);
    if (gameManager != nullptr) {
        gameManager->tutorialShootCount = 0;
    }
    // The booster number is still set at this point; payment and use count both work from the copy
    // taken above.
    PayForBooster(num);
    CountBoosterUse(num);
    // Colours count from 0, so -1 matches none of them.
    shootBubbleColor = -1;
}

void BubbleShooter::PayForBooster(int num) {
    // A tutorial shot is free and leaves even a full gauge untouched.
    if (!ValidBooster(num) || BoosterTutorialRuns(num)) {
        return;
    }
    if (gameManager != nullptr && (num == kBomb || num == kLaser)) {
        const int gauge = num == kBomb ? 0 : 1;
        float& value = gameManager->itemGaugeValue[static_cast<std::size_t>(gauge)];
        // Just one source pays. With the gauge at 1.0 and a stock of 3, the gauge drops to 0 and
        // the stock stays 3; with the gauge at 0.9 the stock drops to 2.
        if (value >= 1.0f) {
            value = 0.0f;
            gameManager->ItemGaugeUp(gauge, 0.0f);
            if (num == kLaser) {
                // The laser's own pops neither raise nor end the combo.
                gameManager->comboCountUp = true;
            }
            return;
        }
    }
    SpecialBubbleCountControl(num, -1);
}

void BubbleShooter::CountBoosterUse(int num) const {
    // Bomb and laser uses count towards achievements however they were paid for, tutorial shots
    // included.
    if ((num != kBomb && num != kLaser) || gameManager == nullptr ||
        gameManager->preferenceStore == nullptr) {
        return;
    }
    engine::PreferenceStore& store = *gameManager->preferenceStore;
    const auto& key = num == kBomb ? PrefKeys::kBoostBomb : PrefKeys::kBoostLaser;
    const int uses = store.Get(key) + 1;
    store.Set(key, uses);
    const auto measure =
        num == kBomb ? AchievementTable::Measure::BombUses : AchievementTable::Measure::LaserUses;
    // A negative result means that this number of uses reaches no achievement.
    if (const int a = AchievementTable::Reached(measure, uses); a >= 0) {
        gameManager->ReportAchievement(a);
    }
}

// ---------------------------------------------------------------------------------------------
// The laser: no flying bubble; everything on the aimed line is hit at once.

void BubbleShooter::LaserShot() {
    // The line is hit in two passes: the first marks and counts, the second pops. The turn is not
    // handed on here, since the beam stays up until StepLaserWait ends it.
    if (laser != nullptr) {
        laser->SetWorldPosition(ShooterPosition());
        laser->localRotation = GuideGeometry::UpRotationDegrees(shootAngle);
        Restart(laser);
    }
    // The line of the release itself: the last preview frame may have aimed a little apart.
    CollectLaserLine();
    // Asked again in the second pass, because a bubble that was there when the line was collected
    // may be gone by then.
    const auto hitByLaser = [](const CellControl* c) {
        return c != nullptr && c->BubbleOn && c->specialBubbleNumber[0] != S::kHardBlocker;
    };
    const auto closedCurtain = [](const CellControl* c) {
        return c->specialBubbleNumber[1] == S::kCurtain && c->specialCount == 0;
    };
    // Every cell that will pop is marked and counted before the first Pop, so each pop already
    // finds the full count and all the marks.
    for (CellControl* c : cellArray) {
        if (!hitByLaser(c)) {
            continue;
        }
        if (c->specialBubbleNumber[1] == S::kMask) {
            c->UpdateMaskState(c, true);
        } else if (!closedCurtain(c)) {
            if (cellManager != nullptr) {
                ++cellManager->cellPopCount;
            }
            c->colorPopAdded = true;
        }
    }
    const bool hitTargets = gameManager != nullptr && gameManager->m_eMission != EMission::NORMAL;
    for (CellControl* c : cellArray) {
        // A mask worn by the first pass is still a mask; neither it nor a closed curtain pops.
        if (!hitByLaser(c) || c->specialBubbleNumber[1] == S::kMask || closedCurtain(c)) {
            continue;
        }
        // Read before Pop, which may change what the cell holds.
        const bool target = c->specialBubbleNumber[0] == S::kHitTarget;
        c->Pop();
        if (hitTargets && target) {
            gameManager->m_nLeftHitCount = std::max(0, gameManager->m_nLeftHitCount - 1);
            gameManager->UpdateTargetHPState();
            gameManager->BossHit();
        }
    }
    laserWaiting_ = true;
    laserWait_.Begin(runtime != nullptr ? &runtime->time() : nullptr);
    if (cellManager != nullptr && cellManager->audioManager != nullptr) {
        cellManager->audioManager->SpeCialBubbleSoundPlay(kLaser);
    }
    AddItemUseMission(kLaser);
}

void BubbleShooter::StepLaserWait() {
    // The order of the tests matters: the wait advances only while a laser shot is pending and a
    // clock exists.
    if (!laserWaiting_ || runtime == nullptr ||
        !laserWait_.Step(runtime->time(), fireBallDisableDelay)) {
        return;
    }
    // Cleared before NextTurn, so the turn is handed on once per shot and the new turn starts with
    // no wait pending.
    laserWaiting_ = false;
    SetShown(laser, false);
    if (gameManager != nullptr) {
        gameManager->NextTurn(false);
    }
}

void BubbleShooter::AddItemUseMission(int booster) const {
    if (gameManager != nullptr) {
        gameManager->CountItemUseDailyMission(booster);
    }
}

}  // namespace orbalune
