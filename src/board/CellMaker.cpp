/*
 * Builds the two cell grids, the ceiling and the side walls, and keeps their colliders in line
 * with the scene nodes. Link and then Initialize must run first; after that CreateGrid runs the
 * start-up build as a sequence, CreateGridBySync switches to the grid of a mission, and AddCells
 * appends rows to the grids already built. Cells are stored row by row, so a cell's list index
 * gives its number, row and column, and new cells must go at the end in that order. One grid is
 * active at a time through cellControlPool, and the colliders of the other are switched off.
 */
#include "board/CellMaker.h"

#include <algorithm>
#include <string>

#include "board/BubblePictures.h"
#include "board/CellManager.h"
#include "board/ResourceManager.h"
#include "engine/Runtime.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/Node.h"
#include "game/GameManager.h"

namespace orbalune {

namespace {

// The walls reach from y -1000 to 1000, so SetWall has to move them sideways only.
constexpr float kWallHalfLength = 1000.0f;
// The ceiling sits just above row 0.
constexpr engine::Vec2 kColliderBoxLocal{0.0f, 0.75f};
// As wide as the spacing between the ceiling boxes, which leaves no gap between neighbours.
constexpr engine::Vec2 kCeilingSize{1.0f, 0.5f};

int LayerOf(std::string_view name) {
    return engine::LayerMask::NameToLayer(name);
}

}  // namespace

// Has to run before Initialize, which makes the wall segments only if the collision world is
// already set, and before CreateGrid, which does nothing without a sequence runner. Raw pointers
// are kept, so the objects passed in must outlive this maker and the board manager.
void CellMaker::Link(CellManager& cells, GameManager& game, IBoardShooter& shooter,
                     ResourceManager& resources, engine::CollisionWorld& world,
                     engine::Runtime& runtime) {
    cells.gameManager = &game;
    cells.bubbleShooter = &shooter;
    cells.resourceManager = &resources;
    cells.cellMaker = this;
    cells.collisionWorld = &world;
    cells.gameTime = &runtime.time();
    gameManager = &game;
    cellManager = &cells;
    bubbleShooter = &shooter;
    resourceManager = &resources;
    collisionWorld = &world;
    sequenceRunner = &runtime.sequences();
}

void CellMaker::Initialize(engine::Node& boardRoot) {
    cellBox = &boardRoot.AddChild("CellBox");
    m_oNormalCells = &cellBox->AddChild("NormalCells");
    m_oHitTargetCells = &cellBox->AddChild("HitTargetCells");
    // A child of the cell box, so the ceiling moves together with the rows when the board moves.
    colliderBox = &cellBox->AddChild("ColliderBox");
    colliderBox->localPosition = kColliderBoxLocal;
    effectBox = &boardRoot.AddChild("EffectBox");
    loadingPanel = &boardRoot.AddChild("LoadingPanel");
    loadingBlack = &loadingPanel->AddChild("LoadingBlack");
    loadingBlack->sprite.emplace();
    loadingPosition = &loadingPanel->AddChild("LoadingPosition");
    loadingText = &loadingPosition->AddChild("LoadingText");
    loadingText->text.emplace();
    loadingPanel->SetActive(false);
    if (collisionWorld != nullptr) {
        const engine::ColliderInfo ball{LayerOf("BallReflectWall"), "Wall", "WallBallBounce"};
        const engine::ColliderInfo line{LayerOf(GlobalDefine::lineReflectWallLayer),
                                        GlobalDefine::wallTag, "WallLineBounce"};
        // Both pairs are made at x 0, and SetWall moves them to the sides once the grid width is
        // known. Ball and guide line get separate segments because they collide on different
        // layers.
        for (std::size_t i = 0; i < 2; ++i) {
            const engine::Vec2 a{0.0f, -kWallHalfLength};
            const engine::Vec2 b{0.0f, kWallHalfLength};
            wallBallBounce[i] = collisionWorld->AddSegment(a, b, ball);
            wallLineBounce[i] = collisionWorld->AddSegment(a, b, line);
        }
    }
}

void CellMaker::CreateGrid(int gridX, int gridY) {
    ORB_LOG(std::to_string(gridX) + " x " + std::to_string(gridY));
    if (sequenceRunner == nullptr) {
        return;
    }
    // Start-up build and row adding share one handle, so starting either stops a run still in
    // progress and two sequences do not write the same cell lists.
    sequenceRunner->StopSequence(build_);
    build_ = sequenceRunner->StartSequence(this, StartUpBuild(gridX, gridY));
}

// The title state shows the panel at once. For added rows just the look is prepared, and
// AddCellsSequence shows the panel if the job is big enough to spread over frames.
void CellMaker::SetLoadingStatus(bool isTitle) {
    if (loadingPosition != nullptr) {
        loadingPosition->localPosition = isTitle ? loadingPositionTitle : loadingPositionAddCells;
    }
    if (loadingBlack != nullptr && loadingBlack->sprite) {
        loadingBlack->sprite->color = isTitle ? hideColor : showColor;
    }
    SetShown(loadingText, !isTitle);
    if (isTitle) {
        ShowLoadingPanel(true);
    }
}

void CellMaker::SetGauge(float value) {
    // Caps the value because the float steps added up by the build can come out slightly above 1.
    // There is no lower limit.
    loadingSliderValue = std::min(value, 1.0f);
}

void CellMaker::ShowLoadingPanel(bool shown) {
    SetShown(loadingPanel, shown);
}

// Runs the whole build, giving up a frame between stages when isAsync is set so that the gauge can
// be drawn. isLoading is true from the first step to the last. cellControlPool must already point
// to a list, since SetWall and DestroyGrid both read it.
engine::Sequence CellMaker::StartUpBuild(int gridX, int gridY) {
    ORB_LOG("Loading Start");
    isLoading = true;
    // Outside the editor the build always spreads over frames. In the editor 11 x 200 is 2200
    // cells and runs in one go, while 101 x 100 is 10100 and does not.
    isAsync = !editorBuild || gridX * gridY > 10000;
    loadingPercent = 0.0f;
    cellNumbering = 0;
    SetWall(gridX);
    if (isAsync) {
        SetGauge(0.0f);
        ShowLoadingPanel(true);
        co_await engine::NextFrame();
    }

    if (cellManager != nullptr) {
        DestroyGrid(*cellManager->cellControlPool);
        // The pop effects are made once; a later build finds the pool filled and keeps it.
        if (effectBox != nullptr && cellManager->bubblePopEffectPool.empty()) {
            cellManager->CreateBubblePopEffect(*effectBox);
        }
    }
    if (isAsync) {
        loadingPercent = loadStep1 + loadStep2;
        SetGauge(loadingPercent);
        co_await engine::NextFrame();
    }

    // Made just once, as the child count shows. The boxes sit at x -15.5 to 15.5, and i + 16 turns
    // -16 to 15 into array places 0 to 31, the same order as the child nodes, which SyncColliders
    // depends on.
    if (collisionWorld != nullptr && colliderBox != nullptr && colliderBox->childCount() == 0) {
        const int layer = LayerOf("Ceiling");
        for (int i = -16; i <= 15; ++i) {
            const std::string name = "Collider_" + std::to_string(i + 16);
            engine::Node& n = colliderBox->AddChild(name);
            n.localPosition = {static_cast<float>(i) + 0.5f, 0.0f};
            ceilingColliders[static_cast<std::size_t>(i) + 16] = collisionWorld->AddBox(
                n.WorldPosition(), kCeilingSize, 0.0f, {layer, "Ceiling", name});
        }
    }
    CreateGridBySync(gridX, gridY, EMission::NORMAL);
    if (isAsync) {
        // With the default steps the gauge goes from 0.2 to 0.6 here and to 1.0 after the second
        // grid: loadStep3 covers both grids and loadStep4 is the first one's part of it.
        loadingPercent = loadStep1 + loadStep2 + loadStep4;
        SetGauge(loadingPercent);
        co_await engine::NextFrame();
    }
    // This grid comes second and is therefore the active one when the build ends, until
    // CreateGridBySync is called for another kind of mission.
    CreateGridBySync(GlobalDefine::hitTargetGridX, gridY, EMission::BOSS);
    if (isAsync) {
        loadingPercent = loadStep1 + loadStep2 + loadStep3;
        SetGauge(loadingPercent);
        co_await engine::NextFrame();
    }

    // Centres the board between the walls. At width 11 the bubbles of a row pair span -5.5 to 6.0,
    // so the shift is -0.25; at width 10 they span -5.5 to 5.0, so it is 0.25. This must follow
    // both CreateGridBySync calls, because each resets the box position through SetWall.
    SetCellBoxPosition(gridX % 2 == 1 ? cellBoxPosition : cellBoxPositionEven);
    if (topBar != nullptr) {
        // Gives the bar the opposite sideways shift, for example 0.25 when the cell box is at
        // -0.25.
        topBar->localPosition.x = -cellBox->localPosition.x;
    }
    loadingPercent = 1.0f;
    lastCellIndex = cellNumbering - 1;
    if (!isAsync) {
        isLoading = false;
        ORB_LOG("Loading Complete");
        co_return;
    }
    SetGauge(1.0f);
    // Leaves the full gauge visible for a moment; real time is used for the wait. isLoading then
    // stays true for one more frame after the panel is hidden.
    co_await engine::WaitRealtime(0.1f);
    ShowLoadingPanel(false);
    co_await engine::NextFrame();
    isLoading = false;
    ORB_LOG("Loading Complete");
}

// Places the walls half a bubble wider in total than one row, because every second row is shifted
// by half a bubble. Width 11 gives 11.5 * 0.5, so walls at -5.75 and 5.75. The cell box also goes
// back to the origin, so a caller that wants an offset must set it afterwards.
void CellMaker::SetWall(int gridX) {
    const float x = (static_cast<float>(gridX) + 0.5f) * 0.5f;
    if (collisionWorld != nullptr) {
        collisionWorld->SetPosition(wallBallBounce[0], {-x, 0.0f});
        collisionWorld->SetPosition(wallLineBounce[0], {-x, 0.0f});
        collisionWorld->SetPosition(wallBallBounce[1], {x, 0.0f});
        collisionWorld->SetPosition(wallLineBounce[1], {x, 0.0f});
    }
    if (m_oNormalCells != nullptr) {
        m_oNormalCells->localPosition = {};
        m_oHitTargetCells->localPosition = {};
    }
    SetCellBoxPosition({});
}

// Appends one cell to the list, with its node, pictures and collider. The row and column come from
// the index: at width 11, cell 25 is row 2, column 3. gridWidth must therefore be above zero and
// match the width of the cells already in the list.
void CellMaker::CreateCell(engine::Node& container, CellList& list, engine::Vec2 local,
                           int gridWidth) {
    const int index = static_cast<int>(list.size());
    // A cell's number is its place in its own grid, which is the order of the level's codes.
    const int number = index;
    const std::string name = "CELL_" + std::to_string(number);
    auto cell = std::make_unique<CellControl>();
    engine::Node& n = container.AddChild(name);
    n.localPosition = local;
    // A cell draws within its bubble, outline and bounce: rows out of sight are not listed.
    n.cullRadius = kCellCullRadius;
    cell->node = &n;
    cell->localPosition = local;
    // Without a resource manager the pictures are still built, just without the blind marks. With
    // buildPictures off, the picture pointers are left unset by this method.
    if (resourceManager == nullptr || resourceManager->buildPictures) {
        const BubblePictures pictures =
            BubblePictures::Build(n, resourceManager != nullptr && resourceManager->blindMarks);
        cell->cellSpriteRendererTransform = pictures.holder;
        cell->cellSpriteRenderer_0 = pictures.color0;
        cell->cellSpriteRenderer_1 = pictures.color1;
        cell->specialCellSpriteRenderer_0 = pictures.base;
        cell->specialCellSpriteRenderer_1 = pictures.overlay;
        cell->countBubbleLabel = pictures.counter;
        cell->blackHole = pictures.blackHole;
        engine::Node& outline = pictures.holder->AddChild("OutLine");
        outline.sprite.emplace();
        outline.sprite->pictureKey = "outline";
        outline.sprite->sortingOrder = 6;
        outline.SetActive(false);
        cell->outLine = &outline;
    }
    cell->cellNumber = number;
    cell->row = index / gridWidth;
    cell->column = index % gridWidth;
    cell->gameManager = gameManager;
    cell->cellManager = cellManager;
    cell->resourceManager = resourceManager;
    cell->bubbleShooter = bubbleShooter;
    cell->ReserveWorkLists(gridWidth);
    if (collisionWorld != nullptr) {
        // The circle is placed at the node's world position of this moment and does not follow the
        // node; SyncColliders has to move it after the board moves. It carries the cell number
        // along with the tag.
        cell->colliderId = collisionWorld->AddCircle(
            n.WorldPosition(), kCellRadius,
            {LayerOf(GlobalDefine::cellOffLayer), GlobalDefine::cellTag, name, number});
    }
    // Called once the links, number and collider are in place, so it works on a complete cell.
    cell->CellSet();
    list.push_back(std::move(cell));
    // Counts across calls and grids, unlike the cell's own number, which restarts with each list.
    ++cellNumbering;
}

// Makes one unshifted row with whole-number x positions. Width 11 gives -5 to 5 and width 10 gives
// -5 to 4, so an even row leans half a unit to the left.
void CellMaker::CreateRows(engine::Node& container, CellList& list, int gridWidth, float height) {
    const int h = gridWidth / 2;
    for (int j = -h; j <= gridWidth - h - 1; ++j) {
        CreateCell(container, list, {static_cast<float>(j), height}, gridWidth);
    }
}

// Takes the collider and the node out of their worlds first, while the cell still holds the id and
// pointer needed for that, and frees the cells last.
void CellMaker::DestroyGrid(CellList& list) {
    for (const auto& cell : list) {
        if (collisionWorld != nullptr && cell->colliderId >= 0) {
            collisionWorld->Remove(cell->colliderId);
        }
        if (cell->node != nullptr && cell->node->parent() != nullptr) {
            cell->node->parent()->DestroyChild(*cell->node);
        }
    }
    list.clear();
}

// Shows the grid for a mission, building it if it is still empty. BOSS and TREASURE use the hit
// target grid, any other mission the normal one. An existing grid keeps its cells and its stored
// width, while gridX still places the walls.
void CellMaker::CreateGridBySync(int gridX, int gridY, EMission mission) {
    if (cellManager == nullptr || m_oNormalCells == nullptr || m_oHitTargetCells == nullptr) {
        ORB_ERROR("the board is not initialised");
        return;
    }
    const bool normal = mission != EMission::BOSS && mission != EMission::TREASURE;
    CellList& list =
        normal ? cellManager->m_oNormalCellControlPool : cellManager->m_oHitTargetCellControlPool;
    engine::Node& container = normal ? *m_oNormalCells : *m_oHitTargetCells;
    SetWall(gridX);
    if (list.empty()) {
        if (!normal) {
            cellNumbering = 0;
        }
        (normal ? normalGridWidth : hitTargetGridWidth) = gridX;
        // Rows are made in pairs with five spare pairs. A gridY of 20 or 21 gives 15 pairs, which
        // is 30 rows, or 330 cells at width 11. Ending on a full pair also means that the last row
        // is a shifted one, as AddCellsSequence expects.
        const int pairs = gridY / 2 + 5;
        list.reserve(static_cast<std::size_t>(gridX) * static_cast<std::size_t>(pairs) * 2);
        for (int k = 0; k < pairs; ++k) {
            const float y = -GlobalDefine::rowPairHeight * static_cast<float>(k);
            CreateRows(container, list, gridX, y);
            const int h = gridX / 2;
            for (int j = -h; j <= gridX - h - 1; ++j) {
                CreateCell(container, list,
                           {static_cast<float>(j) + 0.5f, y - GlobalDefine::rowHeight}, gridX);
            }
        }
    }
    ActivateGrid(list, container, normal ? normalGridWidth : hitTargetGridWidth);
    lastCellIndex = cellNumbering - 1;
}

// Makes the list the active grid and hides the other one. Both containers sit at the same place,
// so the colliders of the hidden cells must be off or they would answer queries alongside the
// visible ones.
void CellMaker::ActivateGrid(CellList& list, engine::Node& container, int gridWidth) {
    CellList& other = &list == &cellManager->m_oNormalCellControlPool
                          ? cellManager->m_oHitTargetCellControlPool
                          : cellManager->m_oNormalCellControlPool;
    SetShown(&container, true);
    SetShown(&container == m_oNormalCells ? m_oHitTargetCells : m_oNormalCells, false);
    if (collisionWorld != nullptr) {
        for (const auto& c : other) {
            collisionWorld->SetEnabled(c->colliderId, false);
        }
        for (const auto& c : list) {
            collisionWorld->SetEnabled(c->colliderId, true);
        }
    }
    // Set before SyncColliders at the end, which walks whichever grid this points to.
    cellManager->cellControlPool = &list;
    for (const auto& c : list) {
        c->AroundCellSet(list, gridWidth);
    }
    // Sized for the larger grid, so the lists have room for either one.
    cellManager->ReserveWorkLists(std::max(cellManager->m_oNormalCellControlPool.size(),
                                           cellManager->m_oHitTargetCellControlPool.size()));
    SyncColliders();
}

void CellMaker::SetCellBoxPosition(engine::Vec2 position) {
    if (cellBox == nullptr) {
        return;
    }
    cellBox->localPosition = position;
    SyncColliders();
}

// Colliders keep their own positions, so any move of the cell box has to end here. Hidden cells
// are left out and catch up when ActivateGrid shows their grid.
void CellMaker::SyncColliders() {
    if (collisionWorld == nullptr || cellManager == nullptr) {
        return;
    }
    for (const auto& c : *cellManager->cellControlPool) {
        collisionWorld->SetPosition(c->colliderId, c->node->WorldPosition());
    }
    if (colliderBox != nullptr) {
        for (std::size_t i = 0; i < colliderBox->childCount(); ++i) {
            collisionWorld->SetPosition(ceilingColliders[i],
                                        colliderBox->child(i)->WorldPosition());
        }
    }
}

// lastHeight is the y of the lowest existing row within its container; the first new row goes one
// rowHeight below it.
void CellMaker::AddCells(float lastHeight) {
    SetLoadingStatus(false);
    if (sequenceRunner == nullptr) {
        return;
    }
    sequenceRunner->StopSequence(build_);
    build_ = sequenceRunner->StartSequence(
        this, AddCellsSequence(lastHeight, GlobalDefine::addCellsLines));
}

engine::Sequence CellMaker::AddCellsSequence(float lastHeight, int lines) {
    const int gridX = gameManager != nullptr ? gameManager->gridSizeX : normalGridWidth;
    ORB_LOG(std::to_string(gridX) + " x " + std::to_string(lines));
    isLoading = true;
    loadingPercent = 0.0f;
    // Small jobs finish without the panel: 11 x 10 is exactly 110 and stays in one go, 11 x 12 is
    // 132 and is spread over frames.
    isAsync = gridX * lines > 110;
    if (isAsync) {
        ShowLoadingPanel(true);
        SetGauge(0.0f);
        co_await engine::NextFrame();
    }
    CellList& active = *cellManager->cellControlPool;
    // Taken before any cell is added, since the relinking below needs to know where the new cells
    // begin.
    const std::size_t oldCount = active.size();
    const int activeWidth =
        &active == &cellManager->m_oNormalCellControlPool ? normalGridWidth : hitTargetGridWidth;
    // Rows go to both grids, each in its own width, so that both keep their grid order.
    struct Grid {
        CellList* list;
        engine::Node* container;
        int width;
    };
    const std::array<Grid, 2> grids{{
        {&cellManager->m_oNormalCellControlPool, m_oNormalCells, normalGridWidth},
        {&cellManager->m_oHitTargetCellControlPool, m_oHitTargetCells, hitTargetGridWidth},
    }};
    for (const Grid& g : grids) {
        // An empty grid must stay empty: CreateGridBySync builds a grid only when its list has no
        // cells, so rows added here would keep it from being built from the top.
        if (g.list->empty()) {
            continue;
        }
        const std::size_t firstNew = g.list->size();
        int made = 0;
        // Works in pairs, so an odd number of lines loses its last one: 11 gives 5 pairs, or 10
        // rows. The first row of each pair is unshifted, which keeps the alternation after an
        // existing shifted row.
        for (int b = 0; b < lines / 2; ++b) {
            const float y1 = lastHeight - GlobalDefine::rowHeight -
                             GlobalDefine::rowPairHeight * static_cast<float>(b);
            for (int r = 0; r < 2; ++r) {
                // One frame per row spreads the cost of making the cells and lets the gauge move.
                if (isAsync) {
                    SetGauge(static_cast<float>(made) / static_cast<float>(lines));
                    co_await engine::NextFrame();
                }
                const int h = g.width / 2;
                for (int j = -h; j <= g.width - h - 1; ++j) {
                    CreateCell(*g.container, *g.list,
                               {static_cast<float>(j) + (r == 0 ? 0.0f : 0.5f),
                                y1 - (r == 0 ? 0.0f : GlobalDefine::rowHeight)},
                               g.width);
                }
                ++made;
            }
        }
        // The cells of a grid that is not shown take no part in queries; its older cells were
        // switched off when the grid was last hidden or grown.
        if (g.list != &active && collisionWorld != nullptr) {
            for (std::size_t i = firstNew; i < g.list->size(); ++i) {
                collisionWorld->SetEnabled((*g.list)[i]->colliderId, false);
            }
        }
    }
    // The old last row links to the first new row.
    const std::size_t firstRelinked =
        oldCount >= static_cast<std::size_t>(activeWidth) ? oldCount - activeWidth : 0;
    // With 330 old cells at width 11 the loop starts at 319, the first cell of the old last row.
    // Rows above it have the same neighbours as before. The hidden grid is not linked here,
    // because ActivateGrid links all its cells when it is shown.
    for (std::size_t i = firstRelinked; i < active.size(); ++i) {
        active[i]->AroundCellSet(active, activeWidth);
    }
    // Both lists may have grown, so the work lists need room for the new larger size.
    cellManager->ReserveWorkLists(std::max(cellManager->m_oNormalCellControlPool.size(),
                                           cellManager->m_oHitTargetCellControlPool.size()));
    // Every new collider was placed where its cell is when it was made, and the board has not
    // moved since, so the colliders of the older cells need no update either.
    loadingPercent = 1.0f;
    lastCellIndex = cellNumbering - 1;
    if (!isAsync) {
        isLoading = false;
        co_return;
    }
    SetGauge(1.0f);
    ShowLoadingPanel(false);
    // The loading flag is cleared a frame after the panel is hidden, as in the start-up build.
    co_await engine::NextFrame();
    isLoading = false;
}

// Uses the fixed size of a cell, so memory that a cell's own containers allocate is not part of
// the sum.
std::size_t CellMaker::CellBytes() const {
    if (cellManager == nullptr) {
        return 0;
    }
    return (cellManager->m_oNormalCellControlPool.size() +
            cellManager->m_oHitTargetCellControlPool.size()) *
           sizeof(CellControl);
}

}  // namespace orbalune
