#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <vector>

#include "common/CodeManager.h"
#include "engine/Vec2.h"

namespace orbalune {

namespace engine {
class Node;
}  // namespace engine

class LevelButtonManager;

// One data item of the level map: the row number.
struct ScrollItem {
    int count = 0;
};

// One live row object. head and tail are the row's edges along the scroll, measured from the
// content's head edge (0 there, growing away from it), so the four layouts share one arithmetic.
struct ScrollCell {
    engine::Node* node = nullptr;
    int dataIndex = -1;
    float head = 0.0f;
    float tail = 0.0f;
    std::vector<LevelButtonManager*> levelButtonManagers;
    // Dots of the path from each button to the next level's, kDotsPerStep per button.
    std::vector<engine::Node*> pathDots;
    // Length of the row along the scroll (the path climbs size / N per level).
    float rowSize = 200.0f;

    static constexpr int kDotsPerStep = 3;
    // Where a level's button sits in its row (the row's centre is the origin): a winding path.
    [[nodiscard]] static engine::Vec2 PathPoint(int level, int perRow, float rowSize);

    // Button i shows level i + count * N; level 0 (the very first button) stays hidden.
    void UpdateContent(const ScrollItem& item);
};

// The recycling list: a long column (or line) of data items shown by only as many row objects as
// cover the viewport plus activePadding. Rows that scroll out at one end are moved to the other
// end and shown with the next item. The content node is positioned by whoever scrolls it (the
// scroll view); OnScrolled is told its position along the scroll.
class ScrollController {
public:
    ORB_LOG_CLASS(ScrollController);

    enum class Direction { Vertical = 0, Horizontal = 1 };

    ScrollController() = default;
    ~ScrollController() = default;
    ScrollController(const ScrollController&) = delete;
    ScrollController& operator=(const ScrollController&) = delete;
    ScrollController(ScrollController&&) = delete;
    ScrollController& operator=(ScrollController&&) = delete;

    Direction scrollDirection = Direction::Vertical;
    // Vertical: rows run from the bottom; horizontal: from the right.
    bool scrollReverse = false;
    float defaultCellSize = 200.0f;
    float spacing = 20.0f;
    // Left, right, top, bottom.
    int contentPadding[4] = {0, 0, 0, 0};  // NOLINT(modernize-avoid-c-arrays)
    float activePadding = 0.0f;
    // Length of the viewport along the scroll, in canvas units.
    float viewportLength = 1920.0f;
    // The last position along the scroll (distance of the viewport's head from the content's).
    float scrollPosition = 0.0f;

    engine::Node* content = nullptr;
    engine::Node* firstSiblingLock = nullptr;
    engine::Node* lastSiblingLock = nullptr;
    // Builds one row object under the given parent (what copying the row template does).
    std::function<void(engine::Node& parent, ScrollCell& cell)> cellObject;

    std::list<ScrollCell> cells;
    std::vector<ScrollItem> cellData;

    // Setting the data reloads with reset.
    void SetCellData(std::vector<ScrollItem> data);
    void Setup();
    void ReloadData(bool isReset);
    void OnScrolled(float pos);

    [[nodiscard]] float GetCellSize(int index) const;
    [[nodiscard]] float ContentLength() const;
    // Where the head of row index sits, from the content's head.
    [[nodiscard]] float CellHead(int index) const;

    [[nodiscard]] float ActiveHeadEdge() const { return scrollPosition - activePadding; }
    [[nodiscard]] float ActiveTailEdge() const {
        return scrollPosition + viewportLength + activePadding;
    }
    [[nodiscard]] float CellsHeadEdge() const;
    [[nodiscard]] float CellsTailEdge() const;

    // The content's anchored position for a position along the scroll, and back.
    [[nodiscard]] engine::Vec2 ContentPositionFor(float along) const;
    [[nodiscard]] float AlongOf(engine::Vec2 contentPosition) const;

    // Row objects made since the last reset (reuse keeps it at what the viewport needs).
    [[nodiscard]] std::size_t createdCount() const { return createdCount_; }

private:
    [[nodiscard]] float HeadPadding() const;
    [[nodiscard]] float TailPadding() const;
    void CreateCell(int index);
    void UpdateCell(ScrollCell& cell, int index);
    void UpdateCells();
    void FillCells();
    void ReuseCells(float delta);
    void MoveCellFirstToLast();
    void MoveCellLastToFirst();
    // Puts the row's node where its head and tail say.
    void Place(ScrollCell& cell) const;
    void PlaceContent() const;
    void KeepLocks() const;

    std::size_t createdCount_ = 0;
    bool setUp_ = false;
};

}  // namespace orbalune
