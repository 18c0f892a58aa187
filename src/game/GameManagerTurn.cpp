// The turn cycle: from a resolved shot to the next ready shot, and the continue offer when the
// shots have run out.

#include <algorithm>

#include "board/BoardSpecials.h"
#include "board/CellControl.h"
#include "board/CellMaker.h"
#include "board/CellManager.h"
#include "engine/Runtime.h"
#include "engine/scene/Node.h"
#include "engine/store/PreferenceStore.h"
#include "game/AchievementTable.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "shooter/BubbleShooter.h"
#include "ui/UIManager.h"

namespace orbalune {

namespace S = BoardSpecials;

namespace {

// Continue prices by the number of earlier continues in the level.
constexpr std::array<int, 4> kExtraPrices{8, 21, 32, 41};
constexpr int kContinueShots = 5;
// The price table is indexed by moveMoreCount below this limit, so the limit must not exceed the
// table's four entries.
constexpr int kMaxContinues = GameManager::kMaxContinues;

}  // namespace

// A call during a running turn only raises the counter and records the flag; it starts no second
// turn and counts no pops.
void GameManager::NextTurn(bool isBoosterShot) {
    ++nextTurnCount;
    lastNextTurnFlag = isBoosterShot;
    if (nextTurning || runtime == nullptr) {
        return;
    }
    // The sequence sets nextTurning in its first step, at once.
    turnHandle_ = runtime->sequences().StartSequence(this, TurnSequence(isBoosterShot));
    const int pops = cellManager != nullptr ? cellManager->cellPopCount : 0;
    if (const int a = AchievementTable::Reached(AchievementTable::Measure::ShotPops, pops);
        a >= 0) {
        ReportAchievement(a);
    }
    if (preferenceStore != nullptr) {
        // The new total is stored before the achievement test, so the next shot adds to it whether
        // or not a step was reached.
        const int total = preferenceStore->Get(PrefKeys::kTotalPop) + pops;
        preferenceStore->Set(PrefKeys::kTotalPop, total);
        if (const int a = AchievementTable::Reached(AchievementTable::Measure::TotalPops, total);
            a >= 0) {
            ReportAchievement(a);
        }
    }
}

bool GameManager::TurnRunning() const {
    return runtime != nullptr && runtime->sequences().IsRunning(turnHandle_);
}

// The board and the shooter are dereferenced unchecked, so both must be set before a turn starts.
// Steps 1 to 10 run without a wait, in the same call that starts the sequence; nextTurning stays
// true from here to the last step and keeps a second turn out.
engine::Sequence GameManager::TurnSequence(bool delay) {
    nextTurning = true;
    CellManager& board = *cellManager;
    BubbleShooter& shooter = *bubbleShooter;
    const int top = board.topCellIndex;
    const auto visible = [top](const CellControl& c) { return c.cellNumber >= top; };

    // 1-2. Web groups of the field.
    webCount = 0;
    // Last turn's lists and marks are both cleared before the search. A mark left standing would
    // make the scan below pass over its web as already grouped.
    for (auto& group : webCellControlPool) {
        group.clear();
    }
    for (const auto& cell : *board.cellControlPool) {
        cell->webGroupChecked = false;
    }
    for (const auto& cell : *board.cellControlPool) {
        // webCount indexes the group lists, so the search stops at the limit; webs found beyond it
        // form no group and do not spread this turn.
        if (webCount >= GlobalDefine::webGroupCount) {
            break;
        }
        if (cell->BubbleOn && S::IsWebFamily(cell->specialBubbleNumber[1]) &&
            !cell->webGroupChecked) {
            WebGroupCheck(*cell, webCount);
            ++webCount;
        }
    }
    // 3. Webs spread when nothing popped.
    if (popCount == 0 && webCount > 0) {
        // This needs the popCount of the shot just resolved, which is why the reset in step 4
        // comes after it. Each group is walked until its webTranslated entry is set, so a visible
        // cell that could not spread passes the turn to the one listed before it.
        webTranslated.fill(false);
        for (int g = 0; g < webCount; ++g) {
            auto& group = webCellControlPool[static_cast<std::size_t>(g)];
            // From the last listed cell back (plain iterators: the clang build lacks reverse
            // views over these).
            // NOLINTNEXTLINE(modernize-loop-convert)
            for (auto it = group.rbegin(); it != group.rend(); ++it) {
                if (visible(**it)) {
                    WebTranslate(**it, g);
                }
                if (webTranslated[static_cast<std::size_t>(g)]) {
                    break;
                }
            }
        }
    }
    // 4.
    popCount = 0;
    // 5. Counters tick, except after a bomb or a laser.
    const int special = shooter.specialBubbleNumber;
    // The shooter still holds the booster of the shot just fired, because the field is reset only
    // in step 20. Moving that reset up would make counters tick after a bomb or a laser as well.
    if (special != 0 && special != 3) {
        for (CellControl* cell : counterCellControlPool) {
            if (visible(*cell) && cell->BubbleOn && S::IsCounter(cell->specialBubbleNumber[1])) {
                CounterCountDown(*cell);
            }
        }
    }
    // 6-10.
    for (CellControl* cell : cloudCellControlPool) {
        // Clouds are checked without the visibility and type tests that the curtain, mask and
        // morph loops below apply to their pools.
        CloudAloneCheck(*cell);
    }
    for (CellControl* cell : curtainCellControlPool) {
        if (visible(*cell) && cell->BubbleOn && cell->specialBubbleNumber[1] == S::kCurtain) {
            CurtainChange(*cell);
        }
    }
    for (CellControl* cell : maskCellControlPool) {
        if (visible(*cell) && cell->BubbleOn && cell->specialBubbleNumber[1] == S::kMask &&
            cell->specialCount == S::kMaskWornOut) {
            MaskChange(*cell);
        }
    }
    for (CellControl* cell : morphCellControlPool) {
        if (visible(*cell) && cell->BubbleOn && cell->specialBubbleNumber[1] == S::kMorph) {
            MorphChange(*cell);
        }
    }
    for (CellControl* cell : morphBombCellControlPool) {
        // The pool is emptied after the loop, so a listed bomb fires in one turn only. Firing
        // comes before the drop check of step 12, which then sees the board as the bombs left it.
        MorphBombFire(*cell);
    }
    morphBombCellControlPool.clear();

    // 11.
    if (delay) {
        // A booster shot waits this long on top of the nextTurnDelay that follows for any shot.
        co_await engine::Wait(nextTurnStartDelay);
    }
    co_await engine::Wait(nextTurnDelay);

    // 12. Drops, then the position and the clear check (a clear starts its own sequence).
    board.UnconnectedCellCheck();
    board.CellBoxPositionSet(false);

    // 13. The target strikes back.
    if (m_eMission != EMission::NORMAL && m_nLeftRegenCount < 1 && m_nLeftHitCount > 0) {
        // The turn pauses here until the attack is over. TargetAttack sets m_nLeftRegenCount back
        // to its maximum, so with a maximum of 1 or more the next turn does not strike again at
        // once.
        co_await TargetAttack();
    }

    // 14-16. Bombs and UFOs.
    for (CellControl* cell : glueBombCellControlPool) {
        GlueBombFire(*cell);
    }
    glueBombCellControlPool.clear();
    for (CellControl* cell : colorBombCellControlPool) {
        ColorBombFire(*cell);
    }
    colorBombCellControlPool.clear();
    // The drop check and the position are repeated only when there were UFOs; the glue and color
    // bombs above do not ask for it.
    if (!ufoCellControlPool.empty()) {
        for (CellControl* cell : ufoCellControlPool) {
            UfoFire(*cell);
        }
        board.UnconnectedCellCheck();
        board.CellBoxPositionSet(false);
    }
    ufoCellControlPool.clear();

    // 17-19.
    co_await engine::Wait(nextTurnDelay);
    if (board.bottomBubbleTransform != nullptr && cellMaker != nullptr) {
        const CellControl* last = board.Cell(board.CellCount() - 1);
        const float lowest = board.bottomBubbleTransform->Position().y;
        // New rows are due once the lowest bubble is level with the last cell or below it, with
        // 0.001 allowed for float error. With the last cell at -3.0, a bubble at -2.9995 brings
        // rows and one at -2.9 does not.
        if (last != nullptr && lowest <= last->Position().y + 0.001f) {
            // The new rows are placed in the grid's container, which sits at the board's offset
            // during play: hand over the height in that container, not on the screen.
            cellMaker->AddCells(board.bottomBubbleTransform->localPosition.y);
        }
    }
    // The next shot is made ready only when neither the cells nor their box are moving, so that it
    // is not aimed at a shifting board.
    co_await engine::Until([&board] { return !board.cellMove && !board.CellBoxMoveRunning(); });

    // The shot's pops and drops for the daily missions go into the store in one write.
    FlushDailyMissionCounts();

    // 20. The next shot.
    shooter.specialBubbleNumber = -1;
    shooter.ShootReady();

    // 21. Out of shots.
    if (shooter.leftBubbleCount < 1 && !clear) {
        // With plusBubble set the level fails directly; otherwise the continue offer opens first.
        // A level cleared by its last shot gets neither.
        if (plusBubble) {
            if (uiManager != nullptr) {
                uiManager->failPopupShown = true;
                uiManager->OpenWindow("fail");
            }
        } else {
            PlusBubbleWindowOpen();
        }
    }
    // 22.
    nextTurning = false;
}

engine::Sequence GameManager::TargetAttack() {
    if (preferenceStore != nullptr && !preferenceStore->Get(PrefKeys::kTargetAttackTutorial)) {
        if (uiManager != nullptr) {
            uiManager->bubbleTutorialBox = 7;
            uiManager->tutorialWindowShown = true;
            uiManager->OpenWindow("tutorial");
            UIManager* ui = uiManager;
            // The turn is held here, polled every 0.1 seconds, until the flag goes down. The
            // tutorial is stored as shown only after that, so leaving the game with the window
            // open shows it again.
            while (ui->tutorialWindowShown) {
                co_await engine::Wait(0.1f);
            }
        }
        preferenceStore->Set(PrefKeys::kTargetAttackTutorial, true);
    }
    attackPicked_.clear();
    // The cells are chosen before both waits and struck after them, so the pointers kept in
    // attackPicked_ must stay valid for that long.
    PickAttackBubbles(m_nATKCount, attackPicked_);
    m_nLeftRegenCount = m_nMaxLeftRegenCount;
    SetTargetTrigger("Boss.Idle");
    co_await engine::Wait(nextTurnDelay);
    SetTargetTrigger("Boss.Attack");
    co_await engine::Wait(attackDelay);
    // Fewer cells than asked for may have been picked: with m_nATKCount 3 and two picks, two are
    // struck. A negative count is raised to 0 before the cast, which would otherwise turn it into
    // a huge number.
    const std::size_t count =
        std::min(attackPicked_.size(), static_cast<std::size_t>(std::max(m_nATKCount, 0)));
    for (std::size_t i = 0; i < count; ++i) {
        StrikeMystery(*attackPicked_[i]);
    }
}

// ---------------------------------------------------------------------------------------------
// The continue offer

void GameManager::PlusBubbleWindowOpen() {
    if (clear || uiManager == nullptr) {
        return;
    }
    if (moveMoreCount >= kMaxContinues) {
        uiManager->failPopupShown = true;
        uiManager->OpenWindow("fail");
        return;
    }
    uiManager->continueWindowShown = true;
    continueOfferPanel = moveMoreCount;
    // The reward can be taken once; after PlusShootBubbleReward has set the flag, later offers
    // come without its button.
    continueRewardButtonShown = !rewardPlusShoot;
    uiManager->OpenWindow("out_of_shot");
}

// The shots and boosters of the offer at step moveMoreCount.
void GameManager::GiveContinue() {
    // Callers raise moveMoreCount only after this, since it selects the gift. The boosters add up:
    // step 0 gives shots alone, step 1 adds booster 2, step 2 adds boosters 2 and 3, and step 3
    // adds 2, 3 and 0.
    const int step = moveMoreCount;
    if (bubbleShooter != nullptr) {
        bubbleShooter->leftBubbleCount += kContinueShots;
        if (bubbleShooter->leftBubbleCountLabel != nullptr &&
            bubbleShooter->leftBubbleCountLabel->text) {
            bubbleShooter->leftBubbleCountLabel->text->text =
                std::to_string(bubbleShooter->leftBubbleCount);
        }
    }
    if (bubbleShooter != nullptr) {
        const auto add = [this](int booster) {
            bubbleShooter->SpecialBubbleCountControl(booster, 1);
        };
        if (step >= 1) {
            add(2);
        }
        if (step >= 2) {
            add(3);
        }
        if (step >= 3) {
            add(0);
        }
    }
}

bool GameManager::PlusShootBubbleCoin() {
    if (moveMoreCount < 0 || moveMoreCount >= kMaxContinues) {
        return false;
    }
    // The second continue, at step 1, costs 21: a balance of 21 is refused, and one of 22 leaves 1
    // coin.
    const int price = kExtraPrices[static_cast<std::size_t>(moveMoreCount)];
    // A balance equal to the price is not enough.
    if (coin <= price) {
        return false;
    }
    CoinUp(-price);
    GiveContinue();
    ++moveMoreCount;
    if (uiManager != nullptr) {
        uiManager->continueWindowShown = false;
        uiManager->OpenWindow("in_game");
    }
    return true;
}

void GameManager::PlusShootBubbleReward() {
    if (moveMoreCount >= 0 && moveMoreCount < kMaxContinues) {
        GiveContinue();
        if (uiManager != nullptr) {
            uiManager->continueWindowShown = false;
            uiManager->OpenWindow("in_game");
        }
    }
    rewardPlusShoot = true;
    // A reward uses up a step like a paid continue, so after a reward at step 0 the next price is
    // 21 and not 8.
    ++moveMoreCount;
}

// Changes the screen it points to.
// NOLINTNEXTLINE(readability-make-member-function-const)
void GameManager::PlusBubbleWindowClose() {
    if (uiManager != nullptr) {
        uiManager->continueWindowShown = false;
        uiManager->failPopupShown = true;
        uiManager->OpenWindow("fail");
    }
}

}  // namespace orbalune
