/*
 * Picks the cells that strikes will hit and carries each strike from launch to its change on the
 * target cell. The selections gather candidates in one work list of the cell manager, move their
 * picks to a second one and mark them selected, which keeps them out of later selections until
 * StrikeArrive clears the mark. Launches go through StartStrike, which sends a free effect flying
 * or, failing that, lets the strike arrive in the same call. Because the work lists are shared, a
 * returned span holds just until the next selection.
 */
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "board/BoardSpecials.h"
#include "board/BubblePictures.h"
#include "board/CellControl.h"
#include "board/CellManager.h"
#include "board/EffectManager.h"
#include "board/IBoardAudio.h"
#include "board/ResourceManager.h"
#include "board/StrikeFlights.h"
#include "engine/Random.h"
#include "engine/scene/Node.h"
#include "game/GameManager.h"
#include "game/GlobalDefine.h"

namespace orbalune {

// Selections of the bombs, the UFO and the target's attack, the flying strikes and what they
// change on arrival, the morph bomb and glue. Recolouring is the morph's (SpecialMorph.cpp).

namespace S = BoardSpecials;

namespace {

// Variants of the flying effect.
constexpr int kGlueVariant = 0;
// Drawn in a colour passed along with it: the first colour of a colour bomb, or white for a
// mystery strike.
constexpr int kTintedVariant = 1;
// Takes picture names instead of a colour: the ball and, for a two-coloured bubble, the duet half.
constexpr int kBubbleVariant = 2;
// The themed effect a changed cell shows.
constexpr int kChangeEffect = 3;

// An ordinary base with no overlay. Bubbles that already carry something special fail this test,
// so random strikes and the morph bomb leave them as they are.
bool IsPlain(const CellControl& c) {
    return c.BubbleOn && c.specialBubbleNumber[0] == S::kOrdinary &&
           c.specialBubbleNumber[1] == S::kNone;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Selections

std::span<CellControl* const> CellControl::SelectRandomNormalBubbles(int count,
                                                                     int exceptColor) const {
    if (gameManager != nullptr && gameManager->showLog) {
        ORB_LOG(std::to_string(count));
    }
    std::vector<CellControl*>& candidates = cellManager->strikeTargetCells;
    candidates.clear();
    // Both ends are clamped to the grid, so an index outside it shortens the scan instead of
    // reading past the pool.
    const int last = std::min(cellManager->bottomCellIndex, cellManager->CellCount() - 1);
    for (int i = std::max(0, cellManager->topCellIndex); i <= last; ++i) {
        CellControl* c = cellManager->Cell(i);
        // Just the first colour is compared with exceptColor; the selected test keeps out cells
        // that another strike is already heading for.
        if (!c->selected && IsPlain(*c) && c->colorNumber[0] != exceptColor) {
            candidates.push_back(c);
        }
    }
    return PickFrom(candidates, count);
}

std::span<CellControl* const> CellControl::SelectRandomBlanks(int count) const {
    if (gameManager != nullptr && gameManager->showLog) {
        ORB_LOG(std::to_string(count));
    }
    std::vector<CellControl*>& candidates = cellManager->strikeTargetCells;
    candidates.clear();
    // The row below the lowest bubble's row too, but never past the grid.
    const int last = std::min(cellManager->bottomCellIndex + cellManager->GridWidth(),
                              cellManager->CellCount() - 1);
    // With a bottom index of 109, a width of 11 and 200 cells, the scan ends at 120; with 115
    // cells it ends at 114.
    for (int i = std::max(0, cellManager->topCellIndex); i <= last; ++i) {
        CellControl* c = cellManager->Cell(i);
        if (c->selected || c->BubbleOn) {
            continue;
        }
        // A blank qualifies when at least one neighbour holds a bubble, so a bubble placed there
        // has something to hang on. Neighbour entries can be null and are skipped.
        const bool touches = std::ranges::any_of(
            c->aroundCellControl, [](const CellControl* n) { return n != nullptr && n->BubbleOn; });
        if (touches) {
            candidates.push_back(c);
        }
    }
    return PickFrom(candidates, count);
}

// Returns at most count cells. Asked for 5 with 3 candidates, it takes all 3 without drawing
// random numbers, so callers must use the size of the span and not the count they passed. No
// candidates gives an empty span.
std::span<CellControl* const> CellControl::PickFrom(std::vector<CellControl*>& candidates,
                                                    int count) const {
    if (count < static_cast<int>(candidates.size())) {
        return GetRandomCells(candidates, count);
    }
    for (CellControl* c : candidates) {
        c->selected = true;
    }
    std::vector<CellControl*>& picks = cellManager->strikeSelectedCells;
    picks.assign(candidates.begin(), candidates.end());
    return picks;
}

// Draws without repetition by erasing each pick from target, so the caller's candidate list is
// used up along the way. From A, B, C with index 1 drawn, B is picked and the next draw is between
// A and C.
std::span<CellControl* const> CellControl::GetRandomCells(std::vector<CellControl*>& target,
                                                          int count) const {
    std::vector<CellControl*>& picks = cellManager->strikeSelectedCells;
    picks.clear();
    engine::Random* random = gameManager != nullptr ? gameManager->random : nullptr;
    for (int left = count; left > 0 && !target.empty(); --left) {
        // The result is used as an index unchecked, so Range has to exclude its upper bound.
        // Without a random source the front cell is taken each time, which gives picks in grid
        // order.
        const int index = random != nullptr ? random->Range(0, static_cast<int>(target.size())) : 0;
        CellControl* c = target[static_cast<std::size_t>(index)];
        c->selected = true;
        picks.push_back(c);
        target.erase(target.begin() + index);
    }
    return picks;
}

// ---------------------------------------------------------------------------------------------
// Morph bomb and glue

void CellControl::ChangeAroundColorsRandom() {
    if (gameManager != nullptr && gameManager->showLog) {
        ORB_LOG("");
    }
    for (CellControl* n : aroundCellControl) {
        if (n != nullptr && IsPlain(*n)) {
            n->ChangeColor(true, false, 0, -1);
            n->PlayEffectBS3(kChangeEffect, false);
        }
    }
}

// Turns this bubble into a glued one by resetting the base to ordinary and setting the overlay.
// The colour numbers are not touched, so the bubble keeps its colour. Without a resource manager
// the state still changes, but the overlay picture stays as it was.
void CellControl::ChangeToGlue() {
    if (gameManager != nullptr && gameManager->showLog) {
        ORB_LOG("");
    }
    specialBubbleNumber[0] = S::kOrdinary;
    specialBubbleNumber[1] = S::kGlue;
    static const std::string kNone;
    SetPicture(specialCellSpriteRenderer_0, kNone);
    if (resourceManager != nullptr) {
        SetPicture(specialCellSpriteRenderer_1, resourceManager->Overlay(S::kGlue));
    }
    PlayEffectBS3(kChangeEffect, false);
    if (IBoardAudio* audio = cellManager->audioManager) {
        audio->BS3_SoundPlay(4);
    }
}

// ---------------------------------------------------------------------------------------------
// Strikes

void CellControl::GlueBomb_Pop(engine::Vec2 fromPosition) {
    StartStrike(StrikeKind::Glue, -1, -1, fromPosition);
}

void CellControl::ColorBomb_Pop(int color1, int color2, engine::Vec2 fromPosition) {
    StartStrike(StrikeKind::ColorBomb, color1, color2, fromPosition);
}

void CellControl::UFO_POP(int color1, int color2, engine::Vec2 fromPosition) {
    // The bubble is there at once, so the floating check and targeting count it while its
    // picture is still on the way.
    static const std::string kNone;
    // All state is written before StartStrike, because the strike can arrive inside that call:
    // StrikeArrive ignores a cell whose BubbleOn is false, and clearing the pictures afterwards
    // would wipe the ones it had just set.
    colorNumber[0] = color1;
    SetPicture(cellSpriteRenderer_0, kNone);
    SetPicture(cellSpriteRenderer_1, kNone);
    SetPicture(specialCellSpriteRenderer_0, kNone);
    SetPicture(specialCellSpriteRenderer_1, kNone);
    specialBubbleNumber[1] = S::kNone;
    specialCount = -1;
    SetCellLayer(true);
    BubbleOn = true;
    // A negative second colour means a single-coloured bubble. Colours 2 and -1 give an ordinary
    // bubble, while 2 and 4 give a duet holding both.
    if (color2 < 0) {
        colorNumber[1] = -1;
        specialBubbleNumber[0] = S::kOrdinary;
    } else {
        colorNumber[1] = color2;
        specialBubbleNumber[0] = S::kDuet;
    }
    StartStrike(StrikeKind::Ufo, color1, color2, fromPosition);
}

void CellControl::Mystery_POP(engine::Vec2 fromPosition) {
    StartStrike(StrikeKind::Mystery, -1, -1, fromPosition);
}

// Launches a strike from fromPosition to this cell. The colours matter to the colour bomb and the
// UFO; the other kinds pass -1.
void CellControl::StartStrike(StrikeKind kind, int color1, int color2, engine::Vec2 fromPosition) {
    const engine::Vec2 to = Position();
    if (kind == StrikeKind::Ufo && cellManager->audioManager != nullptr) {
        cellManager->audioManager->BS3_SoundPlay(6);
    }
    // Drops the node of an earlier strike first, so expandObject stays null when no effect is
    // free.
    expandObject = nullptr;
    EffectManager* effect = cellManager->FreeFlyingEffect();
    if (effect != nullptr) {
        expandObject = effect->node;
        effect->node->SetWorldPosition(fromPosition);
        switch (kind) {
            case StrikeKind::Glue:
                effect->SetExpandEffectBS3(kGlueVariant);
                break;
            case StrikeKind::ColorBomb:
                effect->SetExpandEffectBS3(kTintedVariant, DisplayColor(color1));
                break;
            case StrikeKind::Ufo: {
                static const std::string kNone;
                const std::string& ball =
                    resourceManager != nullptr ? resourceManager->Ball(color1) : kNone;
                const std::string& half = resourceManager != nullptr && color2 >= 0
                                              ? resourceManager->DuetHalf(color2)
                                              : kNone;
                effect->SetExpandEffectBS3(kBubbleVariant, ball.c_str(), half.c_str());
                break;
            }
            case StrikeKind::Mystery:
                effect->SetExpandEffectBS3(kTintedVariant, engine::Color::White());
                break;
        }
        effect->Show(cellManager->gameTime);
        // Once the flight is accepted, the change to the cell waits for its arrival, so this must
        // return without calling StrikeArrive.
        if (cellManager->strikeFlights.Start(*this, *effect, kind, color1, color2, to,
                                             cellManager->gameTime)) {
            return;
        }
        // The effect was already shown, so it is landed again before the strike is carried out on
        // the spot.
        StrikeFlights::Land(*effect);
        expandObject = nullptr;
    }
    // Reached when no effect was free or the flight was refused. The board change still happens;
    // just the flight is skipped.
    StrikeArrive(kind, color1, color2);
}

void CellControl::StrikeArrive(StrikeKind kind, int color1, int color2) {
    // Cleared before the empty check, otherwise a cell whose bubble vanished during the flight
    // would stay marked and be passed over by later selections.
    selected = false;
    // The bubble may have popped or fallen while the strike flew: an empty cell stays empty.
    if (!BubbleOn) {
        return;
    }
    switch (kind) {
        case StrikeKind::Glue:
            ChangeToGlue();
            // Returns instead of breaking, since ChangeToGlue has already played the change effect
            // and it would play twice.
            return;
        case StrikeKind::ColorBomb:
            // Second colour 3 asks for a two-coloured change with 3; a negative one asks for a
            // single colour and is passed on as -1.
            ChangeColor(false, color2 >= 0, color1, color2 >= 0 ? color2 : -1);
            break;
        case StrikeKind::Ufo:
            // UFO_POP has already set the colours and kinds, so just the pictures held back during
            // the flight are filled in here.
            if (resourceManager != nullptr) {
                SetPicture(cellSpriteRenderer_0, resourceManager->Ball(color1));
                static const std::string kNone;
                SetPicture(cellSpriteRenderer_1,
                           color2 >= 0 ? resourceManager->DuetHalf(color2) : kNone);
            }
            break;
        case StrikeKind::Mystery:
            specialBubbleNumber[0] = S::kOrdinary;
            specialBubbleNumber[1] = S::kMystery;
            // CellSet takes no arguments and works from the cell's own state, so both numbers have
            // to be set before it.
            CellSet();
            break;
    }
    PlayEffectBS3(kChangeEffect, false);
}

}  // namespace orbalune
