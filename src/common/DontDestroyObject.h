#pragma once

#include "common/CodeManager.h"
#include "engine/scene/Component.h"

namespace orbalune {

// Keeps its object (its top-level node) alive across scene changes; says so when it finally
// goes.
class DontDestroyObject : public engine::Component {
public:
    ORB_LOG_CLASS(DontDestroyObject);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace orbalune
