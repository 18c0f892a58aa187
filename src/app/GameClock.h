#pragma once

#include <optional>

#include "common/CommandLine.h"
#include "engine/Runtime.h"
#include "engine/WallClock.h"

namespace orbalune::app {

// The wall clock a command asked for with --clock and --clock-speed, put into a runtime. It
// must outlive the runtime's use of it.
class GameClock {
public:
    void Apply(engine::Runtime& runtime, const GlobalOptions& options) {
        if (!options.clock && !options.clockSpeed) {
            return;
        }
        clock_.emplace(runtime.wallClock(), options.clock, options.clockSpeed.value_or(1.0));
        runtime.SetWallClock(*clock_);
    }

private:
    std::optional<engine::ScaledWallClock> clock_;
};

}  // namespace orbalune::app
