#pragma once

#include "engine/scene/Component.h"

namespace orbalune::engine {

// Settings for a whole UI subtree, as a window while it slides: alpha multiplies the drawing,
// blocksRaycasts false lets the pointer pass through, interactable false disables its controls.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace orbalune::engine
