#pragma once

#include <optional>
#include <string>

#include "common/CodeManager.h"

namespace orbalune::app {

// The start-up's figures, counted from the process's own start (the kernel's record of it, so
// loading the program and its libraries counts too): when the first frame was shown, when the
// main screen first was, and the memory in use then. --startup-times logs them and quits.
class StartupTimes {
public:
    ORB_LOG_CLASS(StartupTimes);

    StartupTimes();

    // Milliseconds since the process started.
    [[nodiscard]] double ElapsedMs() const;

    // After each frame the window showed; mainScreen: the main screen (or the level asked for)
    // is what it showed. True once both figures are in.
    bool FrameShown(bool mainScreen);

    [[nodiscard]] std::optional<double> firstFrameMs() const { return firstFrameMs_; }
    [[nodiscard]] std::optional<double> mainScreenMs() const { return mainScreenMs_; }
    // One JSON line with the figures, for scripts.
    [[nodiscard]] std::string Json() const;

    // The process's resident memory now, in MiB; 0 where the system does not say.
    [[nodiscard]] static double ResidentMiB();

private:
    double startMs_ = 0.0;    // on the clock ElapsedMs reads
    bool bootClock_ = false;  // the kernel's start time on the boot clock, else the steady one
    std::optional<double> firstFrameMs_;
    std::optional<double> mainScreenMs_;
    double firstFrameMiB_ = 0.0;
    double mainScreenMiB_ = 0.0;
};

}  // namespace orbalune::app
