#pragma once

#include <string>
#include <string_view>

#include "common/CallChain.h"
#include "engine/Log.h"

namespace orbalune {

// The local wall-clock time of day, as the timed log prefix shows it.
struct LocalTimeOfDay {
    int hour = 0;  // 0 to 23
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// The prefix every log line starts with: "[" class "." operation "] ". Class and operation are
// always passed explicitly (see ORB_LOG_CLASS and the ORB_LOG macros), never guessed. The
// Get... operations read the operations traced with ORB_TRACE_SCOPE on this thread; index 0 is
// the innermost traced operation (the caller), 1 the one that called it, and so on.
class CodeManager {
public:
    using Clock = LocalTimeOfDay (*)();

    static std::string Prefix(std::string_view className, std::string_view operation);

    static std::string GetMethodName(bool showCurrentTime, bool showNamespace, bool showClassName,
                                     bool showParams, int index);
    static std::string GetClassName(bool showCurrentTime, bool showNamespace, int index);
    // GetMethodName for the operation one level further up.
    static std::string GetFunctionName(bool showCurrentTime, bool showNamespace, bool showClassName,
                                       bool showParams, int index);
    static std::string GetSequenceName(bool showCurrentTime, bool showNamespace, bool showClassName,
                                       bool showParams, int index);
    // The traced calls that led here: innermost first joined by " ← " when fromThisMethod,
    // else outermost first joined by " → ".
    static std::string GetMethodCall(bool showClassName, bool showParams, bool fromThisMethod);
    static std::string GetFunctionCall(bool showClassName, bool showParams, bool fromThisMethod);

    // "<PM 03:04:05.006> ": designator, 12-hour clock, minutes, seconds, milliseconds.
    static std::string FormatTime(const LocalTimeOfDay& time);
    // The clock the timed prefix reads; nullptr restores the system's local time. Returns the
    // clock it replaces.
    static Clock SetClock(Clock clock);
    static LocalTimeOfDay Now();
};

}  // namespace orbalune

// NOLINTBEGIN(cppcoreguidelines-macro-usage): only a macro sees the caller's __func__.

// Declares the class name a class logs under; put it in the class body.
#define ORB_LOG_CLASS(Name) static constexpr std::string_view kLogClass = #Name

// The log prefix for the enclosing operation of a class that declared ORB_LOG_CLASS.
#define ORB_PREFIX() ::orbalune::CodeManager::Prefix(kLogClass, static_cast<const char*>(__func__))

#define ORB_LOG(message) ::orbalune::engine::Log::Info(ORB_PREFIX() + (message))
#define ORB_WARN(message) ::orbalune::engine::Log::Warning(ORB_PREFIX() + (message))
#define ORB_ERROR(message) ::orbalune::engine::Log::Error(ORB_PREFIX() + (message))

// NOLINTEND(cppcoreguidelines-macro-usage)
