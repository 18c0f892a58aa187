#pragma once

#include <cstdint>

#include "board/BubblePictures.h"
#include "board/PoolBusyList.h"
#include "engine/Vec2.h"

namespace orbalune {

namespace engine {
class Node;
class Time;
}  // namespace engine

class GameManager;
class ResourceManager;

// The small copy of a dropped bubble that flies to the collector at the launcher and charges
// the bomb gauge when it arrives. Free while hidden.
class CollectBubbleControl {
public:
    static constexpr float kStep = 8.0f;
    static constexpr float kArriveDistance = 1.0f;
    static constexpr float kFloorHeight = -10.0f;

    int specialBubbleNumber[2] = {-1, -1};
    int specialCount = -1;
    int colorNum_0 = -1;
    int colorNum_1 = -1;
    engine::Vec2 moveDir{};
    engine::Node* cellSpriteRenderer_0 = nullptr;
    engine::Node* cellSpriteRenderer_1 = nullptr;
    engine::Node* SpecialCellSpriteRenderer_0 = nullptr;
    engine::Node* SpecialCellSpriteRenderer_1 = nullptr;
    engine::Node* countBubbleLabel = nullptr;
    engine::Node* blackHole = nullptr;
    engine::Vec2 bubbleCollecterTransfrom{};
    ResourceManager* resourceManager = nullptr;
    GameManager* gameManager = nullptr;

    // The bubble's own node (the parent of its pictures).
    engine::Node* node = nullptr;
    // The pool that lists this item while it is shown.
    PoolEntry poolEntry;

    CollectBubbleControl(engine::Node& bubbleNode, ResourceManager& resources, GameManager& game);

    [[nodiscard]] bool IsFree() const;
    // Shows the bubble at a position with the fields set: draws it, fixes its direction to the
    // collector and takes its first step.
    void Show(engine::Vec2 position, bool blackHoleShown, engine::Vec2 collector,
              const engine::Time* time);
    // One frame of the flight; on arrival charges the gauge and hides.
    void Tick(const engine::Time& time);

private:
    void Step();

    BubblePictures pictures_;
    std::int64_t shownFrame_ = -1;
};

}  // namespace orbalune
