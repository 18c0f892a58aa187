/*
 * Adds up the angle turned each frame and writes z to the node; Awake stores the starting rotation
 * that OnEnable puts back.
 */
#include "ui/ObjectRotate.h"

#include "engine/Time.h"
#include "engine/scene/Node.h"

namespace orbalune {

void ObjectRotate::Awake() {
    iniRotation = node().localRotation;
}

void ObjectRotate::OnEnable() {
    if (initializeOnEnable) {
        node().localRotation = iniRotation;
        rotationEuler = {0.0f, 0.0f, 0.0f};
    }
}

void ObjectRotate::Update(const engine::Time& time) {
    const float step = degreesPerSecond * time.deltaTime();
    for (std::size_t i = 0; i < rotationEuler.size(); ++i) {
        rotationEuler[i] += rotateVector[i] * step;
    }
    float& z = rotationEuler[2];
    // At -30 degrees a second, -361 becomes -1, which looks the same on screen.
    if (z > 360.0f) {
        z -= 360.0f;
    } else if (z < -360.0f) {
        z += 360.0f;
    }
    // A flat screen turns about its normal only.
    node().localRotation = z;
}

}  // namespace orbalune
