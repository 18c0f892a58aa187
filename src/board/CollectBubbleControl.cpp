/*
 * Flies a copy of a bubble to a collecting point and then pays into an item gauge. Show draws the
 * copy, fixes the direction and takes the first step; Tick takes one step per frame until arrival,
 * when the node is hidden and the object is free for reuse.
 */
#include "board/CollectBubbleControl.h"

#include <cmath>

#include "board/ResourceManager.h"
#include "engine/Time.h"
#include "engine/scene/Node.h"
#include "game/GameManager.h"

namespace orbalune {

CollectBubbleControl::CollectBubbleControl(engine::Node& bubbleNode, ResourceManager& resources,
                                           GameManager& game)
    : resourceManager(&resources), gameManager(&game), node(&bubbleNode) {
    if (resources.buildPictures) {
        pictures_ = BubblePictures::Build(bubbleNode, resources.blindMarks);
    }
    cellSpriteRenderer_0 = pictures_.color0;
    cellSpriteRenderer_1 = pictures_.color1;
    SpecialCellSpriteRenderer_0 = pictures_.base;
    SpecialCellSpriteRenderer_1 = pictures_.overlay;
    countBubbleLabel = pictures_.counter;
    blackHole = pictures_.blackHole;
}

bool CollectBubbleControl::IsFree() const {
    return !node->activeSelf();
}

void CollectBubbleControl::Show(engine::Vec2 position, bool blackHoleShown, engine::Vec2 collector,
                                const engine::Time* time) {
    node->SetWorldPosition(position);
    // The special numbers, count and colours are read from the members, so the caller must set
    // them before Show.
    pictures_.DrawCopy(*resourceManager, specialBubbleNumber[0], specialBubbleNumber[1],
                       specialCount, colorNum_0, colorNum_1);
    SetShown(blackHole, blackHoleShown);
    bubbleCollecterTransfrom = collector;
    const engine::Vec2 to = bubbleCollecterTransfrom - position;
    // A copy that starts on its goal gets a zero direction instead of a division by zero.
    // Otherwise the length becomes 1: an offset of (3, 4) turns into (0.6, 0.8).
    moveDir = to.Magnitude() < 0.00001f ? engine::Vec2{} : to / to.Magnitude();
    node->SetActive(true);
    poolEntry.Shown();
    // Remembering the frame stops a Tick in the same frame from moving the copy twice.
    shownFrame_ = time != nullptr ? time->frameCount() : -1;
    Step();
}

void CollectBubbleControl::Tick(const engine::Time& time) {
    if (time.frameCount() != shownFrame_) {
        Step();
    }
}

void CollectBubbleControl::Step() {
    const engine::Vec2 at = node->WorldPosition();
    // The flight also ends at the floor height, which stops a copy that passes its goal on the way
    // down.
    if ((bubbleCollecterTransfrom - at).Magnitude() > kArriveDistance && at.y > kFloorHeight) {
        node->SetWorldPosition(at + moveDir * kStep);
        return;
    }
    if (gameManager->clear) {
        gameManager->itemGaugeValue[0] = 0.0f;
    } else {
        gameManager->ItemGaugeUp(0, 0.1f);
    }
    // Hiding the node is what makes IsFree true again.
    node->SetActive(false);
}

}  // namespace orbalune
