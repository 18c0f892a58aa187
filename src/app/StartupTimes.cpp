/*
 * Measures how long the process took to show its first frame and its main screen, and how much
 * memory it held at each moment. The constructor fixes the zero point and the clock together, and
 * ElapsedMs has to read that same clock, since the two count from different origins. FrameShown,
 * called after each frame, records each figure once, and Json writes out what has been recorded.
 */
#include "app/StartupTimes.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#if defined(__linux__)
#include <unistd.h>
#include <ctime>
#endif

namespace orbalune::app {

namespace {

#if defined(__linux__)
// Milliseconds since boot, the clock the kernel dates a process's start on.
double BootMs() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// When this process started, in milliseconds since boot (field 22 of /proc/self/stat, in clock
// ticks); nothing when it cannot be read.
std::optional<double> ProcessStartBootMs() {
    std::ifstream in("/proc/self/stat");
    std::string stat;
    if (!in || !std::getline(in, stat)) {
        return std::nullopt;
    }
    // The command name in brackets may hold spaces: count the fields after its closing one.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    unsigned long long startTicks = 0;
    // The process id and the name are fields 1 and 2, so the first one after the bracket is 3 and
    // the start time is the 20th read here. If the line is too short, startTicks stays 0 and is
    // refused below.
    for (int i = 3; i <= 22 && fields >> field; ++i) {
        if (i == 22) {
            startTicks = std::stoull(field);
        }
    }
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (startTicks == 0 || ticksPerSecond <= 0) {
        return std::nullopt;
    }
    // With 100 ticks a second, 12345 ticks are 123450 ms.
    return static_cast<double>(startTicks) * 1000.0 / static_cast<double>(ticksPerSecond);
}
#endif

double SteadyMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

StartupTimes::StartupTimes() {
#if defined(__linux__)
    if (const std::optional<double> start = ProcessStartBootMs()) {
        startMs_ = *start;
        bootClock_ = true;
        return;
    }
#endif
    // Elsewhere the count starts here, after the program has loaded.
    startMs_ = SteadyMs();
}

double StartupTimes::ElapsedMs() const {
#if defined(__linux__)
    if (bootClock_) {
        return BootMs() - startMs_;
    }
#endif
    return SteadyMs() - startMs_;
}

bool StartupTimes::FrameShown(bool mainScreen) {
    if (!firstFrameMs_) {
        firstFrameMs_ = ElapsedMs();
        firstFrameMiB_ = ResidentMiB();
        ORB_LOG("first frame after " + std::to_string(static_cast<int>(*firstFrameMs_)) + " ms, " +
                std::to_string(static_cast<int>(firstFrameMiB_)) + " MiB resident");
    }
    // Not an else: when the very first frame already shows the main screen, one call records both
    // figures and returns true.
    if (mainScreen && !mainScreenMs_) {
        mainScreenMs_ = ElapsedMs();
        mainScreenMiB_ = ResidentMiB();
        ORB_LOG("main screen after " + std::to_string(static_cast<int>(*mainScreenMs_)) + " ms, " +
                std::to_string(static_cast<int>(mainScreenMiB_)) + " MiB resident");
    }
    return firstFrameMs_ && mainScreenMs_;
}

std::string StartupTimes::Json() const {
    std::array<char, 200> line{};
    // A time not yet recorded is written as -1, its memory as 0.0. snprintf keeps the line within
    // the buffer.
    std::snprintf(line.data(), line.size(),
                  "{\"firstFrameMs\":%.0f,\"firstFrameMiB\":%.1f,\"mainScreenMs\":%.0f,"
                  "\"mainScreenMiB\":%.1f}",
                  firstFrameMs_.value_or(-1.0), firstFrameMiB_, mainScreenMs_.value_or(-1.0),
                  mainScreenMiB_);
    return line.data();
}

double StartupTimes::ResidentMiB() {
#if defined(__linux__)
    std::ifstream in("/proc/self/statm");
    unsigned long long pages = 0;
    unsigned long long resident = 0;
    // The first two numbers count pages, in total and resident: 25600 resident pages of 4096 bytes
    // give 100 MiB.
    if (in >> pages >> resident) {
        return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
               (1024.0 * 1024.0);
    }
#endif
    return 0.0;
}

}  // namespace orbalune::app
