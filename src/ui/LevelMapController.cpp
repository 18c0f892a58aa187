/*
 * Runs a scrolling list that recycles a few row cells, and fills each row with level buttons along
 * a winding dotted path. New data goes through ReloadData, which drops the old cells and fills
 * from row 0; afterwards OnScrolled moves cells that have left one end to the other and adds more
 * where the view is not covered. Cells stay in a list ordered by data index, each one's head
 * following from its neighbour, and distances run from the list's head whatever the direction.
 */
#include "ui/LevelMapController.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/scene/Node.h"
#include "game/GameManager.h"
#include "ui/LevelMapButton.h"

namespace orbalune {

namespace {
// The sides' places in contentPadding.
constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr int kTop = 2;
constexpr int kBottom = 3;
}  // namespace

// The point is relative to the row's centre. With 5 levels in a row of 1000, level 7 has slot 2
// and y = -500 + 200 * 2.5 = 0. The double modulo keeps slots of negative levels in range (-1
// gives 4). x depends on the level itself, not the slot, so the curve runs on across rows.
engine::Vec2 ScrollCell::PathPoint(int level, int perRow, float rowSize) {
    const int slot = perRow > 0 ? ((level % perRow) + perRow) % perRow : 0;
    const float step = perRow > 0 ? rowSize / static_cast<float>(perRow) : rowSize;
    const float y = -rowSize * 0.5f + step * (static_cast<float>(slot) + 0.5f);
    // Two waves of different length so the path never repeats its bends exactly.
    const auto t = static_cast<float>(level);
    const float x = 250.0f * std::sin(t * 0.62f) + 60.0f * std::sin(t * 0.23f + 1.0f);
    return {x, y};
}

// Row 2 with 5 buttons gets levels 10 to 14; row 0 starts with level 0, which is hidden. pathDots
// holds equal runs of dots, one run per button in order.
void ScrollCell::UpdateContent(const ScrollItem& item) {
    const int perRow = static_cast<int>(levelButtonManagers.size());
    const std::size_t dotsPerButton =
        pathDots.size() / std::max<std::size_t>(1, levelButtonManagers.size());
    for (int i = 0; i < perRow; ++i) {
        LevelButtonManager* button = levelButtonManagers[static_cast<std::size_t>(i)];
        button->level = i + item.count * perRow;
        const engine::Vec2 here = PathPoint(button->level, perRow, rowSize);
        if (button->node().rect) {
            button->node().rect->anchoredPosition = here;
        }
        // Runs even for a button about to be hidden, so that a reused one gives up the highlight.
        button->ButtonUpdate();
        // Past the last level the coming-soon cloud stands instead of grey buttons.
        const bool made = button->context == nullptr || button->context->gameManager == nullptr ||
                          button->level <= button->context->gameManager->levelCount;
        button->node().SetActive(button->level > 0 && made);
        // The next level's button is in this row or one row on.
        engine::Vec2 next = PathPoint(button->level + 1, perRow, rowSize);
        // PathPoint answers relative to the next level's own row. In the example above slot 0 lies
        // at -400 there, which is 600 from this row's centre, one step past the last slot at 400.
        if (i + 1 >= perRow) {
            next.y += rowSize;
        }
        for (std::size_t d = 0; d < dotsPerButton; ++d) {
            engine::Node* dot = pathDots[static_cast<std::size_t>(i) * dotsPerButton + d];
            // Three dots sit at 1/4, 1/2 and 3/4 of the way, clear of both end points.
            const float f =
                (static_cast<float>(d) + 1.0f) / (static_cast<float>(dotsPerButton) + 1.0f);
            if (dot->rect) {
                dot->rect->anchoredPosition = here + (next - here) * f;
            }
            dot->SetActive(button->level >= 1 && made &&
                           (button->context == nullptr || button->context->gameManager == nullptr ||
                            button->level < button->context->gameManager->levelCount));
        }
    }
}

void ScrollController::SetCellData(std::vector<ScrollItem> data) {
    cellData = std::move(data);
    ReloadData(true);
}

void ScrollController::Setup() {
    setUp_ = true;
    PlaceContent();
}

// The head is where row 0 starts: top or left normally, bottom or right when reversed.
float ScrollController::HeadPadding() const {
    if (scrollDirection == Direction::Vertical) {
        return static_cast<float>(contentPadding[scrollReverse ? kBottom : kTop]);
    }
    return static_cast<float>(contentPadding[scrollReverse ? kRight : kLeft]);
}

float ScrollController::TailPadding() const {
    if (scrollDirection == Direction::Vertical) {
        return static_cast<float>(contentPadding[scrollReverse ? kTop : kBottom]);
    }
    return static_cast<float>(contentPadding[scrollReverse ? kLeft : kRight]);
}

float ScrollController::GetCellSize(int /*index*/) const {
    return defaultCellSize;
}

// With padding 50, size 300 and spacing 20, row 2 starts at 690. This and ContentLength assume
// equal rows, so GetCellSize cannot start to vary by index without changing both.
float ScrollController::CellHead(int index) const {
    return HeadPadding() + static_cast<float>(index) * (defaultCellSize + spacing);
}

float ScrollController::ContentLength() const {
    const auto n = static_cast<float>(cellData.size());
    float length = HeadPadding() + TailPadding() + n * defaultCellSize;
    if (n > 1.0f) {
        length += (n - 1.0f) * spacing;
    }
    return std::max(length, viewportLength);
}

float ScrollController::CellsHeadEdge() const {
    return cells.empty() ? HeadPadding() : cells.front().head;
}

float ScrollController::CellsTailEdge() const {
    return cells.empty() ? TailPadding() : cells.back().tail;
}

// The content moves against the scroll: 120 along gives y = 120 in a vertical list and x = -120 in
// a horizontal one, with the sign flipped when reversed. AlongOf is the exact inverse, so change
// both together.
engine::Vec2 ScrollController::ContentPositionFor(float along) const {
    if (scrollDirection == Direction::Vertical) {
        return {0.0f, scrollReverse ? -along : along};
    }
    return {scrollReverse ? along : -along, 0.0f};
}

float ScrollController::AlongOf(engine::Vec2 contentPosition) const {
    if (scrollDirection == Direction::Vertical) {
        return scrollReverse ? -contentPosition.y : contentPosition.y;
    }
    return scrollReverse ? contentPosition.x : -contentPosition.x;
}

// Anchors and pivot sit on the head edge, so a change of length grows the tail and leaves the head
// still. The scroll position is not touched.
void ScrollController::PlaceContent() const {
    if (content == nullptr) {
        return;
    }
    if (!content->rect) {
        content->rect.emplace();
    }
    engine::RectTransform& r = *content->rect;
    const float length = ContentLength();
    if (scrollDirection == Direction::Vertical) {
        const float y = scrollReverse ? 0.0f : 1.0f;
        r.anchorMin = {0.0f, y};
        r.anchorMax = {1.0f, y};
        r.pivot = {0.5f, y};
        r.sizeDelta = {0.0f, length};
    } else {
        const float x = scrollReverse ? 1.0f : 0.0f;
        r.anchorMin = {x, 0.0f};
        r.anchorMax = {x, 1.0f};
        r.pivot = {x, 0.5f};
        r.sizeDelta = {length, 0.0f};
    }
}

void ScrollController::Place(ScrollCell& cell) const {
    engine::Node& node = *cell.node;
    if (!node.rect) {
        node.rect.emplace();
    }
    engine::RectTransform& r = *node.rect;
    const auto left = static_cast<float>(contentPadding[kLeft]);
    const auto right = static_cast<float>(contentPadding[kRight]);
    const auto top = static_cast<float>(contentPadding[kTop]);
    const auto bottom = static_cast<float>(contentPadding[kBottom]);
    const float size = cell.tail - cell.head;
    if (scrollDirection == Direction::Vertical) {
        const float y = scrollReverse ? 0.0f : 1.0f;
        r.anchorMin = {0.0f, y};
        r.anchorMax = {1.0f, y};
        r.pivot = {0.5f, y};
        // The anchors stretch across the list, so the paddings come off the width and the cell
        // shifts by half their difference: left 40 and right 20 give -60 and 10.
        r.sizeDelta = {-(left + right), size};
        r.anchoredPosition = {(left - right) * 0.5f, scrollReverse ? cell.head : -cell.head};
    } else {
        const float x = scrollReverse ? 1.0f : 0.0f;
        r.anchorMin = {x, 0.0f};
        r.anchorMax = {x, 1.0f};
        r.pivot = {x, 0.5f};
        r.sizeDelta = {size, -(top + bottom)};
        r.anchoredPosition = {scrollReverse ? -cell.head : cell.head, (bottom - top) * 0.5f};
    }
}

// Has to follow every change of sibling order, since new and recycled cells take the ends that the
// locked nodes should hold.
void ScrollController::KeepLocks() const {
    if (firstSiblingLock != nullptr) {
        firstSiblingLock->SetAsFirstSibling();
    }
    if (lastSiblingLock != nullptr) {
        lastSiblingLock->SetAsLastSibling();
    }
}

// A reset starts over at position 0 with new nodes; otherwise the live cells reread their data
// where they stand.
void ScrollController::ReloadData(bool isReset) {
    if (!setUp_) {
        Setup();
    }
    PlaceContent();
    if (isReset) {
        if (content != nullptr) {
            for (ScrollCell& cell : cells) {
                content->DestroyChild(*cell.node);
            }
        }
        cells.clear();
        createdCount_ = 0;
        scrollPosition = 0.0f;
        if (content != nullptr && content->rect) {
            content->rect->anchoredPosition = ContentPositionFor(0.0f);
        }
        // The position is already 0 and no cells are left, so this only fills the view from row 0.
        OnScrolled(0.0f);
        return;
    }
    UpdateCells();
    FillCells();
}

void ScrollController::CreateCell(int index) {
    if (content == nullptr) {
        return;
    }
    ScrollCell cell;
    cell.node = &content->AddChild("ScrollCell_" + std::to_string(index));
    if (cellObject) {
        cellObject(*cell.node, cell);
    }
    // cellObject has set up the cell by now; the head must be known before UpdateCell, which
    // derives the tail from it.
    cell.head = cells.empty() ? HeadPadding() : cells.back().tail + spacing;
    cells.push_back(std::move(cell));
    ++createdCount_;
    UpdateCell(cells.back(), index);
    KeepLocks();
}

// An index outside the data still takes up a full row but is hidden. That keeps the chain of heads
// and tails unbroken when the view reaches past either end.
void ScrollController::UpdateCell(ScrollCell& cell, int index) {
    cell.dataIndex = index;
    if (index >= 0 && index < static_cast<int>(cellData.size())) {
        cell.tail = cell.head + GetCellSize(index);
        Place(cell);
        cell.UpdateContent(cellData[static_cast<std::size_t>(index)]);
        cell.node->SetActive(true);
    } else {
        cell.tail = cell.head + defaultCellSize;
        Place(cell);
        cell.node->SetActive(false);
    }
}

// The first cell's head and index are the starting point; the others follow from the one before,
// so a first index of 4 gives 5, 6 and so on.
void ScrollController::UpdateCells() {
    if (cells.empty()) {
        return;
    }
    auto it = cells.begin();
    UpdateCell(*it, it->dataIndex);
    for (auto prev = it++; it != cells.end(); prev = it++) {
        it->head = prev->tail + spacing;
        UpdateCell(*it, prev->dataIndex + 1);
    }
}

void ScrollController::FillCells() {
    if (cells.empty()) {
        CreateCell(0);
    }
    // The right side is the head the next cell would get. The loop ends only because each new cell
    // moves it on, so size plus spacing must be positive. Without content CreateCell adds nothing,
    // and the empty test ends it.
    while (!cells.empty() && ActiveTailEdge() >= CellsTailEdge() + spacing) {
        CreateCell(cells.back().dataIndex + 1);
    }
}

void ScrollController::OnScrolled(float pos) {
    // Taken before the position is overwritten, as its sign picks the end to recycle.
    const float delta = pos - scrollPosition;
    scrollPosition = pos;
    ReuseCells(delta);
    FillCells();
}

void ScrollController::ReuseCells(float delta) {
    if (cells.empty()) {
        return;
    }
    // A jump past every live row renumbers them in place instead of cycling through the rows
    // in between one by one.
    if (ActiveHeadEdge() > CellsTailEdge() || ActiveTailEdge() < CellsHeadEdge()) {
        const float pitch = defaultCellSize + spacing;
        // With padding 50 and pitch 320, an edge at 3300 gives row 10, whose head is 3250. floor
        // also rounds down before the first row, giving -1, a hidden row.
        const auto first = static_cast<int>(std::floor((ActiveHeadEdge() - HeadPadding()) / pitch));
        cells.front().head = CellHead(first);
        cells.front().dataIndex = first;
        UpdateCells();
    }
    // A cell moves only once it lies wholly outside the view, and one cell stays behind for the
    // next to be chained to.
    if (delta > 0.0f) {
        while (cells.size() > 1 &&
               ActiveHeadEdge() >= CellsHeadEdge() + (cells.front().tail - cells.front().head)) {
            MoveCellFirstToLast();
        }
    } else if (delta < 0.0f) {
        while (cells.size() > 1 &&
               ActiveTailEdge() <= CellsTailEdge() - (cells.back().tail - cells.back().head)) {
            MoveCellLastToFirst();
        }
    }
}

void ScrollController::MoveCellFirstToLast() {
    const ScrollCell& last = cells.back();
    const int index = last.dataIndex + 1;
    const float head = last.tail + spacing;
    // splice relinks the cell without copying it, so its node and buttons are kept and only their
    // content changes.
    cells.splice(cells.end(), cells, cells.begin());
    ScrollCell& cell = cells.back();
    cell.head = head;
    UpdateCell(cell, index);
    if (scrollReverse) {
        cell.node->SetAsLastSibling();
    } else {
        cell.node->SetAsFirstSibling();
    }
    KeepLocks();
}

void ScrollController::MoveCellLastToFirst() {
    const ScrollCell& first = cells.front();
    const int index = first.dataIndex - 1;
    const float tail = first.head - spacing;
    cells.splice(cells.begin(), cells, std::prev(cells.end()));
    ScrollCell& cell = cells.front();
    // Here the tail is known and the head is worked back from it: a first row at 1650 puts the new
    // one at 1650 - 20 - 300 = 1330. UpdateCell then arrives at the same tail.
    cell.head = tail - GetCellSize(index);
    UpdateCell(cell, index);
    if (scrollReverse) {
        cell.node->SetAsFirstSibling();
    } else {
        cell.node->SetAsLastSibling();
    }
    KeepLocks();
}

}  // namespace orbalune
