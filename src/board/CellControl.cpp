/*
 * Keeps one grid cell's content, pictures and collision layer in agreement, and handles falling,
 * freezing, masks and the black hole. Content is written first and CellSet is called after it,
 * because CellSet derives what is drawn from BubbleOn, the special numbers and the colours, and
 * may itself rewrite a colour or a mystery overlay. AroundCellSet has to have linked the
 * neighbours before the fills, Ice or the black-hole test can find anything. Effects, falling
 * copies and the fill stack are borrowed from the cell manager, and running out of effects or
 * copies costs only the visual.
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

namespace S = BoardSpecials;

namespace {

// Overlay specials a mystery bubble may turn into.
constexpr std::array<int, 11> kMysteryCandidates = {0, 1, 2, 3, 4, 14, 25, 26, 27, 28, 29};

}  // namespace

// Falls back to the place within the grid container while the cell has no node, so the result is
// then local rather than world.
engine::Vec2 CellControl::Position() const {
    return node != nullptr ? node->WorldPosition() : localPosition;
}

engine::Color CellControl::DisplayColor(int color) const {
    return resourceManager != nullptr ? resourceManager->ColorOf(color) : engine::Color::White();
}

// ---------------------------------------------------------------------------------------------
// Cell model

void CellControl::AroundCellSet(const CellList& grid, int gridWidth) {
    // The last row may be partly filled. With 23 cells and a width of 11, lastRow is 22 / 11 = 2,
    // yet row 2 holds a single cell, which is why the index is tested against count again below. A
    // width of zero gives -1, so no slot is linked.
    const int count = static_cast<int>(grid.size());
    const int lastRow = gridWidth > 0 ? (count - 1) / gridWidth : -1;
    const bool shifted = row % 2 == 1;
    // Column offsets of the lower and upper slots: an odd row sits half a cell to the right.
    const int leftOf = shifted ? 0 : -1;
    // The order must match enum Slot, and row + 1 is the row below. A cell at row 2, column 4 gets
    // columns 3 and 4 as its lower and upper neighbours; at row 3, column 4 it gets columns 4 and
    // 5.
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
        // Column and row can both be in range while the index lies past the end of a short last
        // row.
        if (index < count) {
            aroundCellControl[slot] = grid[static_cast<std::size_t>(index)].get();
        }
    }
}

// An empty cell is accepted with whatever numbers come along. For a bubble, color0 is checked only
// when the base has its own colour, while color1 must be 0 to 5 for a duet and may also be -1
// otherwise.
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
        // The whole content is replaced, not just the bad number, so no half-valid mix reaches
        // CellSet or the matching code.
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
    // Has to follow the overlay: 0 means a closed curtain or a mask not yet hit, and a value left
    // by the previous bubble would change how the new one behaves.
    specialCount = overlay == S::kCurtain || overlay == S::kMask ? 0 : -1;
    CellSet();
    return valid;
}

// Redraws from the content alone, so it can be called after any change. It also clears the per-pop
// flags at the end, so code that still needs secondBubblePop must read it before calling this.
void CellControl::CellSet() {
    const ResourceManager* res = resourceManager;
    static const std::string kNone;
    // Takes a ResourceManager member function and a number. It returns a reference, so the
    // fallback is a static string that outlives the call.
    const auto pic = [res](auto lookup, int n) -> const std::string& {
        return res != nullptr ? (res->*lookup)(n) : kNone;
    };

    // Reset up front because only the counter and black-hole branches set these again; otherwise a
    // cell that changed content would keep the old number or hole.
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
            // The colour is dropped from the model, not just from the picture. Colour -1 displays
            // as white, so later effects for this cell are untinted.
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
            // Matching depends on this for a hit target: AddPopList lets one join when its first
            // colour differs from the asking cell's, and -1 differs from all six bubble colours.
            colorNumber[0] = -1;
        }
        SetCellLayer(true);

        const int overlay = specialBubbleNumber[1];
        if (S::IsCounter(overlay)) {
            SetPicture(specialCellSpriteRenderer_1, kNone);
            // A counter overlay is stored four above the number it shows.
            SetCounterText(countBubbleLabel, overlay - 4);
            // The number stands where the colour-blind mark would; the two would blur.
            HideMark(cellSpriteRenderer_0);
        } else if (overlay == S::kMystery) {
            // Drawing is what settles a mystery: the overlay is replaced in the content, then the
            // cell is drawn again from the start. The inner call also does the flag resets, hence
            // the return.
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

// The layer indices are looked up by name once and shared by all cells. Moving the body between
// the two layers is how collision queries can tell occupied cells from empty ones.
void CellControl::SetCellLayer(bool on) {
    static const int kOn = engine::LayerMask::NameToLayer("CellOn");
    static const int kOff = engine::LayerMask::NameToLayer("CellOff");
    const int layer = on ? kOn : kOff;
    // Redraws are frequent and most leave occupancy alone, so the collision world is touched only
    // on a real change. cellLayer is recorded even while there is no body yet.
    if (cellLayer == layer) {
        return;
    }
    cellLayer = layer;
    if (cellManager != nullptr && cellManager->collisionWorld != nullptr && colliderId >= 0) {
        cellManager->collisionWorld->SetLayer(colliderId, layer);
    }
}

// Draws from the overlays the level lists as used, limited to the candidates. A list of 2, 9, 14
// leaves 2 and 14 to pick from. A number listed twice is collected twice and so has twice the
// weight, and entries beyond the array's 11 places are ignored.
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
        // With no game manager or no usable entry the result is overlay 0, so the array always has
        // one entry to index.
        collected[count++] = 0;
    }
    int pick = 0;
    // A single entry, or a missing random source, takes the first one without drawing a number.
    if (count > 1 && gameManager != nullptr && gameManager->random != nullptr) {
        pick = gameManager->random->Range(0, static_cast<int>(count));
    }
    specialBubbleNumber[1] = collected[static_cast<std::size_t>(pick)];
}

// ---------------------------------------------------------------------------------------------
// Floating check. Both fills walk the slots in order with an explicit stack, so a board full of
// one colour cannot overflow the call stack; the marks stop revisits.

void CellControl::ConnectedCheck() {
    // The stack is shared with CloudConnectedCheck, so the two fills must run one after the other,
    // never nested.
    std::vector<CellControl*>& stack = cellManager->fillStack;
    stack.clear();
    // The starting cell is marked without looking at BubbleOn. Marks are only set here, so they
    // have to be cleared before a new check or old ones would block the walk and keep loose
    // bubbles up.
    connected = true;
    stack.push_back(this);
    while (!stack.empty()) {
        CellControl* x = stack.back();
        stack.pop_back();
        for (CellControl* n : x->aroundCellControl) {
            if (n != nullptr && n->BubbleOn && !n->connected) {
                // Marked when pushed, not when popped, so a cell reachable from several sides
                // enters the stack once.
                n->connected = true;
                stack.push_back(n);
            }
        }
    }
}

// The same walk as ConnectedCheck with a separate mark, so a cell can be held by one kind of
// anchor and not by the other.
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
    // The cell does not move; a free copy takes over the look and falls in its place.
    DropBubbleControl* copy = cellManager->FreeDropBubble();
    if (copy == nullptr) {
        // All copies are in flight: the fall is skipped, the points of the fall are not.
        gameManager->ScoreUp(2 * DropBubbleControl::kDropScore);
        gameManager->DisplayScoreUp(2 * DropBubbleControl::kDropScore);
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
    // Read before CellSet, which hides the black hole as it redraws the emptied cell.
    copy->blackHoleShown = blackHole != nullptr && blackHole->activeSelf();
    copy->shotSpecialNumber = -1;
    copy->Show(Position());
    // Emptied only after everything is copied. CellSet clears the pictures of an empty cell but
    // leaves its special numbers as they were.
    BubbleOn = false;
    CellSet();
}

// ---------------------------------------------------------------------------------------------
// Specials met while landing and popping

bool CellControl::BlackHoleInsert() {
    blackHoleInsert = false;
    for (CellControl* n : aroundCellControl) {
        if (n != nullptr && n->BubbleOn && n->specialBubbleNumber[0] == S::kBlackHole) {
            // The loop does not stop at the first find, so with black holes at Left and UpperRight
            // the later slot, UpperRight, is the one recorded.
            cellManager->blackHoleTransform = n;
            blackHoleInsert = true;
        }
    }
    if (!blackHoleInsert) {
        return false;
    }
    // Undoes the BubbleOn that BubblePlace set for a plain shot before asking here.
    BubbleOn = false;
    CellSet();
    if (IBoardAudio* audio = cellManager->audioManager) {
        audio->BlackHoleSoundPlay();
    }
    if (DropBubbleControl* copy = cellManager->FreeDropBubble()) {
        copy->dropType = DropBubbleControl::kBlackHole;
        // Colours come from the shooter because BubblePlace writes the shot's colour into the cell
        // only after this test. If no copy is free the shot vanishes without a flight, and the
        // result is still true.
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

// Freezes at most two neighbours, the first suitable ones in slot order.
void CellControl::Ice() {
    int frozen = 0;
    for (CellControl* n : aroundCellControl) {
        if (frozen == 2) {
            return;
        }
        // Bubbles already collected into the group are passed over, so ice does not settle on one
        // that is about to pop.
        if (n == nullptr || !n->BubbleOn || n->colorPopAdded) {
            continue;
        }
        const int base = n->specialBubbleNumber[0];
        // Relies on the base numbers from ordinary to duet being consecutive. Any existing overlay
        // rules a neighbour out, since ice would overwrite it.
        if (base >= S::kOrdinary && base <= S::kDuet && n->specialBubbleNumber[1] == S::kNone) {
            n->specialBubbleNumber[1] = S::kIce;
            n->CellSet();
            ++frozen;
        }
    }
}

// Wears down the mask on the given cell, while this cell is the one that struck it. The count goes
// 0, 1, 2 and then to the worn-out value; the mask itself stays on until ChangeToNormal removes
// it.
void CellControl::UpdateMaskState(CellControl* cell, bool isLaser) {
    if (cell == nullptr) {
        return;
    }
    if (gameManager->showLog) {
        ORB_LOG(std::to_string(cell->specialCount));
    }
    gameManager->popCount += 1;
    gameManager->ComboCountUp();
    // The points depend on the wear before this hit, not on combo or group size: 10 at count 0, 20
    // at 1 and 30 at 2.
    cell->PopScoreUp(cell->specialCount * 10 + 10, engine::Color{0.5f, 0.5f, 0.5f, 1.0f});
    if (cell->specialCount == 0 || cell->specialCount == 1) {
        const int old = cell->specialCount;
        cell->specialCount = old + 1;
        if (resourceManager != nullptr) {
            // Counts 0 and 1 lead to state pictures 3 and 4. The picture is set directly, without
            // a full CellSet.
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
        // A striking bubble is used up: zero points still plays the pop effect. There is no redraw
        // here; for a plain shot BubblePlace calls CellSet after PlaceActive.
        PopScoreUp(0, DisplayColor(colorNumber[0]));
        BubbleOn = false;
    }
}

void CellControl::PlayEffectBS3(int index, bool changeColor) {
    EffectManager* effect = cellManager->FreeThemedEffect();
    if (effect == nullptr) {
        return;
    }
    // Placed before Show, so the effect does not start at the spot of its previous use.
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
