#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "common/CodeManager.h"
#include "engine/Vec2.h"

namespace orbalune {

namespace engine {
class Node;
struct Color;
}  // namespace engine

class CellControl;
class CellManager;
class GameManager;
class IBoardShooter;
class ResourceManager;
enum class StrikeKind;

using CellList = std::vector<std::unique_ptr<CellControl>>;

// One cell of a grid. It always exists, holds at most one bubble, knows its six neighbours and
// keeps its pictures in line with its content. Bubbles never move between cells: a shot fills
// an empty cell, a pop or a fall empties one.
class CellControl {
public:
    ORB_LOG_CLASS(CellControl);

    // Neighbour slots, in the order every search walks them.
    enum Slot { Left = 0, Right = 1, LowerLeft = 2, LowerRight = 3, UpperLeft = 4, UpperRight = 5 };
    // Offset of each slot's centre from this cell's centre.
    static constexpr std::array<engine::Vec2, 6> kSlotOffsets = {{
        {-1.0f, 0.0f},
        {1.0f, 0.0f},
        {-0.5f, -0.866f},
        {0.5f, -0.866f},
        {-0.5f, 0.866f},
        {0.5f, 0.866f},
    }};

    int cellNumber = 0;
    bool selected = false;
    float effectSpeed = 5.0f;
    std::array<int, 2> colorNumber{-1, -1};
    std::array<int, 2> specialBubbleNumber{-1, -1};
    std::array<CellControl*, 6> aroundCellControl{};
    int specialCount = -1;
    bool BubbleOn = false;
    bool colorPopAdded = false;
    bool connected = false;
    bool cloudConnected = false;
    bool webGroupChecked = false;
    std::vector<CellControl*> targetCells;
    std::vector<CellControl*> selectedCells;
    std::vector<CellControl*> popCellControl;
    // Collision layer index of the cell's body: "CellOn" when occupied, "CellOff" when empty.
    int cellLayer = -1;
    bool secondBubblePop = false;
    bool blackHoleInsert = false;
    float effectWaitTime = 0.01f;
    // Cells met by the last area query made from this cell.
    std::vector<CellControl*> cellArray;

    // Pictures and visuals, all children of the cell's node.
    engine::Node* cellSpriteRenderer_0 = nullptr;
    engine::Node* cellSpriteRenderer_1 = nullptr;
    engine::Node* specialCellSpriteRenderer_0 = nullptr;
    engine::Node* specialCellSpriteRenderer_1 = nullptr;
    engine::Node* countBubbleLabel = nullptr;
    engine::Node* blackHole = nullptr;
    engine::Node* outLine = nullptr;
    engine::Node* cellSpriteRendererTransform = nullptr;
    engine::Node* expandObject = nullptr;

    IBoardShooter* bubbleShooter = nullptr;
    GameManager* gameManager = nullptr;
    ResourceManager* resourceManager = nullptr;
    CellManager* cellManager = nullptr;
    CellControl* cellControl = this;

    // The cell's own node ("CELL_n") and its place in its grid container.
    engine::Node* node = nullptr;
    engine::Vec2 localPosition{};
    int row = 0;
    int column = 0;
    // Collision body of the cell in the board's collision world; -1 before it is made.
    int colliderId = -1;

    CellControl() = default;
    CellControl(const CellControl&) = delete;
    CellControl& operator=(const CellControl&) = delete;
    CellControl(CellControl&&) = delete;
    CellControl& operator=(CellControl&&) = delete;
    ~CellControl() = default;

    // World position of the cell's centre.
    [[nodiscard]] engine::Vec2 Position() const;

    // --- Grid (cell model) ---
    // Links the six neighbour slots by grid position within the cell's grid (the same cells
    // a probe at each slot's offset finds, without a collision query).
    void AroundCellSet(const CellList& grid, int gridWidth);
    // Brings pictures, counter text and collision layer in line with the content; resolves a
    // mystery overlay.
    void CellSet();
    // Writes a bubble (or an empty cell) and redraws; specialCount starts at 0 for a curtain or
    // a mask. A bubble naming an unknown special or colour is logged with the cell number and
    // written empty (returns false).
    bool SetContent(bool bubbleOn, int base, int overlay, int color0, int color1);
    // Empties the cell without redrawing.
    void Clear() { BubbleOn = false; }

    // --- Matching and popping ---
    void BubblePlace();
    void PlaceActive();
    void GlueColorPop();
    void ColorPop();
    void AddColorPopListStart();
    void AddColorPopList(int num);
    void AddPopList(int i, int num);
    void RainbowPopOutLineCheck();
    [[nodiscard]] bool IsContainsAroundPopSpecialBubble(int n) const;
    [[nodiscard]] bool IsContainsPopSpecialBubble(int n) const;
    void Pop();
    void PopScoreUp(int upScore, const engine::Color& color);
    void Bounce(engine::Vec2 dir);
    void AroundBounce();
    void MatchAbleCheck(std::vector<int>& colors) const;

    // The pop score of one bubble at combo c in a shot that pops n bubbles.
    static int PopScore(int comboCount, int cellPopCount);

    // --- Floating-cell drop ---
    void ConnectedCheck();
    void CloudConnectedCheck();
    void Drop();

    // --- Specials this cell meets while landing and popping ---
    // The black-hole test of a landing; true when the shot was swallowed.
    bool BlackHoleInsert();
    void Ice();
    void UpdateMaskState(CellControl* cell, bool isLaser);
    void PlayEffectBS3(int index, bool changeColor);

    // Collects the group from this cell into the rings (glue rule as set on the manager).
    void CollectGroup();

    // Display colour of a colour number; white for -1.
    [[nodiscard]] engine::Color DisplayColor(int color) const;

    // A lightning bubble popping: pops its row (Pop calls it for overlay 14).
    void LightningBlast();

    // --- Special bubbles' end-of-turn steps, called by the turn cycle ---
    // Opens a closed curtain, closes an open one.
    void ChangeCurtain();
    // Takes a worn-out mask off; the bubble below stays.
    void ChangeToNormal();
    // Recolours the bubble; with isRandom the new colours are drawn, each unlike the one before.
    void ChangeColor(bool isRandom, bool isDuet, int newColor1, int newColor2);
    // Drops this cloud when none of its neighbours holds a bubble.
    void CloudAloneCheck();
    // A counter shows one less; one at 1 becomes a hard blocker.
    void CounterCountDown();
    // Lists this web cell and every web cell connected to it as web group num.
    void WebGroupCheck(int num);
    // The web of this cell catches its first plain neighbour for web group num.
    void WebTranslate(int num);

    // Sizes the area lists once, when the cell is made: an area effect of this cell meets at
    // most one row of rowWidth cells. (Random selections use the board's shared lists, so
    // targetCells and selectedCells stay empty.)
    void ReserveWorkLists(int rowWidth);

    // --- Bombs, UFO and mystery strikes (CellControlStrike.cpp) ---
    // Selections over the visible field made on this cell. Every pick is marked selected, so no
    // cell is picked twice in a turn. The picks are valid until the next selection.
    [[nodiscard]] std::span<CellControl* const> SelectRandomNormalBubbles(int count,
                                                                          int exceptColor) const;
    [[nodiscard]] std::span<CellControl* const> SelectRandomBlanks(int count) const;
    // Draws from target (not the board's pick list), removing what it draws.
    std::span<CellControl* const> GetRandomCells(std::vector<CellControl*>& target,
                                                 int count) const;
    // The morph bomb recolours its plain neighbours.
    void ChangeAroundColorsRandom();
    // Strikes aimed at this cell: a flying effect from fromPosition, the change on arrival (at
    // once when every flying effect is in use).
    void GlueBomb_Pop(engine::Vec2 fromPosition);
    void ColorBomb_Pop(int color1, int color2, engine::Vec2 fromPosition);
    void UFO_POP(int color1, int color2, engine::Vec2 fromPosition);
    void Mystery_POP(engine::Vec2 fromPosition);
    // What a strike does when its effect arrives.
    void StrikeArrive(StrikeKind kind, int color1, int color2);
    void ChangeToGlue();

private:
    void ResolveMystery();
    [[nodiscard]] bool TouchesHitTarget() const;
    void SetCellLayer(bool on);
    void StartStrike(StrikeKind kind, int color1, int color2, engine::Vec2 fromPosition);
    // count of the candidates at random, or all of them when there are no more.
    [[nodiscard]] std::span<CellControl* const> PickFrom(std::vector<CellControl*>& candidates,
                                                         int count) const;
};

}  // namespace orbalune
