#pragma once

#include <functional>

#include "common/CodeManager.h"
#include "engine/scene/Component.h"

namespace orbalune::engine {
class Time;
}

namespace orbalune {

// On a window: sets the game's time scale while the window is shown and, when it is hidden,
// optionally another one. Showing it also closes the other in-game popups through the hook it
// was given (the game manager's CloseAllPopup). Add it while its window is hidden and set the
// fields before the window is first shown.
class SetTimeScale : public engine::Component {
public:
    ORB_LOG_CLASS(SetTimeScale);

    bool setOnEnable = true;
    float timeScaleOnEnable = 1.0f;
    bool setOnDisable = false;
    float timeScaleOnDisable = 1.0f;

    SetTimeScale(engine::Time& time, std::function<void()> closeAllPopup);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Time& time_;
    std::function<void()> closeAllPopup_;
};

}  // namespace orbalune
