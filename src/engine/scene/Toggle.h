#pragma once

#include <vector>

#include "engine/scene/Selectable.h"
#include "engine/scene/Signal.h"

namespace orbalune::engine {

class Node;
class ToggleGroup;

// An on/off switch.
class Toggle : public Selectable {
public:
    Signal<bool> onValueChanged;

    // The check mark, shown exactly while the toggle is on.
    void SetGraphic(Node* graphic) {
        graphic_ = graphic;
        UpdateGraphic();
    }
    [[nodiscard]] Node* graphic() const { return graphic_; }

    [[nodiscard]] bool isOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    // Joins a group (nullptr leaves it); a group keeps at most one member on.
    void SetGroup(ToggleGroup* group);
    [[nodiscard]] ToggleGroup* group() const { return group_; }

    // A tap: flips the toggle; false when it cannot be used now.
    bool Press();
    void OnPointerClick(const PointerEvent& e) override { Press(); }

protected:
    void OnDestroy() override { SetGroup(nullptr); }

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void UpdateGraphic();

    bool isOn_ = false;
    Node* graphic_ = nullptr;
    ToggleGroup* group_ = nullptr;
};

// Keeps at most one of its toggles on; with allowSwitchOff false the one that is on cannot be
// tapped off.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    [[nodiscard]] const std::vector<Toggle*>& toggles() const { return toggles_; }
    [[nodiscard]] Toggle* FirstActive() const;

protected:
    void OnDestroy() override;

private:
    friend class Toggle;
    void NotifyOn(Toggle& on);
    std::vector<Toggle*> toggles_;
};

}  // namespace orbalune::engine
