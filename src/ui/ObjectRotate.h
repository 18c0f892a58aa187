#pragma once

#include <array>

#include "engine/scene/Component.h"

namespace orbalune {

// A slow decorative turn of the node it sits on, frame-rate independent. Shown again, it starts
// over from the rotation it was made with.
class ObjectRotate : public engine::Component {
public:
    ObjectRotate() { receivesUpdates = true; }

    float degreesPerSecond = -30.0f;
    std::array<float, 3> rotateVector{0.0f, 0.0f, 1.0f};
    // The angles turned so far, in degrees; z is kept within one turn either way.
    std::array<float, 3> rotationEuler{0.0f, 0.0f, 0.0f};
    bool initializeOnEnable = true;
    float iniRotation = 0.0f;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update(const engine::Time& time) override;
};

}  // namespace orbalune
