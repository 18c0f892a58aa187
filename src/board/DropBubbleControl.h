#pragma once

#include <cstdint>

#include "board/BubblePictures.h"
#include "board/FrameWait.h"
#include "board/PoolBusyList.h"
#include "engine/Vec2.h"

namespace orbalune {

namespace engine {
class Node;
class Time;
}  // namespace engine

class CellManager;
class GameManager;
class ResourceManager;

// The free-falling copy of a bubble: a floating bubble falling (type 0), a bonus bubble
// launched at level clear (type 1) or a shot drawn into a black hole (type 2). Showing it with
// its fields set starts the behaviour of its type; free while hidden.
class DropBubbleControl {
public:
    static constexpr int kFloating = 0;
    static constexpr int kBonus = 1;
    static constexpr int kBlackHole = 2;
    static constexpr int kFadeFrames = 10;
    static constexpr int kSwallowFrames = 20;
    static constexpr float kGravityScale = 5.0f;
    static constexpr int kDropScore = 100;
    static constexpr int kBonusScore = 500;

    int specialBubbleNumber[2] = {-1, -1};
    int specialCount = -1;
    int colorNum_0 = -1;
    int colorNum_1 = -1;
    int dropType = kFloating;
    float bounceSpeed = 6.0f;
    // The body: solid for a falling bubble, a trigger for the other two types.
    bool circleColliderIsTrigger = false;
    engine::Vec2 velocity{};
    float gravityScale = kGravityScale;
    engine::Node* cellSpriteRenderer_0 = nullptr;
    engine::Node* cellSpriteRenderer_1 = nullptr;
    engine::Node* SpecialCellSpriteRenderer_0 = nullptr;
    engine::Node* SpecialCellSpriteRenderer_1 = nullptr;
    engine::Node* countBubbleLabel = nullptr;
    engine::Node* blackHole = nullptr;
    // Subtracted from the colour pictures' tint alpha (and colour) per fading frame.
    float removeColorValue = 0.1f;
    float removeDelay = 1.0f;
    float endRemoveDelay = 0.8f;
    ResourceManager* resourceManager = nullptr;
    GameManager* gameManager = nullptr;
    CellManager* cellManager = nullptr;

    // The copy's own node.
    engine::Node* node = nullptr;
    // The shot's booster number for a swallowed shot (-1 a normal bubble).
    int shotSpecialNumber = -1;
    // Whether the copied cell showed its black-hole visual.
    bool blackHoleShown = false;
    // The pool that lists this item while it is shown.
    PoolEntry poolEntry;

    DropBubbleControl(engine::Node& bubbleNode, ResourceManager& resources, GameManager& game,
                      CellManager& cells);

    [[nodiscard]] bool IsFree() const;
    // Shows the copy at a position and starts the behaviour of its dropType.
    void Show(engine::Vec2 position);
    void Tick(const engine::Time& time);

private:
    void DrawPictures();
    void FallStep(const engine::Time& time);
    void BonusStep(const engine::Time& time);
    void SwallowStep();
    void ShowLabel(int value);

    void Move(const engine::Time& time);
    void Hide();

    BubblePictures pictures_;
    FrameWait wait_;
    int phase_ = 0;
    std::int64_t shownFrame_ = -1;
    int phaseFrame_ = 0;
    engine::Vec2 swallowDir_{};
};

}  // namespace orbalune
