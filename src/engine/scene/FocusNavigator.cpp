/*
 * Tracks one focused button within a scope and draws a ring on it. The scope, the button and the
 * ring are each held as a raw pointer with a liveness token, and the accessors return null once
 * the token expires, so code here reads them through scope(), focused() and ring(). Changes of
 * focus go through Focus, which ends in PlaceRing, so the ring follows. The candidate buttons are
 * gathered afresh for each search, since buttons may come, go or be disabled in between.
 */
#include "engine/scene/FocusNavigator.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"

namespace orbalune::engine {

namespace {

Vec2 CentreOf(const Button& button) {
    const Node& n = button.node();
    return n.TransformPoint(n.LocalRect().Center());
}

bool Pressable(const Button& button) {
    return button.IsInteractable() && button.node().rect.has_value() &&
           button.node().activeInHierarchy();
}

}  // namespace

// The ring belongs to the button's node, not to this object, so it would stay in the tree if not
// removed here.
FocusNavigator::~FocusNavigator() {
    DropRing();
}

Node* FocusNavigator::scope() const {
    return scopeAlive_.expired() ? nullptr : scope_;
}

Button* FocusNavigator::focused() const {
    return focusedAlive_.expired() ? nullptr : focused_;
}

Node* FocusNavigator::ring() const {
    return ringAlive_.expired() ? nullptr : ring_;
}

void FocusNavigator::Collect(std::vector<Button*>& out) const {
    out.clear();
    if (const Node* s = scope()) {
        s->GetComponentsInChildren<Button>(out);
        std::erase_if(out, [](const Button* b) { return !Pressable(*b); });
    }
}

void FocusNavigator::SetScope(Node* scopeNode, Button* preferred) {
    // Compared with scope() and not scope_, so a new node at a destroyed scope's address still
    // counts as a new scope.
    if (scopeNode == scope()) {
        ValidateFocus();
        return;
    }
    scope_ = scopeNode;
    scopeAlive_ = scopeNode != nullptr ? scopeNode->Liveness() : std::weak_ptr<const void>();
    Collect(scratch_);
    // The preferred button is taken only if it is in the scope and pressable now; otherwise the
    // first in tree order is.
    Button* first = preferred != nullptr && std::ranges::find(scratch_, preferred) != scratch_.end()
                        ? preferred
                    : scratch_.empty() ? nullptr
                                       : scratch_.front();
    Focus(first);
}

void FocusNavigator::ValidateFocus() {
    Button* current = focused();
    if (current != nullptr && Pressable(*current)) {
        // The focus is unchanged, but the ring may have been destroyed separately, and this puts
        // it back.
        PlaceRing();
        return;
    }
    // The focused button went away or was turned off: the first one left takes it.
    Collect(scratch_);
    Focus(scratch_.empty() ? nullptr : scratch_.front());
}

void FocusNavigator::Focus(Button* button) {
    focused_ = button;
    focusedAlive_ = button != nullptr ? button->Liveness() : std::weak_ptr<const void>();
    PlaceRing();
}

bool FocusNavigator::Move(Vec2 direction) {
    const Vec2 dir = direction.Normalized();
    Button* current = focused();
    // With no focus yet, the first arrow press only lands on a button, and returns true if one was
    // found. A zero direction does not move the focus.
    if (current == nullptr || dir == Vec2{}) {
        ValidateFocus();
        return focused() != nullptr && current == nullptr;
    }
    Collect(scratch_);
    const Vec2 from = CentreOf(*current);
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : scratch_) {
        if (b == current) {
            continue;
        }
        const Vec2 d = CentreOf(*b) - from;
        const float along = d.Dot(dir);
        // Skips buttons behind, level with, or within one unit of the current centre along the
        // direction, so near-aligned neighbours do not count as lying that way.
        if (along <= 1.0f) {
            continue;
        }
        // With dir of unit length, Cross is the sideways distance. A button 100 ahead and 30 aside
        // scores 160 and loses to one 150 straight ahead.
        const float score = along + 2.0f * std::abs(d.Cross(dir));
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    if (best == nullptr) {
        return false;
    }
    Focus(best);
    return true;
}

bool FocusNavigator::Next(int step) {
    Collect(scratch_);
    if (scratch_.empty()) {
        Focus(nullptr);
        return false;
    }
    const auto count = static_cast<long>(scratch_.size());
    const auto at = std::ranges::find(scratch_, focused());
    // Without a focus in the list, the start is chosen so that +1 lands on the first button (-1 +
    // 1 = 0) and -1 on the last (0 - 1 wraps to count - 1).
    long index = at == scratch_.end() ? (step > 0 ? -1 : 0) : at - scratch_.begin();
    // The remainder of a negative number is negative in C++, so count is added before the second
    // remainder.
    index = ((index + step) % count + count) % count;
    Focus(scratch_[static_cast<std::size_t>(index)]);
    return true;
}

bool FocusNavigator::Press() {
    // Validated first, so if the focused button was turned off, the press goes to the first one
    // left.
    ValidateFocus();
    Button* current = focused();
    return current != nullptr && current->Press();
}

void FocusNavigator::ShowRing(bool shown) {
    ringShown_ = shown;
    PlaceRing();
}

// If the ring was already destroyed along with its button, ring() is null and only the stale
// pointer is cleared.
void FocusNavigator::DropRing() {
    if (Node* r = ring()) {
        if (Node* parent = r->parent()) {
            parent->DestroyChild(*r);
        }
    }
    ring_ = nullptr;
    ringAlive_.reset();
}

void FocusNavigator::PlaceRing() {
    Button* current = focused();
    if (!ringShown_ || current == nullptr) {
        DropRing();
        return;
    }
    Node& target = current->node();
    Node* r = ring();
    // Already on this button. The bars are not rebuilt, so a changed ringColor shows only on the
    // next ring made.
    if (r != nullptr && r->parent() == &target) {
        return;
    }
    DropRing();
    Node& made = target.AddChild(kRingName);
    made.rect.emplace();
    // The ring reaches 6 + 8 = 14 units beyond the button on each side. The bars' pivots lie on
    // its outer edge, so they grow inward by 8 and leave the gap of 6.
    const float out = kRingGap + kRingWidth;
    made.rect->Stretch({-out, -out}, {-out, -out});
    // Left, right, bottom, top bars along the ring's edges.
    struct Bar {
        Vec2 anchorMin, anchorMax, sizeDelta, pivot;
    };
    const std::array<Bar, 4> bars{{
        {{0.0f, 0.0f}, {0.0f, 1.0f}, {kRingWidth, 0.0f}, {0.0f, 0.5f}},
        {{1.0f, 0.0f}, {1.0f, 1.0f}, {kRingWidth, 0.0f}, {1.0f, 0.5f}},
        {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, kRingWidth}, {0.5f, 0.0f}},
        {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, kRingWidth}, {0.5f, 1.0f}},
    }};
    for (std::size_t i = 0; i < bars.size(); ++i) {
        Node& bar = made.AddChild("Bar_" + std::to_string(i));
        bar.rect.emplace();
        bar.rect->anchorMin = bars[i].anchorMin;
        bar.rect->anchorMax = bars[i].anchorMax;
        bar.rect->pivot = bars[i].pivot;
        bar.rect->sizeDelta = bars[i].sizeDelta;
        bar.rect->anchoredPosition = {};
        auto& image = bar.AddComponent<Image>();
        image.color = ringColor;
        // Keeps the bars from taking the pointer from what lies beneath them.
        image.raycastTarget = false;
    }
    ring_ = &made;
    ringAlive_ = made.Liveness();
}

}  // namespace orbalune::engine
