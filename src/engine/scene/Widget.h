#pragma once

#include <string_view>

#include "engine/input/InputEvents.h"
#include "engine/scene/Component.h"

namespace orbalune::engine {

// A UI component on a node with a rect. The input router finds the topmost raycast target under
// the pointer, then hands each event to the nearest widget, from that node up through its
// ancestors, that takes that kind of event (a button's label passes its press to the button).
class Widget : public Component {
public:
    // Takes part in hit tests; a raycast target with no handler still blocks what lies below.
    bool raycastTarget = true;

    [[nodiscard]] virtual bool TakesPress() const { return false; }   // down, up, click
    [[nodiscard]] virtual bool TakesDrag() const { return false; }    // begin, drag, end
    [[nodiscard]] virtual bool TakesScroll() const { return false; }  // the wheel
    [[nodiscard]] virtual bool TakesFocus() const { return false; }   // keys and text

    virtual void OnPointerDown(const PointerEvent& e) {}
    virtual void OnPointerUp(const PointerEvent& e) {}
    // Up over the same widget that took the down, with no drag handed elsewhere in between.
    virtual void OnPointerClick(const PointerEvent& e) {}
    virtual void OnBeginDrag(const PointerEvent& e) {}
    virtual void OnDrag(const PointerEvent& e) {}
    virtual void OnEndDrag(const PointerEvent& e) {}
    virtual void OnScroll(const ScrollEvent& e) {}
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    virtual void OnKeyDown(const KeyEvent& e) {}
    virtual void OnTextInput(std::string_view utf8) {}
};

}  // namespace orbalune::engine
