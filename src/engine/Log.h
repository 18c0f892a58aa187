#pragma once

#include <string>
#include <string_view>

namespace orbalune::engine {

enum class LogLevel { Info, Warning, Error };

// Where log lines go. Sinks are registered with Log and must outlive their registration.
class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

// The engine's log: every line goes to every registered sink. Thread-safe, because one
// analytics callback may arrive from another thread.
class Log {
public:
    static void Write(LogLevel level, std::string_view line);
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }

    static void AddSink(ILogSink* sink);
    static void RemoveSink(ILogSink* sink);

    // The built-in console sink (standard error) is on at start; commands that print
    // machine-readable output raise its level or switch it off.
    static void SetConsoleLevel(LogLevel minimum);
    static void SetConsoleEnabled(bool enabled);
};

// Registers a sink for the lifetime of this object.
class ScopedLogSink {
public:
    explicit ScopedLogSink(ILogSink& sink) : sink_(sink) { Log::AddSink(&sink_); }
    ~ScopedLogSink() { Log::RemoveSink(&sink_); }
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;
    ScopedLogSink(ScopedLogSink&&) = delete;
    ScopedLogSink& operator=(ScopedLogSink&&) = delete;

private:
    ILogSink& sink_;
};

std::string_view ToString(LogLevel level);

}  // namespace orbalune::engine
