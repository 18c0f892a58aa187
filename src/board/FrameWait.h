#pragma once

#include <cstdint>

#include "engine/Sequence.h"
#include "engine/Time.h"

namespace orbalune {

// A wait stepped by the board's frame tick, with the timing of the engine's Wait: it counts the
// game time of the frames after the one it began in and is over once that reaches the length
// (within kWaitEpsilon). The board steps its many short-lived objects this way because their
// waits start during a turn, when nothing may be allocated.
class FrameWait {
public:
    void Begin(const engine::Time* time) {
        elapsed_ = 0.0;
        began_ = time != nullptr ? time->frameCount() : -1;
    }
    // Counts this frame once; true when the wait is over.
    bool Step(const engine::Time& time, float seconds, bool realtime = false) {
        if (time.frameCount() == began_) {
            return false;
        }
        began_ = -1;
        elapsed_ += realtime ? time.unscaledDeltaTime() : time.deltaTime();
        return elapsed_ >= static_cast<double>(seconds) - static_cast<double>(engine::kWaitEpsilon);
    }

private:
    double elapsed_ = 0.0;
    std::int64_t began_ = -1;
};

}  // namespace orbalune
