/*
 * Keeps the process-wide log state and hands each line to standard error and to the registered
 * sinks. The static methods of Log share this one state behind one mutex, so lines are delivered
 * one at a time.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

namespace orbalune::engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<ILogSink*> sinks;
    bool consoleEnabled = true;
    LogLevel consoleLevel = LogLevel::Info;
};

// Built on first use, so logging during static initialization already finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view line) {
    LogState& state = State();
    // Held while the sinks run, so a sink's Write must not log or change the registrations: the
    // mutex is not recursive.
    std::lock_guard lock(state.mutex);
    if (state.consoleEnabled && level >= state.consoleLevel) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
    for (ILogSink* sink : state.sinks) {
        sink->Write(level, line);
    }
}

void Log::AddSink(ILogSink* sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.push_back(sink);
}

void Log::RemoveSink(ILogSink* sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Drops each entry for this pointer, even if it was added twice.
    std::erase(state.sinks, sink);
}

void Log::SetConsoleLevel(LogLevel minimum) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.consoleLevel = minimum;
}

void Log::SetConsoleEnabled(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.consoleEnabled = enabled;
}

}  // namespace orbalune::engine
