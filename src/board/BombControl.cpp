/*
 * Carries out the strikes of bombs, the UFO and the target. Each bomb's cell selects the targets
 * itself, and the effect is then sent to every pick together with the position it starts from. A
 * selection stays valid only until the next one, so it is used at once.
 */
#include "board/BombControl.h"

#include <array>
#include <cstddef>

#include "board/CellControl.h"
#include "board/CellManager.h"
#include "engine/Random.h"
#include "game/GameManager.h"
#include "game/GlobalDefine.h"

namespace orbalune {

void BombControl::MorphBombFire(CellControl& bomb) {
    bomb.ChangeAroundColorsRandom();
}

void BombControl::GlueBombFire(CellControl& bomb) {
    const engine::Vec2 from = bomb.Position();
    for (CellControl* target : bomb.SelectRandomNormalBubbles(kBombTargets, -1)) {
        target->GlueBomb_Pop(from);
    }
}

void BombControl::ColorBombFire(CellControl& bomb) {
    const engine::Vec2 from = bomb.Position();
    const int color1 = bomb.colorNumber[0];
    const int color2 = bomb.colorNumber[1];
    // Passing color1 leaves out bubbles that already have it; the glue bomb passes -1 to leave out
    // no colour.
    for (CellControl* target : bomb.SelectRandomNormalBubbles(kBombTargets, color1)) {
        target->ColorBomb_Pop(color1, color2, from);
    }
}

void BombControl::UfoFire(CellControl& ufo) {
    engine::Random* random = ufo.gameManager != nullptr ? ufo.gameManager->random : nullptr;
    const engine::Vec2 from = ufo.Position();
    for (CellControl* target : ufo.SelectRandomBlanks(1)) {
        const int color1 = random != nullptr ? random->Range(0, GlobalDefine::colorCount) : 0;
        int color2 = -1;
        // A second colour of 0 or more marks a duet, so the new bubble needs two colours;
        // otherwise color2 stays -1.
        if (ufo.colorNumber[1] >= 0) {
            std::array<int, GlobalDefine::colorCount - 1> others{};
            std::size_t n = 0;
            // Lists every colour but the first, so the two always differ: with color1 = 2 the list
            // runs 0, 1, 3 and on. Without a random source the colours are 0 and 1.
            for (int c = 0; c < GlobalDefine::colorCount; ++c) {
                if (c != color1) {
                    others[n++] = c;
                }
            }
            const int pick =
                random != nullptr ? random->Range(0, static_cast<int>(others.size())) : 0;
            color2 = others[static_cast<std::size_t>(pick)];
        }
        target->UFO_POP(color1, color2, from);
    }
}

std::span<CellControl* const> BombControl::PickAttackBubbles(CellManager& board, int count) {
    CellControl* last = board.Cell(board.CellCount() - 1);
    if (last == nullptr) {
        return {};
    }
    return last->SelectRandomNormalBubbles(count, -1);
}

void BombControl::StrikeMystery(CellControl& cell, engine::Vec2 hitTargetPosition) {
    cell.Mystery_POP(hitTargetPosition);
}

}  // namespace orbalune
