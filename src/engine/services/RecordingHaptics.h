#pragma once

#include <vector>

#include "engine/services/IHaptics.h"

namespace orbalune::engine {

// Remembers every vibration played, in order.
class RecordingHaptics final : public IHaptics {
public:
    void Play(Haptic haptic) override { played.push_back(haptic); }
    void Clear() { played.clear(); }

    std::vector<Haptic> played;
};

}  // namespace orbalune::engine
