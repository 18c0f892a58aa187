// Tutorials: the booster and bubble tutorials checked when the start popup closes, at most one
// at a time, each shown once per installation; the level tutorial boxes of the first levels.

#include <string>

#include "board/BoardSpecials.h"
#include "engine/store/PreferenceStore.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "level/CSVReader.h"
#include "shooter/BubbleShooter.h"
#include "ui/UIManager.h"

namespace orbalune {

namespace {

// The index is the booster number, shared with the preference keys and the panel, hand and counter
// flags, so the order must match theirs.
constexpr std::array<std::string_view, 4> kBoosterTutorialWindow = {
    "tutorial_bomb", "tutorial_rainbow", "tutorial_lightning", "tutorial_laser"};

// Which tutorial boxes exist: every number a level can raise. Base list: specials 0 to 4, the
// boss, the treasure and the target's attack. Overlay list: chain, double chain, glue, web,
// ice, the counter (every count shows box 5), the lightning bubble and 23 to 30.
constexpr int kBaseBoxCount = 8;
constexpr int kOverlayBoxCount = 31;

// List 0 is the base list and any other value is treated as the overlay list. In the overlay list
// 5, 14 and 30 exist, while 6, 22 and 31 do not.
[[nodiscard]] bool BoxExists(int list, int num) {
    if (list == 0) {
        return num >= 0 && num < kBaseBoxCount;
    }
    if (num < 0 || num >= kOverlayBoxCount) {
        return false;
    }
    // Counters 6 to 13 are taught by box 5; 15 to 22 are never shown.
    return num <= 5 || num == 14 || num >= 23;
}

}  // namespace

void GameManager::TutorialOpen() {
    if (uiManager != nullptr) {
        uiManager->startPopupShown = false;
    }
    // The booster check comes first, and the bubble check runs only if it opened nothing, so a
    // start shows one tutorial at most. When either opens, shooting is not enabled here; that
    // waits for the tutorial to end.
    if (ItemTutorialCheck() || BubbleTutorialCheck()) {
        ORB_LOG("TutorialOpen");
        return;
    }
    if (uiManager != nullptr) {
        uiManager->OpenWindow("in_game");
    }
    if (bubbleShooter != nullptr) {
        bubbleShooter->ShootAbleTrue();
    }
}

bool GameManager::ItemTutorialCheck() {
    if (dailyMissionType > 0) {
        return false;
    }
    // The level box does not count as an opened tutorial: the search for a booster goes on and
    // alone decides the result.
    if (!CSVReader::isLevelEditor && level >= 1 &&
        level <= static_cast<int>(levelTutorialBoxShown.size())) {
        levelTutorialBoxShown[static_cast<std::size_t>(level - 1)] = true;
    }
    // This is cleared before the store test, so a booster from an earlier level does not linger
    // when the method leaves early.
    itemTutorialNum = -1;
    if (preferenceStore == nullptr) {
        return false;
    }
    for (std::size_t n = 0; n < PrefKeys::kTutorialBooster.size(); ++n) {
        if (!itemUseAble[n] || preferenceStore->Get(PrefKeys::kTutorialBooster[n])) {
            continue;
        }
        // The key is set when the tutorial opens, not when it closes, so a tutorial broken off
        // halfway does not come back.
        preferenceStore->Set(PrefKeys::kTutorialBooster[n], true);
        const int num = static_cast<int>(n);
        itemTutorialPanelShown[n] = true;
        tutorialHandShown[n] = true;
        itemTutorialCounterShown[n] = true;
        // This must be set before the gauge is charged: SetGaugeHand reads it when the gauge is
        // full and keeps the gauge's own hand off for the booster being taught.
        itemTutorialNum = num;
        // The bomb and the laser are taught with their gauge full.
        if (num == 0) {
            ItemGaugeUp(0, 1.0f);
        } else if (num == 3) {
            ItemGaugeUp(1, 1.0f);
        }
        if (bubbleShooter != nullptr) {
            bubbleShooter->ShootAbleFalse();
        }
        if (uiManager != nullptr) {
            uiManager->OpenWindow(kBoosterTutorialWindow[n]);
        }
        ORB_LOG("booster tutorial " + std::to_string(num));
        return true;
    }
    return false;
}

// The choice is left in specialNum, the list, and tutorialNum, the box, where TutorialShowed picks
// it up later. The first special without a stored key wins, and the overlay list is searched only
// if the base list gave none.
bool GameManager::BubbleTutorialCheck() {
    if (dailyMissionType > 0 || preferenceStore == nullptr) {
        return false;
    }
    specialNum = -1;
    tutorialNum = -1;
    for (const int a : usedSpecialNum_0) {
        if (preferenceStore->Get(PrefKeys::Tutorial0(a))) {
            continue;
        }
        tutorialNum = a;
        if (a > 4) {
            // Base numbers 5 to 13 share the boss box, while a higher one keeps its number. So 14
            // finds no box below and is stored as shown, and play goes on.
            if (a <= 13) {
                tutorialNum = BOSS_TUTORIAL_NUM;
            }
            specialNum = 0;
            break;
        }
        // Hard blockers of a boss or treasure level wait for a plain level.
        if (a == BoardSpecials::kHardBlocker && IsHitTargetMission()) {
            // Both numbers go back to -1 so that the skipped blocker is not taken for a choice
            // when the list ends; a later special can still be picked.
            tutorialNum = -1;
            specialNum = -1;
            continue;
        }
        specialNum = 0;
        break;
    }
    if (specialNum < 0) {
        for (const int b : usedSpecialNum_1) {
            if (!preferenceStore->Get(PrefKeys::Tutorial1(b))) {
                tutorialNum = b;
                specialNum = 1;
                break;
            }
        }
        if (specialNum < 0) {
            return false;
        }
    }
    if (specialNum == 0 && tutorialNum == BOSS_TUTORIAL_NUM && IsHitTargetMission()) {
        // In a treasure level the shared box is swapped for the treasure's own, before the test
        // that the box exists.
        tutorialNum = m_eMission == EMission::TREASURE ? TREASURE_TUTORIAL_NUM : BOSS_TUTORIAL_NUM;
    }
    if (!BoxExists(specialNum, tutorialNum)) {
        // Nothing to show: remembered as shown, so the level is not left locked.
        ORB_WARN("no tutorial box " + std::to_string(specialNum) + "_" +
                 std::to_string(tutorialNum) + "; play goes on");
        preferenceStore->Set(PrefKeys::Tutorial(specialNum, tutorialNum), true);
        specialNum = -1;
        tutorialNum = -1;
        return false;
    }
    ORB_LOG((specialNum == 0 ? "TutorialWindow : " : "tutorialBox_1 : ") +
            std::to_string(tutorialNum));
    if (bubbleShooter != nullptr) {
        bubbleShooter->ShootAbleFalse();
    }
    if (uiManager != nullptr) {
        uiManager->bubbleTutorialList = specialNum;
        uiManager->bubbleTutorialBox = tutorialNum;
        uiManager->tutorialWindowShown = true;
        uiManager->OpenWindow("tutorial");
    }
    return true;
}

void GameManager::TutorialShowed() {
    // With no tutorial pending nothing is stored. The numbers are cleared at the end, so a
    // repeated call does nothing.
    if (preferenceStore == nullptr || specialNum < 0 || tutorialNum < 0) {
        return;
    }
    preferenceStore->Set(PrefKeys::Tutorial(specialNum, tutorialNum), true);
    if (specialNum == 1) {
        // The chain teaches the double chain; one counter teaches every count.
        if (tutorialNum == BoardSpecials::kChain) {
            preferenceStore->Set(PrefKeys::Tutorial1(BoardSpecials::kDoubleChain), true);
        } else if (BoardSpecials::IsCounter(tutorialNum)) {
            for (int i = BoardSpecials::kCounterFirst; i <= BoardSpecials::kCounterLast; ++i) {
                preferenceStore->Set(PrefKeys::Tutorial1(i), true);
            }
        }
    }
    specialNum = -1;
    tutorialNum = -1;
}

// No new tutorial is looked for here: a booster panel whose flag is still up is opened again,
// lowest number first, and otherwise play resumes.
void GameManager::NextTutorialCheck() {
    for (std::size_t n = 0; n < itemTutorialPanelShown.size(); ++n) {
        if (itemTutorialPanelShown[n]) {
            if (uiManager != nullptr) {
                uiManager->OpenWindow(kBoosterTutorialWindow[n]);
            }
            if (bubbleShooter != nullptr) {
                bubbleShooter->ShootAbleFalse();
            }
            return;
        }
    }
    if (uiManager != nullptr) {
        uiManager->OpenWindow("in_game");
    }
    if (bubbleShooter != nullptr) {
        bubbleShooter->ShootAbleTrue();
    }
}

void GameManager::ItemTutorialSplash() {
    if (itemTutorialNum < 0 || itemTutorialNum > 3) {
        return;
    }
    // With the panel flags down, NextTutorialCheck goes on to the game instead of opening the same
    // panel again.
    itemTutorialPanelShown = {};
    isShowItemTutorialPopup = true;
    if (bubbleShooter != nullptr) {
        bubbleShooter->ShootAbleFalse();
    }
    tutorialHandShown[static_cast<std::size_t>(itemTutorialNum)] = true;
    // Only booster 1 opens a splash window, but the popup flag and the shooting lock apply to all
    // four until ItemTutorialPopupGone lifts them.
    if (itemTutorialNum == 1 && uiManager != nullptr) {
        uiManager->OpenWindow("tutorialSplash");
    }
}

// Does nothing without a popup, so it can be called at any time without unlocking the shooter by
// accident; ItemTutorialPopupGone unlocks it unconditionally.
void GameManager::ItemTutorialPopupHide() {
    if (isShowItemTutorialPopup) {
        ItemTutorialPopupGone();
    }
}

void GameManager::ItemTutorialPopupGone() {
    isShowItemTutorialPopup = false;
    if (uiManager != nullptr) {
        uiManager->OpenWindow("in_game");
    }
    if (bubbleShooter != nullptr) {
        bubbleShooter->ShootAbleTrue();
    }
}

void GameManager::TutorialShotCounted() {
    if (itemTutorialNum < 0 || itemTutorialNum > 3) {
        return;
    }
    ++tutorialShootCount;
    // With the count starting at 0, the first three shots change nothing and the fourth brings the
    // hand back.
    if (tutorialShootCount > 3) {
        tutorialHandShown[static_cast<std::size_t>(itemTutorialNum)] = true;
    }
}

// The stored keys are left alone, so tutorials already marked as seen stay seen. With both numbers
// at -1 a later TutorialShowed stores nothing.
void GameManager::HideTutorials() {
    levelTutorialBoxShown = {};
    itemTutorialPanelShown = {};
    tutorialHandShown = {};
    itemTutorialCounterShown = {};
    isShowItemTutorialPopup = false;
    specialNum = -1;
    tutorialNum = -1;
    if (uiManager != nullptr) {
        // TargetAttack waits on this same flag, so lowering it also lets a turn held by the attack
        // tutorial go on.
        uiManager->tutorialWindowShown = false;
    }
}

}  // namespace orbalune
