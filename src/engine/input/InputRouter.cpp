/*
 * Turns pointer, wheel, key, pad and text input into widget calls and into a state that is kept
 * alongside them. A pointer going down is resolved once: a raycast finds the topmost widget, and
 * the search from there up through its parents picks one widget for the press and one for the
 * drag. Later moves and the release go to those two, wherever the pointer is by then. Widget hooks
 * may destroy widgets or call the router again, so widgets are remembered with liveness tokens and
 * presses are looked up again after hooks.
 */
#include "engine/input/InputRouter.h"

#include <algorithm>
#include <limits>

#include "engine/scene/Canvas.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Widget.h"

namespace orbalune::engine {
namespace {

// The topmost raycast target in this subtree under the point: later children first, children
// before their parent (they draw over it). parentRect is the parent's own rect.
Widget* Raycast(const Node& node, const Affine2& parentWorld, const Rect& parentRect, Vec2 p) {
    // An inactive node hides its whole subtree from the pointer.
    if (!node.activeSelf()) {
        return nullptr;
    }
    for (std::size_t i = 0; i < node.componentCount(); ++i) {
        const auto* group = dynamic_cast<const CanvasGroup*>(node.component(i));
        // A group that does not block raycasts lets the point through to whatever lies behind, for
        // itself and for its whole subtree.
        if (group != nullptr && group->isActiveAndEnabled() && !group->blocksRaycasts) {
            return nullptr;
        }
    }
    // A node without a rect cannot be hit itself and hands its children an empty parent rect, but
    // the children are still searched.
    const Rect localRect = node.rect ? node.rect->LocalRect(parentRect.Size()) : Rect{};
    const Affine2 world = parentWorld * node.LocalMatrixIn(parentRect);
    bool invertible = false;
    const Vec2 local = world.Inverse(&invertible).Apply(p);
    // A transform that cannot be inverted, such as one scaled to zero, has no usable local point,
    // so the node counts as not hit.
    const bool inside = invertible && node.rect && localRect.Contains(local);

    // Children may stick out of their parent, so they are searched even when the point is outside
    // it, unless the node clips them.
    if (!(node.rect && node.rect->clipChildren && !inside)) {
        // The index is tested and then lowered, so three children are visited as 2, 1, 0 and an
        // empty node is skipped without the unsigned index wrapping into the loop.
        for (std::size_t i = node.childCount(); i-- > 0;) {
            if (Widget* hit = Raycast(*node.child(i), world, localRect, p)) {
                return hit;
            }
        }
    }
    if (!inside) {
        return nullptr;
    }
    for (std::size_t i = 0; i < node.componentCount(); ++i) {
        auto* w = dynamic_cast<Widget*>(node.component(i));
        if (w != nullptr && w->raycastTarget && w->isActiveAndEnabled()) {
            return w;
        }
    }
    return nullptr;
}

PointerEvent MakeEvent(int id, Vec2 position, Vec2 last, Vec2 pressPosition) {
    return {id, position, position - last, pressPosition};
}

}  // namespace

void InputRouter::AttachTo(Runtime& runtime) {
    // A weak token, so either of the two may go first.
    const std::weak_ptr<InputRouter*> self = token_;
    runtime.Register(
        FramePhase::LateUpdate,
        [self](const Time&) {
            // Once the router is gone the token has expired and the callback does nothing.
            if (const auto alive = self.lock()) {
                (*alive)->EndFrame();
            }
        },
        std::numeric_limits<int>::max());
}

Widget* InputRouter::RaycastTarget(Vec2 screen) {
    canvases_.clear();
    scenes_.FindComponents(canvases_);
    // Later canvases in tree order lie over earlier ones of the same sorting order.
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder > b->sortingOrder;
    });
    // Within one sorting order, later first.
    for (auto first = canvases_.begin(); first != canvases_.end();) {
        auto last = std::find_if(first, canvases_.end(), [first](const Canvas* c) {
            return c->sortingOrder != (*first)->sortingOrder;
        });
        // The stable sort left equal orders in tree order, so each run is turned round. Canvases A
        // (0), B (5), C (0) sort to B, A, C and end up as B, C, A, the order in which they are
        // tried.
        std::reverse(first, last);
        first = last;
    }
    for (const Canvas* c : canvases_) {
        if (!c->isActiveAndEnabled()) {
            continue;
        }
        const Node& n = c->node();
        const Affine2 parentWorld = n.parent() != nullptr ? n.parent()->WorldMatrix() : Affine2{};
        const Rect parentRect = n.parent() != nullptr ? n.parent()->LocalRect() : Rect{};
        if (Widget* hit = Raycast(n, parentWorld, parentRect, screen)) {
            return hit;
        }
    }
    return nullptr;
}

// Walks from the hit widget's node towards the root and returns the first enabled widget that
// takes this kind of input. A hit on a label inside a button can thus press the button, while a
// list further up takes the drag. A null hit gives null.
Widget* InputRouter::Handler(Widget* hit, Kind kind) {
    for (const Node* n = hit != nullptr ? &hit->node() : nullptr; n != nullptr; n = n->parent()) {
        for (std::size_t i = 0; i < n->componentCount(); ++i) {
            auto* w = dynamic_cast<Widget*>(n->component(i));
            if (w == nullptr || !w->isActiveAndEnabled()) {
                continue;
            }
            const bool takes = kind == Kind::Press  ? w->TakesPress()
                               : kind == Kind::Drag ? w->TakesDrag()
                                                    : w->TakesScroll();
            if (takes) {
                return w;
            }
        }
    }
    return nullptr;
}

Widget* InputRouter::PressTargetAt(Vec2 screen) {
    return Handler(RaycastTarget(screen), Kind::Press);
}

// The pointer leads into presses_, so it holds only until a press is added or removed.
InputRouter::Press* InputRouter::FindPress(int pointerId) {
    const auto it = std::find_if(presses_.begin(), presses_.end(),
                                 [pointerId](const Press& p) { return p.pointerId == pointerId; });
    return it == presses_.end() ? nullptr : &*it;
}

// A widget destroyed while focused reads as no focus, without having to tell the router.
Widget* InputRouter::focused() const {
    return focusedAlive_.expired() ? nullptr : focused_;
}

void InputRouter::SetFocus(Widget* widget) {
    Widget* current = focused();
    if (current == widget) {
        return;
    }
    // Cleared before OnDeselect runs, so a hook that asks for the focus does not get the widget
    // that is losing it.
    focused_ = nullptr;
    focusedAlive_.reset();
    if (current != nullptr) {
        current->OnDeselect();
    }
    if (widget != nullptr && widget->TakesFocus()) {
        focused_ = widget;
        focusedAlive_ = widget->Liveness();
        widget->OnSelect();
    }
}

void InputRouter::PointerDown(Vec2 screen, int pointerId) {
    // Recorded before the enabled check, so the pointer state stays current while the router is
    // off. Only pointer 0 feeds it.
    if (pointerId == 0) {
        state_.SetPointer(screen, true);
    }
    if (!enabled) {
        return;
    }
    if (Press* stale = FindPress(pointerId)) {
        // A down without its up (focus lost mid-press): end the old press first.
        ReleasePress(*stale, stale->lastPosition, false);
    }
    Widget* hit = RaycastTarget(screen);
    Press p;
    p.pointerId = pointerId;
    // Press and drag are looked up separately from the same hit and may be two widgets, one or
    // none.
    p.press = Handler(hit, Kind::Press);
    p.drag = Handler(hit, Kind::Drag);
    p.pressPosition = screen;
    p.lastPosition = screen;
    if (p.press != nullptr) {
        p.pressAlive = p.press->Liveness();
    }
    if (p.drag != nullptr) {
        p.dragAlive = p.drag->Liveness();
    }
    // Pressing on nothing, or on a widget that does not take focus, clears the current focus.
    SetFocus(p.press != nullptr && p.press->TakesFocus() ? p.press : nullptr);
    presses_.push_back(p);
    // The focus hooks above may have destroyed the pressed widget, so its token is tested before
    // the call.
    if (p.press != nullptr && !p.pressAlive.expired()) {
        p.press->OnPointerDown(MakeEvent(pointerId, screen, screen, screen));
    }
}

void InputRouter::PointerMove(Vec2 screen, int pointerId) {
    if (pointerId == 0) {
        state_.MovePointer(screen);
    }
    if (!enabled) {
        return;
    }
    Press* p = FindPress(pointerId);
    if (p == nullptr) {
        return;
    }
    // Built before lastPosition is updated, because the delta is taken from it: from (10, 10) to
    // (14, 12) gives (4, 2).
    const PointerEvent e = MakeEvent(pointerId, screen, p->lastPosition, p->pressPosition);
    p->lastPosition = screen;
    // The distance is measured from where the pointer went down, so slow movement adds up. With a
    // threshold of 10, a press at (100, 100) starts to drag at (106, 108), which is exactly 10
    // away.
    if (!p->dragging && p->drag != nullptr && !p->dragAlive.expired() &&
        Distance(screen, p->pressPosition) >= dragThreshold) {
        p->dragging = true;
        // When one widget takes both press and drag, this block is skipped and its press goes on
        // through the drag.
        if (p->drag != p->press) {
            // The drag belongs elsewhere: the press ends here, without a click.
            Widget* press = p->pressAlive.expired() ? nullptr : p->press;
            // Cleared before OnPointerUp, so the later release does not send the widget a second
            // one.
            p->press = nullptr;
            p->eligibleForClick = false;
            if (press != nullptr) {
                press->OnPointerUp(e);
            }
            p = FindPress(pointerId);  // hooks may have pressed again
            if (p == nullptr) {
                return;
            }
        }
        PointerEvent begin = e;
        begin.position = p->pressPosition;
        p->drag->OnBeginDrag(begin);
        // OnBeginDrag may have released this pointer or changed the list, which would leave the
        // old pointer dangling.
        p = FindPress(pointerId);
        if (p == nullptr) {
            return;
        }
    }
    // The move that starts a drag also gets here, so OnBeginDrag is normally followed by an OnDrag
    // for the same event.
    if (p->dragging && p->drag != nullptr && !p->dragAlive.expired()) {
        p->drag->OnDrag(e);
    }
}

void InputRouter::PointerUp(Vec2 screen, int pointerId) {
    if (pointerId == 0) {
        state_.SetPointer(screen, false);
    }
    if (!enabled) {
        return;
    }
    Press* p = FindPress(pointerId);
    if (p == nullptr) {
        return;
    }
    ReleasePress(*p, screen, true);
}

void InputRouter::ReleasePress(Press& p, Vec2 screen, bool allowClick) {
    // Copied and then erased before any hook runs, so a hook that calls the router again no longer
    // finds this press and cannot release it twice. The parameter must be an element of presses_,
    // as its index is worked out from its address, and it must not be used after the erase.
    const Press done = p;
    presses_.erase(presses_.begin() + (&p - presses_.data()));
    const PointerEvent e = MakeEvent(done.pointerId, screen, done.lastPosition, done.pressPosition);
    Widget* press = done.pressAlive.expired() ? nullptr : done.press;
    // Decided before OnPointerUp, which may move or hide widgets. A click needs the release to
    // land on the same press target, so sliding off a button before letting go cancels it.
    const bool click =
        allowClick && press != nullptr && done.eligibleForClick && PressTargetAt(screen) == press;
    if (press != nullptr) {
        press->OnPointerUp(e);
        if (click && !done.pressAlive.expired()) {
            press->OnPointerClick(e);
        }
    }
    // The drag ends after the press has had its up and click, so those hooks run before OnEndDrag.
    if (done.dragging && done.drag != nullptr && !done.dragAlive.expired()) {
        done.drag->OnEndDrag(e);
    }
}

void InputRouter::Wheel(Vec2 screen, Vec2 delta) {
    // Wheel movement is added to the state even while the router is off; only the widget call is
    // held back.
    state_.AddWheel(delta);
    if (!enabled) {
        return;
    }
    if (Widget* w = Handler(RaycastTarget(screen), Kind::Scroll)) {
        w->OnScroll({screen, delta});
    }
}

void InputRouter::SecondaryButton(Vec2 screen, bool held) {
    state_.MovePointer(screen);
    // A release always lands, so the button cannot stay held while the router is off.
    if (enabled || !held) {
        state_.SetSecondary(held);
    }
}

void InputRouter::KeyDown(Key key, KeyModifiers modifiers) {
    if (!enabled) {
        return;
    }
    // Set before the widget is told, so the state already shows the key as held inside OnKeyDown.
    state_.SetKey(key, true);
    if (Widget* f = focused()) {
        f->OnKeyDown({key, modifiers});
    }
}

void InputRouter::KeyUp(Key key) {
    // Not tied to enabled, so a key let go while the router is off does not stay held.
    state_.SetKey(key, false);
}

void InputRouter::PadButtonDown(PadButton button) {
    if (enabled) {
        state_.SetPad(button, true);
    }
}

void InputRouter::PadButtonUp(PadButton button) {
    state_.SetPad(button, false);
}

void InputRouter::PadAxisMoved(PadAxis axis, float value) {
    // A stick let go always lands, so it cannot stay pushed while the router is off.
    if (enabled || value == 0.0f) {
        state_.SetPadAxis(axis, value);
    }
}

// Not const: typing changes the focused widget.
// NOLINTNEXTLINE(readability-make-member-function-const)
void InputRouter::TextInput(std::string_view utf8) {
    if (!enabled) {
        return;
    }
    if (Widget* f = focused()) {
        f->OnTextInput(utf8);
    }
}

void InputRouter::ApplicationPause(bool paused) {
    if (paused) {
        // Fingers and keys held when the app left are not held when it returns.
        while (!presses_.empty()) {
            // Each call erases its press before running hooks, which is what lets the loop end.
            // Clicks are not allowed, so leaving the app cannot trigger a button under a finger.
            ReleasePress(presses_.back(), presses_.back().lastPosition, false);
        }
        state_.ReleaseAll();
    }
    // Invoked after the releases, so on a pause listeners run when the open presses have already
    // been ended.
    onApplicationPause.Invoke(paused);
}

}  // namespace orbalune::engine
