#pragma once

#include <span>

#include "common/CodeManager.h"
#include "engine/Vec2.h"

namespace orbalune {

class CellControl;
class CellManager;

// What each popped bomb and the target's attack do at the end of a turn: the selection made on
// the source cell and the strike sent to every pick. The turn cycle calls these in its order and
// empties the bomb lists.
class BombControl {
public:
    ORB_LOG_CLASS(BombControl);

    // Targets of one glue or colour bomb.
    static constexpr int kBombTargets = 6;

    // Recolours the bomb's plain neighbours.
    static void MorphBombFire(CellControl& bomb);
    // Glues up to six plain bubbles of the visible field.
    static void GlueBombFire(CellControl& bomb);
    // Paints up to six plain bubbles not of the bomb's first colour with its colours.
    static void ColorBombFire(CellControl& bomb);
    // Puts a bubble of random colours (a duet when the UFO was one) into one empty cell next to
    // a bubble; nothing when there is none.
    static void UfoFire(CellControl& ufo);
    // The target's picks: up to count plain bubbles of the visible field, selected on the last
    // cell of the active grid. Valid until the next selection.
    static std::span<CellControl* const> PickAttackBubbles(CellManager& board, int count);
    // The target's strike on one pick: it turns into a mystery bubble on arrival.
    static void StrikeMystery(CellControl& cell, engine::Vec2 hitTargetPosition);
};

}  // namespace orbalune
