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

namespace S = BoardSpecials;

namespace {

bool IsClosedCurtain(const CellControl& c) {
    return c.specialBubbleNumber[1] == S::kCurtain && c.specialCount != 1;
}

bool IsMasked(const CellControl& c) {
    return c.specialBubbleNumber[1] == S::kMask;
}

// Overlay specials a mystery bubble may turn into.
constexpr std::array<int, 11> kMysteryCandidates = {0, 1, 2, 3, 4, 14, 25, 26, 27, 28, 29};

}  // namespace

engine::Vec2 CellControl::Position() const {
    return node != nullptr ? node->WorldPosition() : localPosition;
}

engine::Color CellControl::DisplayColor(int color) const {
    return resourceManager != nullptr ? resourceManager->ColorOf(color) : engine::Color::White();
}

// ---------------------------------------------------------------------------------------------
// Cell model

void CellControl::AroundCellSet(const CellList& grid, int gridWidth) {
    const int count = static_cast<int>(grid.size());
    const int lastRow = gridWidth > 0 ? (count - 1) / gridWidth : -1;
    const bool shifted = row % 2 == 1;
    // Column offsets of the lower and upper slots: an odd row sits half a cell to the right.
    const int leftOf = shifted ? 0 : -1;
    const std::array<std::array<int, 2>, 6> offsets = {{
        {0, -1},
        {0, 1},
        {1, leftOf},
        {1, leftOf + 1},
        {-1, leftOf},
        {-1, leftOf + 1},
    }};
    for (std::size_t slot = 0; slot < offsets.size(); ++slot) {
        const int r = row + offsets[slot][0];
        const int c = column + offsets[slot][1];
        if (r < 0 || r > lastRow || c < 0 || c >= gridWidth) {
            continue;  // outside the grid: the slot keeps what it had, which is nothing
        }
        const int index = r * gridWidth + c;
        if (index < count) {
            aroundCellControl[slot] = grid[static_cast<std::size_t>(index)].get();
        }
    }
}

bool CellControl::SetContent(bool bubbleOn, int base, int overlay, int color0, int color1) {
    const bool colored = S::HasOwnColor(base);
    const bool knownColor0 = !colored || (color0 >= 0 && color0 < 6);
    const bool knownColor1 =
        base == S::kDuet ? (color1 >= 0 && color1 < 6) : (color1 >= -1 && color1 < 6);
    const bool valid = !bubbleOn || (S::IsKnownBase(base) && S::IsKnownOverlay(overlay) &&
                                     knownColor0 && knownColor1);
    if (!valid) {
        ORB_WARN("cell " + std::to_string(cellNumber) + ": unknown special or colour (" +
                 std::to_string(base) + ", " + std::to_string(overlay) + ", " +
                 std::to_string(color0) + ", " + std::to_string(color1) + "), drawn empty");
        bubbleOn = false;
        base = S::kOrdinary;
        overlay = S::kNone;
        color0 = 0;
        color1 = -1;
    }
    BubbleOn = bubbleOn;
    specialBubbleNumber[0] = base;
    specialBubbleNumber[1] = overlay;
    colorNumber[0] = color0;
    colorNumber[1] = color1;
    specialCount = overlay == S::kCurtain || overlay == S::kMask ? 0 : -1;
    CellSet();
    return valid;
}

void CellControl::CellSet() {
    const ResourceManager* res = resourceManager;
    static const std::string kNone;
    const auto pic = [res](auto lookup, int n) -> const std::string& {
        return res != nullptr ? (res->*lookup)(n) : kNone;
    };

    SetCounterText(countBubbleLabel, 0);
    SetShown(blackHole, false);

    if (!BubbleOn) {
        SetPicture(cellSpriteRenderer_0, kNone);
        SetPicture(cellSpriteRenderer_1, kNone);
        SetPicture(specialCellSpriteRenderer_0, kNone);
        SetPicture(specialCellSpriteRenderer_1, kNone);
        SetCellLayer(false);
    } else {
        const int base = specialBubbleNumber[0];
        if (base == S::kBlackHole) {
            SetPicture(specialCellSpriteRenderer_0, kNone);
            SetPicture(cellSpriteRenderer_0, kNone);
            SetPicture(cellSpriteRenderer_1, kNone);
            colorNumber[0] = -1;
            SetShown(blackHole, true);
        } else if (base == S::kDuet) {
            SetPicture(cellSpriteRenderer_0, pic(&ResourceManager::Ball, colorNumber[0]));
            SetPicture(cellSpriteRenderer_1, pic(&ResourceManager::DuetHalf, colorNumber[1]));
            SetPicture(specialCellSpriteRenderer_0, kNone);
        } else if (base == S::kOrdinary) {
            SetPicture(cellSpriteRenderer_0, pic(&ResourceManager::Ball, colorNumber[0]));
            SetPicture(cellSpriteRenderer_1, kNone);
            SetPicture(specialCellSpriteRenderer_0, kNone);
        } else {
            // The hit target is drawn by the boss or treasure picture, not in its cell.
            SetPicture(specialCellSpriteRenderer_0,
                       base == S::kHitTarget ? kNone : pic(&ResourceManager::Base, base));
            SetPicture(cellSpriteRenderer_0, kNone);
            SetPicture(cellSpriteRenderer_1, kNone);
            colorNumber[0] = -1;
        }
        SetCellLayer(true);

        const int overlay = specialBubbleNumber[1];
        if (S::IsCounter(overlay)) {
            SetPicture(specialCellSpriteRenderer_1, kNone);
            SetCounterText(countBubbleLabel, overlay - 4);
        } else if (overlay == S::kMystery) {
            ResolveMystery();
            CellSet();
            return;
        } else if (overlay == S::kNone) {
            SetPicture(specialCellSpriteRenderer_1, kNone);
        } else {
            SetPicture(specialCellSpriteRenderer_1, pic(&ResourceManager::Overlay, overlay));
        }
    }
    secondBubblePop = false;
    selected = false;
}

void CellControl::SetCellLayer(bool on) {
    static const int kOn = engine::LayerMask::NameToLayer("CellOn");
    static const int kOff = engine::LayerMask::NameToLayer("CellOff");
    const int layer = on ? kOn : kOff;
    if (cellLayer == layer) {
        return;
    }
    cellLayer = layer;
    if (cellManager != nullptr && cellManager->collisionWorld != nullptr && colliderId >= 0) {
        cellManager->collisionWorld->SetLayer(colliderId, layer);
    }
}

void CellControl::ResolveMystery() {
    std::array<int, kMysteryCandidates.size()> collected{};
    std::size_t count = 0;
    if (gameManager != nullptr) {
        for (int used : gameManager->levelSummaryUsedSpecial_1) {
            for (int candidate : kMysteryCandidates) {
                if (used == candidate && count < collected.size()) {
                    collected[count++] = used;
                    break;
                }
            }
        }
    }
    if (count == 0) {
        collected[count++] = 0;
    }
    int pick = 0;
    if (count > 1 && gameManager != nullptr && gameManager->random != nullptr) {
        pick = gameManager->random->Range(0, static_cast<int>(count));
    }
    specialBubbleNumber[1] = collected[static_cast<std::size_t>(pick)];
}

// ---------------------------------------------------------------------------------------------
// Landing

void CellControl::BubblePlace() {
    const int shot = bubbleShooter != nullptr ? bubbleShooter->ShotSpecialNumber() : -1;
    if (shot == -1) {
        BubbleOn = true;
    }
    Bounce(bubbleShooter != nullptr ? bubbleShooter->LastGuideVector() : engine::Vec2{});
    AroundBounce();
    cellManager->lastLandCellControl = this;

    if (BlackHoleInsert()) {
        gameManager->NextTurn(false);
        return;
    }
    PlaceActive();
    if (shot != -1) {
        bubbleShooter->SpecialBubblePop(*this, shot);
        return;
    }
    colorNumber[0] = bubbleShooter != nullptr ? bubbleShooter->ShotColorNumber() : colorNumber[0];
    specialBubbleNumber[0] = -1;
    specialBubbleNumber[1] = -1;
    CellSet();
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
            cellManager->cellPopCount += 1;
            if (IBoardAudio* audio = cellManager->audioManager) {
                audio->CloudSoundPlay();
            }
            n->Pop();
        } else if (IsMasked(*n) && (shot == -1 || shot == 1)) {
            UpdateMaskState(n, false);
        }
    }
}

void CellControl::GlueColorPop() {
    cellManager->glueColorPopCheck = true;
    CollectGroup();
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
    cellManager->ResetCollection();
    cellManager->colorPopCellPool.Add(0, this);
    colorPopAdded = true;
    AddColorPopListStart();
}

void CellControl::AddColorPopListStart() {
    ColorPopRings& rings = cellManager->colorPopCellPool;
    for (int k = 0; k < rings.RingCount(); ++k) {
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
    const int a = secondBubblePop ? colorNumber[1] : colorNumber[0];
    bool joins = false;
    switch (n->specialBubbleNumber[0]) {
        case S::kHitTarget:
            joins = n->colorNumber[0] != colorNumber[0];
            break;
        case S::kDuet:
            if (IsMasked(*n) || IsClosedCurtain(*n)) {
                break;
            }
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
        n->colorPopAdded = true;
        cellManager->colorPopCellPool.Add(num, n);
    }
}

void CellControl::RainbowPopOutLineCheck() {
    cellManager->ResetCollection();
    colorPopAdded = true;
    for (int color = 0; color < 6; ++color) {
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
    const float comboFactor = std::pow(static_cast<float>(c - 1), 1.2f) * 0.1f + 1.0f;
    const int groupTerm = ((n - 1) * (n - 2)) / 2 * 10 + 20;
    const float score = comboFactor * static_cast<float>(groupTerm) / static_cast<float>(n);
    return static_cast<int>(score);
}

void CellControl::Pop() {
    if (!BubbleOn) {
        return;
    }
    gameManager->popCount += 1;
    gameManager->ComboCountUp();
    const int upScore = PopScore(gameManager->comboCount, cellManager->cellPopCount);
    gameManager->CountBubbleDailyMission(EDailyMission::BUBBLE_POP, colorNumber[0], colorNumber[1]);

    const engine::Color white = engine::Color::White();
    int& overlay = specialBubbleNumber[1];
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
            LightningBlast();
            break;
        case S::kCurtain:
        case S::kMorph:
            PopScoreUp(upScore, DisplayColor(colorNumber[0]));
            BubbleOn = false;
            break;
        case S::kMorphBomb:
        case S::kGlueBomb:
        case S::kColorBomb:
        case S::kUfo: {
            PopScoreUp(upScore, DisplayColor(colorNumber[0]));
            BubbleOn = false;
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
    CellSet();
}

// Only the first step of the blast lives here so far: the area pop of the row comes with the
// special bubbles' work.
void CellControl::LightningBlast() {
    specialBubbleNumber[1] = S::kNone;
    if (gameManager != nullptr) {
        gameManager->VibrationMedium();
    }
}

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
        const engine::Color text{(color.r + 1.6f) * 0.5f, (color.g + 1.6f) * 0.5f,
                                 (color.b + 1.6f) * 0.5f, (color.a + 1.6f) * 0.5f};
        label->Show(at, upScore, text, color, cellManager->gameTime);
    }
    // The points count whether or not a label was free to show them.
    gameManager->ScoreUp(upScore);
    gameManager->DisplayScoreUp(upScore);
}

void CellControl::Bounce(engine::Vec2 dir) {
    cellManager->StartBounce(*this, dir.Normalized());
}

void CellControl::AroundBounce() {
    const engine::Vec2 here = Position();
    for (CellControl* n : aroundCellControl) {
        if (n != nullptr) {
            n->Bounce(n->Position() - here);
        }
    }
}

void CellControl::MatchAbleCheck(std::vector<int>& colors) const {
    const int base = specialBubbleNumber[0];
    if (!S::HasOwnColor(base)) {
        return;
    }
    const auto listed = [&colors](int c) { return std::ranges::find(colors, c) != colors.end(); };
    if (colorNumber[0] != -1 && !listed(colorNumber[0]) && specialBubbleNumber[1] != S::kMask) {
        colors.push_back(colorNumber[0]);
    }
    if (colorNumber[1] != -1 && !listed(colorNumber[1])) {
        colors.push_back(colorNumber[1]);
    }
}

// ---------------------------------------------------------------------------------------------
// Floating check. Both fills walk the slots in order with an explicit stack, so a board full of
// one colour cannot overflow the call stack; the marks stop revisits.

void CellControl::ConnectedCheck() {
    std::vector<CellControl*>& stack = cellManager->fillStack;
    stack.clear();
    connected = true;
    stack.push_back(this);
    while (!stack.empty()) {
        CellControl* x = stack.back();
        stack.pop_back();
        for (CellControl* n : x->aroundCellControl) {
            if (n != nullptr && n->BubbleOn && !n->connected) {
                n->connected = true;
                stack.push_back(n);
            }
        }
    }
}

void CellControl::CloudConnectedCheck() {
    std::vector<CellControl*>& stack = cellManager->fillStack;
    stack.clear();
    cloudConnected = true;
    stack.push_back(this);
    while (!stack.empty()) {
        CellControl* x = stack.back();
        stack.pop_back();
        for (CellControl* n : x->aroundCellControl) {
            if (n != nullptr && n->BubbleOn && !n->cloudConnected) {
                n->cloudConnected = true;
                stack.push_back(n);
            }
        }
    }
}

void CellControl::Drop() {
    if (!BubbleOn) {
        return;
    }
    DropBubbleControl* copy = cellManager->FreeDropBubble();
    if (copy == nullptr) {
        // All copies are in flight: the fall is skipped, the points of the fall are not.
        gameManager->ScoreUp(DropBubbleControl::kDropScore);
        gameManager->ScoreUp(DropBubbleControl::kDropScore);
        gameManager->DisplayScoreUp(DropBubbleControl::kDropScore);
        BubbleOn = false;
        CellSet();
        return;
    }
    copy->dropType = DropBubbleControl::kFloating;
    copy->colorNum_0 = colorNumber[0];
    copy->colorNum_1 = specialBubbleNumber[0] == S::kDuet ? colorNumber[1] : -1;
    copy->specialBubbleNumber[0] = specialBubbleNumber[0];
    copy->specialBubbleNumber[1] = specialBubbleNumber[1];
    copy->specialCount = specialCount;
    copy->blackHoleShown = blackHole != nullptr && blackHole->activeSelf();
    copy->shotSpecialNumber = -1;
    copy->Show(Position());
    BubbleOn = false;
    CellSet();
}

// ---------------------------------------------------------------------------------------------
// Specials met while landing and popping

bool CellControl::BlackHoleInsert() {
    blackHoleInsert = false;
    for (CellControl* n : aroundCellControl) {
        if (n != nullptr && n->BubbleOn && n->specialBubbleNumber[0] == S::kBlackHole) {
            cellManager->blackHoleTransform = n;
            blackHoleInsert = true;
        }
    }
    if (!blackHoleInsert) {
        return false;
    }
    BubbleOn = false;
    CellSet();
    if (IBoardAudio* audio = cellManager->audioManager) {
        audio->BlackHoleSoundPlay();
    }
    if (DropBubbleControl* copy = cellManager->FreeDropBubble()) {
        copy->dropType = DropBubbleControl::kBlackHole;
        copy->colorNum_0 = bubbleShooter != nullptr ? bubbleShooter->ShotColorNumber() : -1;
        copy->colorNum_1 = -1;
        copy->specialBubbleNumber[0] = -1;
        copy->specialBubbleNumber[1] = -1;
        copy->specialCount = -1;
        copy->blackHoleShown = false;
        copy->shotSpecialNumber =
            bubbleShooter != nullptr ? bubbleShooter->ShotSpecialNumber() : -1;
        copy->Show(Position());
    }
    return true;
}

void CellControl::Ice() {
    int frozen = 0;
    for (CellControl* n : aroundCellControl) {
        if (frozen == 2) {
            return;
        }
        if (n == nullptr || !n->BubbleOn || n->colorPopAdded) {
            continue;
        }
        const int base = n->specialBubbleNumber[0];
        if (base >= S::kOrdinary && base <= S::kDuet && n->specialBubbleNumber[1] == S::kNone) {
            n->specialBubbleNumber[1] = S::kIce;
            n->CellSet();
            ++frozen;
        }
    }
}

void CellControl::UpdateMaskState(CellControl* cell, bool isLaser) {
    if (cell == nullptr) {
        return;
    }
    if (gameManager->showLog) {
        ORB_LOG(std::to_string(cell->specialCount));
    }
    gameManager->popCount += 1;
    gameManager->ComboCountUp();
    cell->PopScoreUp(cell->specialCount * 10 + 10, engine::Color{0.5f, 0.5f, 0.5f, 1.0f});
    if (cell->specialCount == 0 || cell->specialCount == 1) {
        const int old = cell->specialCount;
        cell->specialCount = old + 1;
        if (resourceManager != nullptr) {
            SetPicture(cell->specialCellSpriteRenderer_1, resourceManager->State(old + 3));
        }
    } else if (cell->specialCount == 2) {
        cell->specialCount = S::kMaskWornOut;
    }
    cell->PlayEffectBS3(1, false);
    if (IBoardAudio* audio = cellManager->audioManager) {
        audio->BS3_SoundPlay(1);
    }
    if (!isLaser) {
        PopScoreUp(0, DisplayColor(colorNumber[0]));
        BubbleOn = false;
    }
}

void CellControl::PlayEffectBS3(int index, bool changeColor) {
    EffectManager* effect = cellManager->FreeThemedEffect();
    if (effect == nullptr) {
        return;
    }
    if (effect->node != nullptr) {
        effect->node->SetWorldPosition(Position());
    }
    if (changeColor) {
        effect->SetEffectBS3(index, DisplayColor(colorNumber[0]));
    } else {
        effect->SetEffectBS3(index);
    }
    effect->Show(cellManager->gameTime);
}

}  // namespace orbalune
