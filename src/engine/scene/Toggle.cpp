/*
 * Implements an on/off switch and the group that lets one switch at most stay on. Toggle and group
 * point at each other, and SetGroup and the group's OnDestroy keep both sides in step.
 */
#include "engine/scene/Toggle.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace orbalune::engine {

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_ == group) {
        return;
    }
    if (group_ != nullptr) {
        auto& list = group_->toggles_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    group_ = group;
    if (group_ != nullptr) {
        group_->toggles_.push_back(this);
        // A toggle that joins while on wins: the members already there are turned off.
        if (isOn_) {
            group_->NotifyOn(*this);
        }
    }
}

bool Toggle::Press() {
    if (!IsInteractable()) {
        return false;
    }
    if (isOn_ && group_ != nullptr && !group_->allowSwitchOff) {
        return true;  // the one on stays on
    }
    SetIsOn(!isOn_);
    return true;
}

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) {
        return;
    }
    isOn_ = value;
    UpdateGraphic();
    // The others go off before this toggle's own listeners run, so those listeners see the group
    // settled.
    if (isOn_ && group_ != nullptr) {
        group_->NotifyOn(*this);
    }
    if (notify) {
        onValueChanged.Invoke(isOn_);
    }
}

void Toggle::UpdateGraphic() {
    if (graphic_ != nullptr) {
        graphic_->SetActive(isOn_);
    }
}

Toggle* ToggleGroup::FirstActive() const {
    const auto it =
        std::find_if(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn(); });
    return it == toggles_.end() ? nullptr : *it;
}

void ToggleGroup::NotifyOn(Toggle& on) {
    // Index loop: turning one off fires its listeners, which may touch the group.
    for (std::size_t i = 0; i < toggles_.size(); ++i) {  // NOLINT(modernize-loop-convert)
        if (toggles_[i] != &on) {
            // This notifies the members turned off even when the toggle turned on was set without
            // notify. Turning off never calls NotifyOn, so the calls do not recurse by themselves.
            toggles_[i]->SetIsOn(false);
        }
    }
}

void ToggleGroup::OnDestroy() {
    for (Toggle* t : toggles_) {
        // Without this, a toggle outliving the group would reach into it from SetGroup.
        t->group_ = nullptr;
    }
    toggles_.clear();
}

}  // namespace orbalune::engine
