#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/CellControl.h"
#include "board/ColorPopRings.h"
#include "board/FrameWait.h"
#include "board/PoolBusyList.h"
#include "board/StrikeFlights.h"
#include "common/CodeManager.h"
#include "engine/Vec2.h"

namespace orbalune {

namespace engine {
class CollisionWorld;
class Node;
class Time;
class WallClock;
}  // namespace engine

class CellControl;
class CellMaker;
class CollectBubbleControl;
class DropBubbleControl;
class EffectManager;
class GameManager;
class IBoardAudio;
class IBoardShooter;
class ResourceManager;
class ScoreLabel;
class PopEffect;

// The board manager: refers to the active grid, collects and pops groups, drops floating cells,
// glides the camera to the lowest bubble, runs the clear check and the colour census, and owns
// the effect pools and the falling copies. Its timed steps (the pop rings, the camera glide, the
// bounces and every pooled object's life) are stepped by Tick, which the scene registers in the
// frame loop's Update phase: they start during a turn, and starting a coroutine sequence would
// allocate its frame.
class CellManager {
public:
    ORB_LOG_CLASS(CellManager);

    CellManager();
    ~CellManager();
    CellManager(const CellManager&) = delete;
    CellManager& operator=(const CellManager&) = delete;
    CellManager(CellManager&&) = delete;
    CellManager& operator=(CellManager&&) = delete;

    // --- collaborators, set once at creation ---
    GameManager* gameManager = nullptr;
    IBoardShooter* bubbleShooter = nullptr;
    ResourceManager* resourceManager = nullptr;
    CellMaker* cellMaker = nullptr;
    IBoardAudio* audioManager = nullptr;
    engine::CollisionWorld* collisionWorld = nullptr;
    // The frame loop's time and the clock the random generator is reseeded from.
    const engine::Time* gameTime = nullptr;
    const engine::WallClock* wallClock = nullptr;

    // --- grids ---
    CellList m_oNormalCellControlPool;
    CellList m_oHitTargetCellControlPool;
    // The list of the grid in use.
    CellList* cellControlPool = &m_oNormalCellControlPool;

    // --- matching and popping ---
    ColorPopRings colorPopCellPool;
    int aroundColorPopAddCount = 0;
    bool glueColorPopCheck = false;
    int cellPopCount = 0;
    CellControl* lastLandCellControl = nullptr;

    // --- floating-cell drop ---
    int comboDrop = 0;
    CellControl* blackHoleTransform = nullptr;

    // --- scrolling and the clear check ---
    float bottomCellheight = -7.0f;
    float borderTopCell = 0.0f;
    bool cellMove = false;
    int topCellIndex = 0;
    int bottomCellIndex = 0;
    CellControl* topCell = nullptr;
    CellControl* bottomCell = nullptr;
    CellControl* bottomBubbleTransform = nullptr;
    engine::Vec2 cellBoxMoveValue{0.0f, 0.433f};
    float cellSpeedMultifier = 1.0f;
    // Whether the change animation's first layer still plays (scene animation; false: none).
    bool changeAnimatorPlaying = false;
    // Heights, relative to the camera centre, of the two candidate top borders of the visible
    // field.
    float borderPointUp = 6.0f;
    float borderPointDown = 5.0f;
    engine::Node* markerTopCell = nullptr;
    engine::Node* markerBottomCell = nullptr;
    engine::Node* cameraTransform = nullptr;
    // UIManager.defaultCameraSize, set by the screen setup.
    float defaultCameraSize = 10.0f;

    // --- effect pools, made once by CreateBubblePopEffect ---
    engine::Node* effectBox = nullptr;
    // Particle systems 5 and 6 of every pop effect.
    std::array<std::vector<engine::Node*>, 2> bubblePopEffectParticle;
    std::vector<std::unique_ptr<PopEffect>> bubblePopEffectPool;
    std::vector<std::unique_ptr<EffectManager>> BS3_popEffectPool;
    std::vector<std::unique_ptr<EffectManager>> BS3_expandEffectPool;
    std::vector<std::unique_ptr<DropBubbleControl>> dropBubblePool;
    // The shown items of the pools above, walked by Tick.
    PoolBusyList popEffectBusy;
    PoolBusyList themedEffectBusy;
    PoolBusyList flyingEffectBusy;
    PoolBusyList dropBubbleBusy;

    // --- grid access ---
    [[nodiscard]] int CellCount() const { return static_cast<int>(cellControlPool->size()); }
    // Cell i of the active grid, or null outside it.
    [[nodiscard]] CellControl* Cell(int i) const;
    [[nodiscard]] int GridWidth() const;

    // Writes cell i of the active grid from its level code and redraws it. A code that does not
    // decode, or names an unknown special or colour, leaves the cell empty and is logged with
    // the cell number; false then.
    bool WriteCellCode(int i, std::string_view code);
    // The code of cell i in its canonical form ("X-1-10x" for an empty cell).
    [[nodiscard]] std::string ReadCellCode(int i) const;
    // The same written into out[0..CellCode::kLength) (the sim joins every cell's code once a
    // shot).
    void CopyCellCode(int i, char* out) const;

    // --- operations ---
    // Builds every pool below effectBox; called once by the start-up build.
    void CreateBubblePopEffect(engine::Node& effectBoxNode);
    // Starts the pop sequence over the current rings; StopColorPop ends it.
    void ColorPop();
    void StopColorPop();
    [[nodiscard]] bool ColorPopRunning() const { return popRunning_; }
    // The colour census of the visible field, handed to the shooter.
    void MatchAbleCheck();
    // The floating check: drops every bubble held neither by the top row nor by a cloud.
    void UnconnectedCellCheck();
    // Finds the lowest bubble, runs the clear check and starts the camera glide.
    void CellBoxPositionSet(bool gameStart);
    void StopCellBoxMove() { moveRunning_ = false; }
    [[nodiscard]] bool CellBoxMoveRunning() const { return moveRunning_; }
    // The camera has reached its place in the current move (the launcher hangs on it).
    [[nodiscard]] bool CellBoxMoveSettled() const { return moveSettled_; }
    [[nodiscard]] bool AnimatorIsPlaying() const { return changeAnimatorPlaying; }

    // Clears the collection marks of every cell of the active grid and empties the rings.
    void ResetCollection();
    // Sizes the rings and the fill stack for a grid of this many cells (start-up, added rows).
    void ReserveWorkLists(std::size_t cellCount);

    // First free pooled objects, or null when all are in use.
    DropBubbleControl* FreeDropBubble();
    PopEffect* FreePopEffect();
    EffectManager* FreeThemedEffect();
    EffectManager* FreeFlyingEffect();

    // Runs one frame of the board's timed steps: the pop sequence, the camera glide, the
    // bounces and every pooled effect.
    void Tick(const engine::Time& time);

    // A bounce started on a cell is stepped by Tick.
    void StartBounce(CellControl& cell, engine::Vec2 dir);

    // Work space of the flood fills, sized with the grids.
    std::vector<CellControl*> fillStack;
    // Work space of the web grouping: each cell on the walk with the next slot to look at.
    std::vector<std::pair<CellControl*, int>> webFillStack;

    // --- bombs, UFO and mystery strikes ---
    // The candidates and the picks of the last selection (any cell's): a selection is used in
    // the step that makes it, so one pair of lists sized with the grids serves every cell.
    std::vector<CellControl*> strikeTargetCells;
    std::vector<CellControl*> strikeSelectedCells;
    // Flying effects on their way; stepped by Tick, stopped by the level reset.
    StrikeFlights strikeFlights;

private:
    void StepColorPop(const engine::Time& time);
    void BeginPopWait();
    void EndColorPop();
    void StepCellBoxMove();
    void Settle();
    void DropAllAndClear();
    void StepBounces();
    [[nodiscard]] float CameraHeight() const;
    void MoveCamera(float dy);

    // Pop sequence state.
    bool popRunning_ = false;
    int popRing_ = 0;
    int popHitCount_ = 0;
    bool popHasTarget_ = false;
    FrameWait popWait_;

    // Camera glide state.
    bool moveRunning_ = false;
    bool moveSettled_ = false;

    struct Bounce {
        CellControl* cell = nullptr;
        engine::Vec2 step{};
        int frame = 0;
        std::int64_t started = -1;
    };
    std::vector<Bounce> bounces_;
};

}  // namespace orbalune
