#pragma once

#include <array>

#include "board/CellControl.h"
#include "common/CodeManager.h"
#include "engine/Sequence.h"
#include "engine/SequenceRunner.h"
#include "engine/Vec2.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/scene/Color.h"
#include "game/GlobalDefine.h"

namespace orbalune {

namespace engine {
class Node;
class Runtime;
}  // namespace engine

class CellManager;
class GameManager;
class IBoardShooter;
class ResourceManager;

// Builds the board: both grids once at start-up (behind the loading gauge), the ceiling
// colliders and the effect pools; at every level start it places the walls, shows the grid of
// the mission and relinks the neighbours; when the bubbles reach the last row it adds rows.
class CellMaker {
public:
    ORB_LOG_CLASS(CellMaker);

    // Radius of a cell's collision circle: bubbles of diameter 1.
    static constexpr float kCellRadius = GlobalDefine::bubbleRadius;
    // How far from its centre a cell's pictures can reach (turned, bounced, outlined).
    static constexpr float kCellCullRadius = 1.5f;

    GameManager* gameManager = nullptr;
    bool isAsync = false;
    bool isLoading = true;
    float loadingPercent = 0.0f;
    float loadStep1 = 0.1f;
    float loadStep2 = 0.1f;
    float loadStep3 = 0.8f;
    float loadStep4 = 0.4f;
    engine::Vec2 loadingPositionTitle{0.0f, 0.0f};
    engine::Vec2 loadingPositionAddCells{0.0f, -300.0f};
    engine::Color hideColor = engine::Color::Black();
    engine::Color showColor{0.0f, 0.0f, 0.0f, 0.5f};
    int lastCellIndex = -1;
    int cellNumbering = 0;
    engine::Vec2 cellBoxPosition{-0.25f, 9.5f};
    engine::Vec2 cellBoxPositionEven{0.25f, 9.5f};
    // The loading panel and its parts; the gauge's value is loadingSliderValue.
    engine::Node* loadingPanel = nullptr;
    engine::Node* loadingBlack = nullptr;
    engine::Node* loadingPosition = nullptr;
    engine::Node* loadingText = nullptr;
    float loadingSliderValue = 0.0f;
    // Side walls: the flying bubble's ("BallReflectWall") and the guide line's
    // ("LineReflectWall"), left then right. Segments of the collision world.
    std::array<engine::ColliderId, 2> wallBallBounce{engine::kNoCollider, engine::kNoCollider};
    std::array<engine::ColliderId, 2> wallLineBounce{engine::kNoCollider, engine::kNoCollider};
    engine::Node* colliderBox = nullptr;
    engine::Node* cellBox = nullptr;
    engine::Node* topBar = nullptr;
    engine::Node* m_oNormalCells = nullptr;
    engine::Node* m_oHitTargetCells = nullptr;
    // The 32 ceiling colliders, Collider_0 to Collider_31.
    std::array<engine::ColliderId, GlobalDefine::ceilingColliderCount> ceilingColliders{};

    // Collaborators, set once at creation.
    CellManager* cellManager = nullptr;
    IBoardShooter* bubbleShooter = nullptr;
    ResourceManager* resourceManager = nullptr;
    engine::CollisionWorld* collisionWorld = nullptr;
    engine::SequenceRunner* sequenceRunner = nullptr;
    engine::Node* effectBox = nullptr;
    // Widths the two grids were built with.
    int normalGridWidth = GlobalDefine::gridDefaultX;
    int hitTargetGridWidth = GlobalDefine::hitTargetGridX;
    // True in the editor's build: the start-up build then runs in one go for small grids.
    bool editorBuild = false;

    // Links this maker and the board manager to each other and to their collaborators, the one
    // wiring the game scene, the harnesses and the benchmarks share.
    void Link(CellManager& cells, GameManager& game, IBoardShooter& shooter,
              ResourceManager& resources, engine::CollisionWorld& world, engine::Runtime& runtime);

    // Makes the containers below the board root (at creation).
    void Initialize(engine::Node& boardRoot);

    void CreateGrid(int gridX, int gridY);
    void SetLoadingStatus(bool isTitle);
    void SetWall(int gridX);
    void CreateGridBySync(int gridX, int gridY, EMission mission);
    void AddCells(float lastHeight);

    // Moves the board container and the colliders of the active grid with it.
    void SetCellBoxPosition(engine::Vec2 position);
    // Puts every collider of the active grid and the ceiling at its node's world position.
    void SyncColliders();
    // Bytes held by the cells of both grids, their nodes and colliders not counted.
    [[nodiscard]] std::size_t CellBytes() const;

private:
    engine::Sequence StartUpBuild(int gridX, int gridY);
    engine::Sequence AddCellsSequence(float lastHeight, int lines);
    void CreateCell(engine::Node& container, CellList& list, engine::Vec2 local, int gridWidth);
    void CreateRows(engine::Node& container, CellList& list, int gridWidth, float height);
    void ActivateGrid(CellList& list, engine::Node& container, int gridWidth);
    void DestroyGrid(CellList& list);
    void SetGauge(float value);
    void ShowLoadingPanel(bool shown);

    engine::SequenceHandle build_;
};

}  // namespace orbalune
