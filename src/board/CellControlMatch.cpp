/*
 * Carries a shot from landing to popping: the cell takes the bubble, nearby specials react,
 * same-coloured neighbours are collected in rings, and a large enough group goes to the cell
 * manager to pop. Collection runs twice, first under the glue rule and then without it, and either
 * pass can end the turn instead. Both passes share the manager's rings, glue flag and
 * cellPopCount, so a new collection replaces the last. Pop removes one layer or the bubble itself,
 * and its score depends on the combo and on cellPopCount, which must be set beforehand.
 */
#include "board/CellControl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "board/BoardSpecials.h"
#include "board/BubblePictures.h"
#include "board/CellManager.h"
#include "board/DropBubbleControl.h"
#include "board/EffectManager.h"
#include "board/IBoardAudio.h"
#include "board/IBoardShooter.h"
#include "board/PopEffect.h"
#include "board/ResourceManager.h"
#include "board/ScoreLabel.h"
#include "engine/Random.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/Node.h"
#include "game/GameManager.h"

namespace orbalune {

// Landing, group collection and popping; the cell model, the floating check and the specials'
// steps are in CellControl.cpp.

namespace S = BoardSpecials;

namespace {

// Any count but 1 is closed, so a curtain fresh from SetContent, with count 0, starts closed.
bool IsClosedCurtain(const CellControl& c) {
    return c.specialBubbleNumber[1] == S::kCurtain && c.specialCount != 1;
}

// The wear count plays no part: a worn-out mask still shields its bubble from matching until the
// overlay is taken off.
bool IsMasked(const CellControl& c) {
    return c.specialBubbleNumber[1] == S::kMask;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Landing

void CellControl::BubblePlace() {
    const int shot = bubbleShooter != nullptr ? bubbleShooter->ShotSpecialNumber() : -1;
    if (shot == -1) {
        // A special shot acts from this cell without occupying it, so BubbleOn is set only for a
        // plain bubble.
        BubbleOn = true;
    }
    Bounce(bubbleShooter != nullptr ? bubbleShooter->LastGuideVector() : engine::Vec2{});
    AroundBounce();
    cellManager->lastLandCellControl = this;

    // Tested before PlaceActive, so a swallowed shot neither pops clouds nor wears masks. The turn
    // ends here because no later step will run.
    if (BlackHoleInsert()) {
        gameManager->NextTurn(false);
        return;
    }
    PlaceActive();
    if (shot != -1) {
        // The shooter takes over from here, so this path neither collects a group nor calls
        // NextTurn.
        bubbleShooter->SpecialBubblePop(*this, shot);
        return;
    }
    colorNumber[0] = bubbleShooter != nullptr ? bubbleShooter->ShotColorNumber() : colorNumber[0];
    // An emptied cell keeps its old special numbers, and without this the new bubble would inherit
    // them.
    specialBubbleNumber[0] = -1;
    specialBubbleNumber[1] = -1;
    CellSet();
    // The content must be complete by now, since collection matches on this cell's colour. This
    // call either passes the group on for popping or ends the turn.
    GlueColorPop();

    const bool glueNear = std::ranges::any_of(aroundCellControl, [](const CellControl* n) {
        return n != nullptr && n->BubbleOn && S::IsGlueFamily(n->specialBubbleNumber[1]);
    });
    if (IBoardAudio* audio = cellManager->audioManager) {
        if (glueNear) {
            audio->GlueSoundPlay();
        } else {
            audio->BubbleSoundPlay();
        }
    }
}

void CellControl::PlaceActive() {
    const int shot = bubbleShooter != nullptr ? bubbleShooter->ShotSpecialNumber() : -1;
    for (CellControl* n : aroundCellControl) {
        if (n == nullptr || !n->BubbleOn) {
            continue;
        }
        if (n->specialBubbleNumber[0] == S::kCloud) {
            // Raised before Pop, which divides the score by this count. GlueColorPop later
            // overwrites it with the size of the collected group.
            cellManager->cellPopCount += 1;
            if (IBoardAudio* audio = cellManager->audioManager) {
                audio->CloudSoundPlay();
            }
            // Plain shots and special shot 1 wear a mask. Passing false for isLaser means this
            // cell's own bubble is used up by the hit.
            n->Pop();
        } else if (IsMasked(*n) && (shot == -1 || shot == 1)) {
            UpdateMaskState(n, false);
        }
    }
}

void CellControl::GlueColorPop() {
    // The first pass leaves out glue bubbles holding the shot's colour. A shot touching only such
    // a bubble counts 1 and stays put. With one plain match beside it the count is 2, and the
    // second pass then includes the glue bubble for a group of 3.
    cellManager->glueColorPopCheck = true;
    CollectGroup();
    // Must be off again before ColorPop, whose own collection would otherwise still skip the glue
    // bubbles.
    cellManager->glueColorPopCheck = false;
    cellManager->cellPopCount = cellManager->colorPopCellPool.CellCount();
    // In boss and treasure levels a shot that touches a hit target always goes on to pop.
    if (cellManager->cellPopCount > 1 || TouchesHitTarget()) {
        ColorPop();
    } else {
        gameManager->NextTurn(false);
    }
}

bool CellControl::TouchesHitTarget() const {
    return gameManager->IsHitTargetMission() && IsContainsAroundPopSpecialBubble(S::kHitTarget);
}

void CellControl::ColorPop() {
    // Collected afresh, because the rings still hold the first pass without its glue bubbles. A
    // normal pop needs at least three cells, the landed one included.
    CollectGroup();
    cellManager->cellPopCount = cellManager->colorPopCellPool.CellCount();
    if (cellManager->cellPopCount > 2 || TouchesHitTarget()) {
        cellManager->ColorPop();
    } else {
        gameManager->NextTurn(false);
    }
}

// ---------------------------------------------------------------------------------------------
// Group collection

void CellControl::CollectGroup() {
    // Comes first because AddColorPopList skips cells marked colorPopAdded. This cell is then
    // added and marked by hand, so its neighbours cannot collect it again.
    cellManager->ResetCollection();
    cellManager->colorPopCellPool.Add(0, this);
    colorPopAdded = true;
    AddColorPopListStart();
}

void CellControl::AddColorPopListStart() {
    ColorPopRings& rings = cellManager->colorPopCellPool;
    // A breadth-first walk: ring k holds the cells k steps from the start, and visiting it fills
    // ring k + 1. RingCount is read again on each pass because the rings grow during the loop,
    // which ends once a ring adds nothing.
    for (int k = 0; k < rings.RingCount(); ++k) {
        // Left at the index of the last ring visited when the loop is done.
        cellManager->aroundColorPopAddCount = k;
        for (CellControl* x : rings.Ring(k)) {
            x->AddColorPopList(k + 1);
        }
    }
}

void CellControl::AddColorPopList(int num) {
    const bool glueRule = cellManager->glueColorPopCheck;
    const int shotColor =
        glueRule && bubbleShooter != nullptr ? bubbleShooter->ShotColorNumber() : -1;
    for (std::size_t i = 0; i < aroundCellControl.size(); ++i) {
        const CellControl* n = aroundCellControl[i];
        if (n == nullptr || !n->BubbleOn || n->colorPopAdded) {
            continue;
        }
        // Either colour of a glued duet is enough to leave it out, and the test uses the shot's
        // colour, not the colour of the asking cell.
        if (glueRule && S::IsGlueFamily(n->specialBubbleNumber[1]) &&
            (n->colorNumber[0] == shotColor || n->colorNumber[1] == shotColor)) {
            continue;
        }
        AddPopList(static_cast<int>(i), num);
    }
}

void CellControl::AddPopList(int i, int num) {
    if (i < 0 || i >= static_cast<int>(aroundCellControl.size())) {
        return;
    }
    CellControl* n = aroundCellControl[static_cast<std::size_t>(i)];
    if (n == nullptr) {
        return;
    }
    // The colour by which this cell itself joined. A duet of 2 and 5 reached through 5 has
    // secondBubblePop set and so goes on searching for 5, not 2.
    const int a = secondBubblePop ? colorNumber[1] : colorNumber[0];
    bool joins = false;
    switch (n->specialBubbleNumber[0]) {
        case S::kHitTarget:
            // CellSet gives a hit target colour -1, so any coloured cell pulls it in. Two adjacent
            // targets are equal and do not join each other, and since -1 matches no bubble the
            // group does not spread on through a target.
            joins = n->colorNumber[0] != colorNumber[0];
            break;
        case S::kDuet:
            if (IsMasked(*n) || IsClosedCurtain(*n)) {
                break;
            }
            // The second colour is tried first, so a duet with both halves alike counts as matched
            // by its second. The flag also decides the colour of its pop effect.
            if (n->colorNumber[1] == a) {
                joins = true;
                n->secondBubblePop = true;
            } else if (n->colorNumber[0] == a) {
                joins = true;
            }
            break;
        case S::kOrdinary:
            joins = !IsMasked(*n) && !IsClosedCurtain(*n) && n->colorNumber[0] == a;
            break;
        default:
            break;
    }
    if (joins) {
        // Marked at once, so a cell next to several members enters the rings only once.
        n->colorPopAdded = true;
        cellManager->colorPopCellPool.Add(num, n);
    }
}

void CellControl::RainbowPopOutLineCheck() {
    cellManager->ResetCollection();
    // Marked but not added, so the groups cannot run back through this cell and it gets no
    // outline.
    colorPopAdded = true;
    for (int color = 0; color < 6; ++color) {
        // The cell poses as each of the six colours in turn, and matching neighbours all go into
        // ring 0. The walk below then extends each along its own colour. colorNumber[0] is left at
        // 5 afterwards.
        colorNumber[0] = color;
        AddColorPopList(0);
    }
    AddColorPopListStart();
    for (CellControl* c : cellManager->colorPopCellPool.All()) {
        SetShown(c->outLine, true);
    }
}

bool CellControl::IsContainsAroundPopSpecialBubble(int n) const {
    return std::ranges::any_of(aroundCellControl, [n](const CellControl* c) {
        return c != nullptr && (c->specialBubbleNumber[0] == n || c->specialBubbleNumber[1] == n);
    });
}

// Looks at the group as last collected, so it is only meaningful between a collection and the next
// reset.
bool CellControl::IsContainsPopSpecialBubble(int n) const {
    return std::ranges::any_of(cellManager->colorPopCellPool.All(), [n](const CellControl* c) {
        return c->specialBubbleNumber[0] == n || c->specialBubbleNumber[1] == n;
    });
}

// ---------------------------------------------------------------------------------------------
// Popping

int CellControl::PopScore(int comboCount, int cellPopCount) {
    // A combo below 1 or an empty pop count never reaches here in play; they are clamped so the
    // power and the division stay finite.
    const int c = comboCount < 1 ? 1 : comboCount;
    const int n = cellPopCount < 1 ? 1 : cellPopCount;
    // Combo 1 gives a factor of exactly 1, and combo 2 gives 1.1.
    const float comboFactor = std::pow(static_cast<float>(c - 1), 1.2f) * 0.1f + 1.0f;
    // The group total is shared out per bubble. Three bubbles give 30 / 3 = 10 each and five give
    // 80 / 5 = 16. At combo 2 the five get 17.6 each, cut to 17. The product of two neighbouring
    // numbers is even, so halving it loses nothing.
    const int groupTerm = ((n - 1) * (n - 2)) / 2 * 10 + 20;
    const float score = comboFactor * static_cast<float>(groupTerm) / static_cast<float>(n);
    return static_cast<int>(score);
}

void CellControl::Pop() {
    if (!BubbleOn) {
        return;
    }
    gameManager->popCount += 1;
    // Raised before the score is worked out, so this pop already benefits from its own combo step.
    gameManager->ComboCountUp();
    const int upScore = PopScore(gameManager->comboCount, cellManager->cellPopCount);
    gameManager->CountBubbleDailyMission(EDailyMission::BUBBLE_POP, colorNumber[0], colorNumber[1]);

    const engine::Color white = engine::Color::White();
    int& overlay = specialBubbleNumber[1];
    // Takes one layer off and leaves the bubble in place. A glued bubble under a double chain
    // therefore needs three pops: to chain on glue, to glue, and then out through the default
    // case.
    const auto peel = [&](int to, bool ice) {
        overlay = to;
        CellSet();
        if (ice) {
            Ice();
        }
        PopScoreUp(upScore, white);
    };
    switch (overlay) {
        case S::kChain:
        case S::kWeb:
            peel(S::kNone, false);
            return;
        case S::kDoubleChain:
        case S::kWebOnChain:
            peel(S::kChain, false);
            return;
        case S::kWebOnDoubleChain:
            peel(S::kDoubleChain, false);
            return;
        case S::kChainOnGlue:
        case S::kWebOnGlue:
            peel(S::kGlue, false);
            return;
        case S::kDoubleChainOnGlue:
            peel(S::kChainOnGlue, false);
            return;
        case S::kIce:
            peel(S::kNone, true);
            return;
        case S::kIceOnGlue:
            peel(S::kGlue, true);
            return;
        case S::kIceOnChain:
            peel(S::kChain, true);
            return;
        case S::kIceOnDoubleChain:
            peel(S::kDoubleChain, true);
            return;
        case S::kLightning:
            // Breaks instead of returning, so the lightning bubble goes on to be scored and
            // emptied below.
            LightningBlast();
            break;
        case S::kCurtain:
        case S::kMorph:
            // This score is in addition to the one given by the base part below, which still runs
            // after the break.
            PopScoreUp(upScore, DisplayColor(colorNumber[0]));
            BubbleOn = false;
            break;
        case S::kMorphBomb:
        case S::kGlueBomb:
        case S::kColorBomb:
        case S::kUfo: {
            PopScoreUp(upScore, DisplayColor(colorNumber[0]));
            BubbleOn = false;
            // The pool is chosen while the overlay still names the bomb, and it stores a pointer
            // to the cell, which outlives its bubble.
            std::vector<CellControl*>& group =
                overlay == S::kMorphBomb   ? gameManager->morphBombCellControlPool
                : overlay == S::kGlueBomb  ? gameManager->glueBombCellControlPool
                : overlay == S::kColorBomb ? gameManager->colorBombCellControlPool
                                           : gameManager->ufoCellControlPool;
            group.push_back(this);
            break;
        }
        default:
            break;
    }

    const int base = specialBubbleNumber[0];
    if (base == S::kHitTarget) {
        // A hit target is scored but keeps BubbleOn, so it stays and can be hit again.
        PopScoreUp(upScore, white);
    } else {
        engine::Color color = white;
        if (base == S::kDuet && secondBubblePop) {
            color = DisplayColor(colorNumber[1]);
        } else if (base == S::kDuet || base == S::kOrdinary) {
            color = DisplayColor(colorNumber[0]);
        }
        PopScoreUp(upScore, color);
        BubbleOn = false;
    }
    // Last, because it clears secondBubblePop, which the colour choice above has just read.
    CellSet();
}

// The effects play even for zero points, which UpdateMaskState relies on to burst a bubble without
// scoring it.
void CellControl::PopScoreUp(int upScore, const engine::Color& color) {
    const engine::Vec2 at = Position();
    if (PopEffect* effect = cellManager->FreePopEffect()) {
        effect->Show(at, color, cellManager->gameTime);
    }
    if (S::IsBombFamily(specialBubbleNumber[1])) {
        PlayEffectBS3(4, true);
    }
    if (upScore <= 0) {
        return;
    }
    if (ScoreLabel* label = gameManager->FreeScoreLabel()) {
        // Lightens the bubble's colour by averaging each channel with 1.6: 0 becomes 0.8, 0.5
        // becomes 1.05 and 1 becomes 1.3.
        const engine::Color text{(color.r + 1.6f) * 0.5f, (color.g + 1.6f) * 0.5f,
                                 (color.b + 1.6f) * 0.5f, (color.a + 1.6f) * 0.5f};
        label->Show(at, upScore, text, color, cellManager->gameTime);
    }
    // The points count whether or not a label was free to show them.
    gameManager->ScoreUp(upScore);
    gameManager->DisplayScoreUp(upScore);
}

void CellControl::Bounce(engine::Vec2 dir) {
    // Only the direction is passed on, so the length of the guide vector or the distance to a
    // neighbour does not change the bounce.
    cellManager->StartBounce(*this, dir.Normalized());
}

void CellControl::AroundBounce() {
    const engine::Vec2 here = Position();
    for (CellControl* n : aroundCellControl) {
        if (n != nullptr) {
            // Each neighbour is pushed straight away from this cell; the one on the right, for
            // instance, moves along (1, 0).
            n->Bounce(n->Position() - here);
        }
    }
}

// Adds to a list that can be carried from cell to cell, leaving out colours already there and -1.
// A duet of 2 and 5 meeting a list with 2 adds only 5.
void CellControl::MatchAbleCheck(std::vector<int>& colors) const {
    const int base = specialBubbleNumber[0];
    if (!S::HasOwnColor(base)) {
        return;
    }
    const auto listed = [&colors](int c) { return std::ranges::find(colors, c) != colors.end(); };
    if (colorNumber[0] != -1 && !listed(colorNumber[0]) && specialBubbleNumber[1] != S::kMask) {
        colors.push_back(colorNumber[0]);
    }
    // Searched after the first colour may have been added, so a duet with two equal halves is
    // listed once.
    if (colorNumber[1] != -1 && !listed(colorNumber[1])) {
        colors.push_back(colorNumber[1]);
    }
}

}  // namespace orbalune
