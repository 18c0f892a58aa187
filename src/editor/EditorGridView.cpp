/*
 * Draws the editor grid by reusing scene nodes from one pool per layer. Each Update stores the
 * screen size, resets the pools' use counts, places the camera over the free area, fills the pools
 * with the cells and row numbers in view, and finally hides the nodes left over from the frame
 * before. The camera has to be placed before the cells are filled, because the visible range and
 * the level of detail both come from its position and scale. Grid data is read from the manager
 * and never changed here.
 */
#include "editor/EditorGridView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "editor/EditorKit.h"
#include "editor/EditorManager.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"

namespace orbalune {

namespace {

// World units from one row to the next, where columns are one unit apart. It only serves to work
// out which rows are in view, so it must agree with the spacing in the cells' own positions, or
// visible rows would be skipped.
constexpr float kRowPitch = 0.866f;
constexpr engine::Color kEmptyCell{0.62f, 0.66f, 0.92f, 0.13f};
constexpr engine::Color kFieldBack = engine::Color::FromBytes(6, 8, 28);
constexpr engine::Color kAreaBack = engine::Color::FromBytes(17, 21, 56);
constexpr engine::Color kOutline = engine::Color::FromBytes(255, 226, 120);
constexpr engine::Color kRowLabel = engine::Color::FromBytes(140, 146, 196);
// Row numbers stay this many pixels tall whatever the zoom.
constexpr float kRowLabelPixels = 13.0f;
// World units covered by one unit of font size; it turns a wanted pixel height into a font size
// for text that lives in the world.
constexpr float kWorldFontUnits = 0.01f;
// World units kept free on both sides of a grid that fills the area's width.
constexpr float kSideRoom = 1.5f;

// The node must have a sprite, so it has to come from a pool that isn't a text pool. The key is
// compared first, so that a node showing the same picture as last frame builds no new string.
void SetPicture(engine::Node& node, std::string_view key, engine::Color color) {
    engine::SpriteVisual& sprite = *node.sprite;
    if (sprite.pictureKey != key) {
        sprite.pictureKey = std::string(key);
    }
    sprite.color = color;
}

}  // namespace

// The manager is held by reference and must outlive the view. The camera component is added to the
// node initialised just before it, so the two members must stay declared in that order.
EditorGridView::EditorGridView(engine::Node& world, EditorManager& manager)
    : manager_(manager),
      cameraNode_(&world.AddChild("EditorCamera")),
      camera_(&cameraNode_->AddComponent<engine::Camera>()) {
    camera_->backgroundColor = EditorKit::kBar;

    // The free area in one calm colour, the grid's field a little darker on it.
    areaBack_ = &world.AddChild("AreaBackdrop");
    areaBack_->sprite.emplace();
    areaBack_->sprite->color = kAreaBack;
    areaBack_->sprite->sortingOrder = -30;

    backdrop_ = &world.AddChild("GridBackdrop");
    backdrop_->sprite.emplace();
    backdrop_->sprite->color = kFieldBack;
    backdrop_->sprite->sortingOrder = -20;

    // Sets up a pool with a parent node but no nodes of its own; Next makes those on demand and
    // gives them this order and kind.
    const auto pool = [&world](Pool& p, const char* name, int order, bool text) {
        p.holder = &world.AddChild(name);
        p.sortingOrder = order;
        p.text = text;
    };
    pool(cells_, "Cells", 0, false);
    pool(duets_, "Duets", 1, false);
    pool(specials0_, "Specials0", 2, false);
    pool(specials1_, "Specials1", 3, false);
    pool(counts_, "Counts", 4, true);
    pool(outlines_, "Outlines", 5, false);
    pool(rowLabels_, "RowLabels", 0, true);
}

std::size_t EditorGridView::nodeCount() const {
    return cells_.nodes.size() + duets_.nodes.size() + specials0_.nodes.size() +
           specials1_.nodes.size() + counts_.nodes.size() + outlines_.nodes.size() +
           rowLabels_.nodes.size();
}

// Uses the screen size and camera left by the latest Update, so points convert by the view placed
// then.
engine::Vec2 EditorGridView::ScreenToWorld(engine::Vec2 point) const {
    return camera_->ScreenToWorld(point, screen_);
}

// Hands out the next node of a pool and makes one when all are taken. Nodes below `shown` are
// still active from last frame, so only later ones are switched on: with 40 shown and 45 asked
// for, the last 5 are activated. A reused node keeps its old position and look, so the caller must
// set both.
engine::Node& EditorGridView::Next(Pool& pool) {
    if (pool.used == pool.nodes.size()) {
        engine::Node& n = pool.holder->AddChild(std::to_string(pool.nodes.size()));
        if (pool.text) {
            n.text.emplace();
            n.text->sortingOrder = pool.sortingOrder;
        } else {
            n.sprite.emplace();
            n.sprite->sortingOrder = pool.sortingOrder;
        }
        pool.nodes.push_back(&n);
    }
    engine::Node& node = *pool.nodes[pool.used];
    if (pool.used >= pool.shown) {
        node.SetActive(true);
    }
    ++pool.used;
    return node;
}

void EditorGridView::Begin() {
    for (Pool* p :
         {&cells_, &duets_, &specials0_, &specials1_, &counts_, &outlines_, &rowLabels_}) {
        p->used = 0;
    }
}

// Hides just the nodes that were active last frame and not taken in this one: with 40 shown and 30
// used, nodes 30 to 39 go dark. `shown` must be updated last, since the loop and the next frame's
// Next depend on it.
void EditorGridView::End() {
    for (Pool* p :
         {&cells_, &duets_, &specials0_, &specials1_, &counts_, &outlines_, &rowLabels_}) {
        for (std::size_t i = p->used; i < p->shown; ++i) {
            p->nodes[i]->SetActive(false);
        }
        p->shown = p->used;
    }
}

void EditorGridView::Update(const engine::Rect& area, engine::Vec2 screen) {
    screen_ = screen;
    Begin();
    shownCells_ = 0;
    // With an empty area or screen nothing is placed, which also avoids dividing by a zero size;
    // End then hides every pooled node, since none was used.
    if (area.width > 0.0f && area.height > 0.0f && screen.x > 0.0f && screen.y > 0.0f) {
        PlaceCamera(area, screen);
        FillCells(area);
    }
    End();
}

void EditorGridView::PlaceCamera(const engine::Rect& area, engine::Vec2 screen) {
    const auto& cells = manager_.cellControlPool;
    const engine::Vec2 box = manager_.cellMaker.containerPosition;
    // The editor's view is set for its own layout; here the free area is its own, so the grid
    // (with its row numbers) starts centred in it and moves with the horizontal scroll.
    float centre = box.x;
    float span = 0.0f;
    if (!cells.empty()) {
        const int width = std::max(1, manager_.gridSizeX);
        float left = cells.front().position.x - 0.5f;
        // The right edge is taken from the last cell of the first row, or the last cell there is
        // when the row is incomplete. Once there is more than one row, another half cell is added.
        const float right =
            cells[std::min(cells.size(), static_cast<std::size_t>(width)) - 1].position.x +
            (cells.size() > static_cast<std::size_t>(width) ? 1.0f : 0.5f);
        if (!manager_.cellMaker.rowLabels.empty()) {
            left = std::min(left, manager_.cellMaker.rowLabels.front().position.x - 0.6f);
        }
        centre = box.x + (left + right) * 0.5f;
        span = right - left + kSideRoom;
    }
    // The view's height sets the zoom, unless the area is too narrow for the grid's width:
    // then the whole width shows and the view's top edge stays where it was.
    const float size = std::max(manager_.cameraSize, 0.5f);
    // Pixels per world unit. An area 600 high with a half-height of 5 gives 60; if it is 800 wide
    // and the grid spans 20 units, the width allows only 40, and 40 is used.
    float scale = area.height / (2.0f * size);
    if (span > 0.0f) {
        scale = std::min(scale, area.width / span);
    }
    cellPixels_ = scale;
    // The world point that belongs at the top centre of the area: the scroll since the initial
    // camera position shifts it sideways from the grid's centre.
    const engine::Vec2 top{manager_.cameraPosX - manager_.cameraPosXInit + centre,
                           manager_.cameraPosY + size};
    const engine::Vec2 areaTop{area.x + area.width * 0.5f, area.y + area.height};
    // The camera centres its node on the screen: the point of the area's top centre, moved by
    // the distance from there to the screen's centre.
    const engine::Vec2 eye = top - (areaTop - screen * 0.5f) / scale;
    cameraNode_->localPosition = eye;
    // Half the height of the whole window in world units, not of the area, because the camera
    // draws the full window.
    camera_->orthographicSize = screen.y / (2.0f * scale);
    areaBack_->localPosition = eye + (area.Center() - screen * 0.5f) / scale;
    areaBack_->sprite->size = {area.width / scale + 2.0f, area.height / scale + 2.0f};
}

void EditorGridView::FillCells(const engine::Rect& area) {
    const auto& cells = manager_.cellControlPool;
    const int width = manager_.gridSizeX;
    // Switched off first, so that each early return below leaves no field behind.
    backdrop_->sprite->enabled = false;
    if (cells.empty() || width <= 0) {
        return;
    }
    const int rows = static_cast<int>(cells.size()) / width;
    if (rows < 1) {
        return;  // a grid of less than one row has nothing to place yet
    }
    const engine::Vec2 box = manager_.cellMaker.containerPosition;
    const engine::Vec2 lo = ScreenToWorld(area.Min());
    const engine::Vec2 hi = ScreenToWorld(area.Max());

    // The grid's field, a little darker than the frame around it.
    const float left = cells.front().position.x - 0.6f;
    const float right = cells[static_cast<std::size_t>(width) - 1].position.x + 1.1f;
    const float top = cells.front().position.y + 0.6f;
    const float bottom = cells.back().position.y - 0.6f;
    backdrop_->sprite->enabled = true;
    backdrop_->sprite->size = {right - left, top - bottom};
    backdrop_->localPosition = box + engine::Vec2{(left + right) * 0.5f, (top + bottom) * 0.5f};

    const float y0 = cells.front().position.y + box.y;
    // Rows run downwards, so the index grows as y falls. With y0 at 0 and the view from -9 down to
    // -20, rows 9 to 25 are tried. The first row may clamp to `rows`, one past the end, so a view
    // well below the grid runs no loop at all.
    const int rowFirst =
        std::clamp(static_cast<int>(std::floor((y0 - hi.y) / kRowPitch)) - 1, 0, rows);
    const int rowLast =
        std::clamp(static_cast<int>(std::ceil((y0 - lo.y) / kRowPitch)) + 1, 0, rows - 1);
    const float x0 = cells.front().position.x + box.x;
    // Columns are measured from the first cell; the extra column on each side leaves slack for
    // rows shifted against the first.
    const int colFirst = std::clamp(static_cast<int>(std::floor(lo.x - x0)) - 1, 0, width - 1);
    const int colLast = std::clamp(static_cast<int>(std::ceil(hi.x - x0)) + 1, 0, width - 1);
    const bool detail = cellPixels_ >= kDetailPixels;
    const ResourceManager_Editor& res = manager_.resources;

    for (int r = rowFirst; r <= rowLast; ++r) {
        for (int c = colFirst; c <= colLast; ++c) {
            const auto index = static_cast<std::size_t>(r) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(c);
            if (index >= cells.size()) {
                break;
            }
            const CellControl_Editor& cell = cells[index];
            const engine::Vec2 at = box + cell.position;
            // The ranges above are generous, so each cell is tested exactly here, with a little
            // over half a cell of margin to keep those cut by the edge.
            if (at.x < lo.x - 0.6f || at.x > hi.x + 0.6f || at.y < lo.y - 0.6f ||
                at.y > hi.y + 0.6f) {
                continue;
            }
            const CellLook& look = cell.look;
            const bool filled = cell.BubbleOn && (!look.bubble.empty() || !look.special0.empty());
            // Zoomed far out, empty cells get no node, which keeps the count down when many cells
            // are in view.
            if (!filled && !detail) {
                continue;
            }
            ++shownCells_;
            // The bubble, or the faint backdrop of an empty cell; small, a special shows on
            // the one layer drawn.
            std::string_view key = res.EmptyBubble();
            engine::Color color = kEmptyCell;
            if (filled) {
                // With detail on, a special without a bubble leaves the key empty, because the
                // special's own layer draws it below; giving it here too would draw it twice.
                key = !look.bubble.empty() ? look.bubble
                      : detail             ? std::string_view{}
                                           : look.special0;
                color = res.defaultColor;
            }
            if (!key.empty()) {
                engine::Node& base = Next(cells_);
                base.localPosition = at;
                SetPicture(base, key, color);
            }
            if (!detail) {
                continue;
            }
            if (!look.duet.empty()) {
                engine::Node& n = Next(duets_);
                n.localPosition = at;
                SetPicture(n, look.duet, res.defaultColor);
            }
            if (!look.special0.empty()) {
                engine::Node& n = Next(specials0_);
                n.localPosition = at;
                SetPicture(n, look.special0, res.defaultColor);
            }
            // The second special wins over the counter badge. The number itself is drawn in either
            // case when the count is above zero.
            const std::string_view overlay =
                !look.special1.empty() ? look.special1
                                       : (look.count > 0 ? res.CounterBadge() : std::string_view{});
            if (!overlay.empty()) {
                engine::Node& n = Next(specials1_);
                n.localPosition = at;
                SetPicture(n, overlay,
                           look.special1Transparent ? res.transparentColor : res.defaultColor);
            }
            if (look.count > 0) {
                engine::Node& n = Next(counts_);
                n.localPosition = at;
                engine::TextVisual& t = *n.text;
                const std::string count = std::to_string(look.count);
                if (t.text != count) {
                    t.text = count;
                }
                t.fontRole = "number";
                t.fontSize = 52.0f;
                t.color = engine::Color::White();
                t.outlineColor = kFieldBack;
                t.outlineWidth = 0.12f;
            }
            if (cell.cursorShown) {
                engine::Node& n = Next(outlines_);
                n.localPosition = at;
                SetPicture(n, res.Outline(), kOutline);
            }
        }
    }
    FillRowLabels(area, lo.y - 1.0f, hi.y + 1.0f);
}

void EditorGridView::FillRowLabels(const engine::Rect& /*area*/, float minY, float maxY) {
    const auto& labels = manager_.cellMaker.rowLabels;
    // Numbers thin out as the cells shrink, so they never run into each other.
    const int step = cellPixels_ >= 12.0f ? 1 : cellPixels_ >= 4.0f ? 5 : 10;
    const engine::Vec2 box = manager_.cellMaker.containerPosition;
    // Font size falls as cells grow: 32.5 pixels a cell gives 13 / (0.01 * 32.5) = 40. The lower
    // bound of 10 is reached at 130 pixels, and beyond that the numbers grow with the zoom.
    const float fontSize = std::clamp(
        kRowLabelPixels / (kWorldFontUnits * std::max(cellPixels_, 0.01f)), 10.0f, 4000.0f);
    for (const RowLabel& label : labels) {
        const engine::Vec2 at = box + label.position;
        if (at.y < minY || at.y > maxY || ((label.row + 1) % step != 0 && label.row != 0)) {
            continue;
        }
        engine::Node& n = Next(rowLabels_);
        n.localPosition = at;
        engine::TextVisual& t = *n.text;
        const std::string text = std::to_string(label.row + 1);
        if (t.text != text) {
            t.text = text;
        }
        t.fontSize = fontSize;
        t.fontRole = "number";
        t.color = kRowLabel;
    }
}

}  // namespace orbalune
