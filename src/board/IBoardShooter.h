#pragma once

#include <vector>

#include "engine/Vec2.h"

namespace orbalune {

class CellControl;

// What the board reads from and asks of the launcher. BubbleShooter implements it; the board
// never includes the shooter's headers, so the two can be built and tested apart.
class IBoardShooter {
public:
    virtual ~IBoardShooter() = default;

    // specialBubbleNumber of the shot: -1 a normal bubble, 0 bomb, 1 rainbow, 2 lightning, 3 laser.
    [[nodiscard]] virtual int ShotSpecialNumber() const = 0;
    virtual void SetShotSpecialNumber(int number) = 0;
    // bubbleColorNum[0]: the colour of the bubble just shot.
    [[nodiscard]] virtual int ShotColorNumber() const = 0;
    // Direction of the guide segment that found the target.
    [[nodiscard]] virtual engine::Vec2 LastGuideVector() const = 0;

    // The colour census is written here, then ColorSet() lets the launcher pick from it.
    virtual std::vector<int>& BubbleOnColorNumberPool() = 0;
    virtual void ColorSet() = 0;

    // World position of bubbleCollecterTransfrom.
    [[nodiscard]] virtual engine::Vec2 CollectorPosition() const = 0;

    // Firing gate while the camera glides.
    virtual void SetShootAble(bool shootAble) = 0;
    virtual void SetIsShooting(bool isShooting) = 0;
    virtual void ShootAbleTrue() = 0;
    virtual void ShootReady() = 0;
    // The launcher becomes a child of the camera when a glide settles; in boss and treasure
    // levels it also takes its mission height (shooterScale x -5.478516).
    virtual void AttachLauncherToCamera(bool hitTargetLevel) = 0;

    // A booster landed in a cell: its landing effect (bomb, rainbow, lightning, laser).
    virtual void SpecialBubblePop(CellControl& cell, int number) = 0;

    // A lightning bubble blasts its row: the launcher's lightning effect (lazerEffect) moves
    // there and restarts. Without an effect to show, nothing happens.
    virtual void RestartLightningEffect(engine::Vec2 /*at*/) {}
};

}  // namespace orbalune
