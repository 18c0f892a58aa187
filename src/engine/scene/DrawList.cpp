/*
 * Flattens node trees into one back-to-front list of draw items. A world walk starts from the
 * camera's matrix, appends items and sets live canvases aside; those items are sorted, then each
 * canvas is walked and its items appended behind them in the list. The order of these steps
 * matters, because SortWorld sorts the whole list and would mix UI items into the world if
 * canvases were walked first. The buffers are members, so their capacity carries over between
 * frames.
 */
#include "engine/scene/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Camera.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

namespace orbalune::engine {
namespace {

struct Walk {
    std::vector<DrawItem>& out;
    std::vector<const Canvas*>& canvases;
    Vec2 screen;
};

// The circle a node's subtree draws in lies wholly off the screen.
bool OffScreen(const Affine2& m, float radius, Vec2 screen) {
    // The longer of the two transformed axes scales the radius, so the circle still covers the
    // subtree under uneven scaling. Radius 2 at 40 pixels a unit is 80 pixels: centred at x = -90
    // it is off the screen, at x = -70 it is not.
    const float r = radius * std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    const Vec2 c = m.Translation();
    return c.x + r < 0.0f || c.x - r > screen.x || c.y + r < 0.0f || c.y - r > screen.y;
}

void Add(std::vector<DrawItem>& out, DrawItem::Kind kind, const Node& node, const Affine2& m,
         const Rect& r, float alpha, int order, bool ui) {
    // The list's size before the push is the item's own index, which makes sequence follow tree
    // order.
    out.push_back({kind, &node, m, r, alpha, order, ui, static_cast<std::uint32_t>(out.size())});
}

// The order of these blocks is the drawing order within one node wherever sortingOrder ties, since
// sequence grows with each Add. A node yields at most one Image item, for its first live Image.
void AddParts(std::vector<DrawItem>& out, const Node& n, const Affine2& m, const Rect& r,
              float alpha, bool ui) {
    if (ui) {
        for (std::size_t i = 0; i < n.componentCount(); ++i) {
            const auto* image = dynamic_cast<const Image*>(n.component(i));
            if (image != nullptr && image->isActiveAndEnabled()) {
                Add(out, DrawItem::Kind::Image, n, m, r, alpha, 0, ui);
                break;
            }
        }
    }
    if (n.sprite && n.sprite->enabled) {
        Add(out, DrawItem::Kind::Sprite, n, m, r, alpha, n.sprite->sortingOrder, ui);
    }
    if (n.particles && n.particles->playing) {
        Add(out, DrawItem::Kind::Particles, n, m, r, alpha, n.particles->sortingOrder, ui);
    }
    if (n.text && n.text->enabled) {
        Add(out, DrawItem::Kind::Text, n, m, r, alpha, n.text->sortingOrder, ui);
    }
}

// The world: everything outside canvases; canvases found on the way are kept for later.
void WalkWorld(Walk& w, const Node& n, const Affine2& parent, const Rect& parentRect) {
    if (!n.activeSelf()) {
        return;
    }
    // Tested before the component lookup and the matrix product, so idle leaf nodes stay cheap.
    if (n.childCount() == 0 && n.componentCount() == 0 && !(n.sprite && n.sprite->enabled) &&
        !(n.particles && n.particles->playing) && !(n.text && n.text->enabled)) {
        return;  // a picture layer not in use: nothing to place
    }
    if (const Canvas* c = n.GetComponent<Canvas>(); c != nullptr && c->isActiveAndEnabled()) {
        // Its subtree is left to WalkUi, so its nodes do not also appear as world items. A canvas
        // that is not live falls through and is walked as world.
        w.canvases.push_back(c);
        return;
    }
    const Affine2 m = parent * n.LocalMatrixIn(parentRect);
    if (n.cullRadius > 0.0f && OffScreen(m, n.cullRadius, w.screen)) {
        return;  // nor its children: a board's rows out of sight cost nothing
    }
    const Rect r = n.rect ? n.rect->LocalRect(parentRect.Size()) : Rect{};
    AddParts(w.out, n, m, r, 1.0f, false);
    for (std::size_t i = 0; i < n.childCount(); ++i) {
        WalkWorld(w, *n.child(i), m, r);
    }
}

void WalkUi(std::vector<DrawItem>& out, const Node& n, const Affine2& parent,
            const Rect& parentRect, float alpha) {
    if (!n.activeSelf()) {
        return;
    }
    if (const auto* g = n.GetComponent<CanvasGroup>(); g != nullptr && g->isActiveAndEnabled()) {
        alpha *= g->alpha;
    }
    const Affine2 m = parent * n.LocalMatrixIn(parentRect);
    const Rect r = n.rect ? n.rect->LocalRect(parentRect.Size()) : Rect{};
    AddParts(out, n, m, r, alpha, true);
    for (std::size_t i = 0; i < n.childCount(); ++i) {
        WalkUi(out, *n.child(i), m, r, alpha);
    }
}

}  // namespace

void DrawList::Collect(const SceneManager& scenes, Vec2 screen) {
    roots_.clear();
    for (std::size_t i = 0; i < scenes.sceneCount(); ++i) {
        roots_.push_back(&scenes.sceneAt(i)->root());
    }
    // Last, so on equal sortingOrder the persistent scene draws over the others.
    roots_.push_back(&scenes.persistentScene().root());
    Collect(roots_, screen);
}

void DrawList::Collect(std::span<const Node* const> roots, Vec2 screen) {
    items_.clear();
    canvases_.clear();
    const Camera* camera = camera_.Get(roots, [roots]() -> const Camera* {
        for (const Node* r : roots) {
            if (const Camera* c = r != nullptr ? r->GetComponentInChildren<Camera>() : nullptr) {
                return c;
            }
        }
        return nullptr;
    });
    Walk w{items_, canvases_, screen};
    const Affine2 view = camera != nullptr ? camera->WorldToScreenMatrix(screen) : Affine2{};
    for (const Node* r : roots) {
        if (r != nullptr) {
            WalkWorld(w, *r, view, Rect{});
        }
    }
    // The walk above was still needed without a camera, since it is what finds the canvases.
    if (camera == nullptr) {
        items_.clear();
    }
    SortWorld();

    // Stable, so canvases of equal sortingOrder keep the order in which the walk found them.
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (const Canvas* c : canvases_) {
        const Node& n = c->node();
        const Node* p = n.parent();
        // Starts from the parent's world matrix and not the camera's view, because a canvas's
        // world space is already screen pixels.
        WalkUi(items_, n, p != nullptr ? p->WorldMatrix() : Affine2{},
               p != nullptr ? p->LocalRect() : Rect{}, 1.0f);
    }
}

void DrawList::SortWorld() {
    if (items_.empty()) {
        return;
    }
    const auto [lo, hi] = std::minmax_element(
        items_.begin(), items_.end(),
        [](const DrawItem& a, const DrawItem& b) { return a.sortingOrder < b.sortingOrder; });
    const long long low = lo->sortingOrder;
    // Computed in long long because the difference of two distant ints can overflow int.
    const long long span = static_cast<long long>(hi->sortingOrder) - low + 1;
    // All orders are equal, so the list is already in tree order.
    if (span == 1) {
        return;
    }
    if (span > 4096) {
        // Orders far apart: a plain sort on both keys (a stable sort would allocate).
        std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
            return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder
                                                    : a.sequence < b.sequence;
        });
        return;
    }
    // Few orders, as sprites use: a counting sort keeps tree order within each.
    counts_.assign(static_cast<std::size_t>(span) + 1, 0);
    // Counts go in one slot late, so that after the running sum counts_[k] is the first output
    // index for order low + k. Orders 5, 3, 5 give 0, 1, 0, 2, then 0, 1, 1, 3: the 3 goes to
    // index 0 and the 5s to 1 and 2.
    for (const DrawItem& d : items_) {
        ++counts_[static_cast<std::size_t>(d.sortingOrder - low) + 1];
    }
    for (std::size_t i = 1; i < counts_.size(); ++i) {
        counts_[i] += counts_[i - 1];
    }
    scratch_.resize(items_.size());
    for (const DrawItem& d : items_) {
        scratch_[counts_[static_cast<std::size_t>(d.sortingOrder - low)]++] = d;
    }
    items_.swap(scratch_);
}

}  // namespace orbalune::engine
