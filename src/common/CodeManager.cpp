/*
 * Builds the bracketed prefixes and call listings for log lines from this thread's call chain,
 * with an optional time of day in front. The public getters share a few helpers that pick a frame
 * by its distance from the innermost one and write it out. A bad index or a chain that is too
 * short gives a message text, not an exception. The clock is the only state kept here, and all
 * threads share it.
 */
#include "common/CodeManager.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace orbalune {

namespace {

constexpr std::string_view kSelf = "CodeManager";
constexpr std::string_view kNoLevelWarning = "[Warning] StackTrace.FrameCount = ";
constexpr std::string_view kFailure = "] Failed. (The index is unvaliable.)";
constexpr std::string_view kInward = " \u2192 ";   // " → "
constexpr std::string_view kOutward = " \u2190 ";  // " ← "

LocalTimeOfDay SystemLocalTime() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Taken from the same instant as the seconds; the remainder drops the whole seconds, so 5250
    // ms leaves 250.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms)};
}

// Null stands for the system clock. As a function-local static the slot is set up on first use, so
// it is ready even for calls made during static initialisation.
std::atomic<CodeManager::Clock>& ClockSlot() {
    static std::atomic<CodeManager::Clock> clock{nullptr};
    return clock;
}

std::string NoLevel(std::size_t found) {
    return std::string(kNoLevelWarning) + std::to_string(found);
}

// "[CodeManager] [operation] Failed. (The index is unvaliable.)": the class part used by itself
// ends in "] ".
std::string Failed(std::string_view operation) {
    std::string out = "[";
    out += kSelf;
    out += "] [";
    out += operation;
    out += kFailure;
    return out;
}

// The traced frame `index` levels above the innermost one, or nullptr.
const CallFrame* FrameAt(int index) {
    const auto frames = CallChain::Frames();
    const auto level = static_cast<std::size_t>(index);
    return level < frames.size() ? &frames[frames.size() - 1 - level] : nullptr;
}

std::string ClassText(const CallFrame& frame, bool showNamespace) {
    return showNamespace ? frame.QualifiedClassName() : std::string(frame.className);
}

// The name in self appears only in the failure text for a negative index. showNamespace has no
// effect unless showClassName is set too.
std::string MethodName(std::string_view self, bool showCurrentTime, bool showNamespace,
                       bool showClassName, bool showParams, int index) {
    if (index < 0) {
        return Failed(self);
    }
    const CallFrame* frame = FrameAt(index);
    if (frame == nullptr) {
        // Reports the depth that was found: index 2 on a chain of two frames ends in "= 2".
        return NoLevel(CallChain::Depth());
    }
    std::string out = showCurrentTime ? CodeManager::FormatTime(CodeManager::Now()) : "";
    out += '[';
    if (showClassName) {
        out += ClassText(*frame, showNamespace);
        out += '.';
    }
    out += showParams ? frame->Signature() : std::string(frame->operation);
    out += "] ";
    return out;
}

std::string MethodCall(bool showClassName, bool showParams, bool fromThisMethod) {
    const auto frames = CallChain::Frames();
    std::string out;
    bool any = false;
    const auto append = [&](const CallFrame& frame) {
        // This operation is left out of the listing if it is on the chain itself.
        if (frame.operation == "GetFunctionCall") {
            return;
        }
        // The arrow goes in only after a frame has been written, so a skipped first frame leaves
        // no stray arrow at the front.
        if (any) {
            out += fromThisMethod ? kOutward : kInward;
        }
        any = true;
        out += '[';
        if (showClassName) {
            out += frame.className;
            out += '.';
        }
        out += showParams ? frame.Signature() : std::string(frame.operation);
        out += ']';
    };
    // If A.Run calls B.Step, this branch starts at the innermost frame and gives "[B.Step] ←
    // [A.Run]"; the other gives "[A.Run] → [B.Step]".
    if (fromThisMethod) {
        // Reverse iterators, not ranges::reverse_view: clang 14 rejects that view over a span.
        std::for_each(frames.rbegin(), frames.rend(), append);
    } else {
        for (const CallFrame& frame : frames) {
            append(frame);
        }
    }
    // Also reached when the chain holds nothing but skipped frames, so the count is given as 0 and
    // not as the chain's depth.
    return any ? out : NoLevel(0);
}

}  // namespace

std::string CodeManager::Prefix(std::string_view className, std::string_view operation) {
    std::string out;
    // The 4 covers the opening bracket, the dot, the closing bracket and the space, so the text is
    // built with one reservation.
    out.reserve(className.size() + operation.size() + 4);
    out += '[';
    out += className;
    out += '.';
    out += operation;
    out += "] ";
    return out;
}

std::string CodeManager::GetMethodName(bool showCurrentTime, bool showNamespace, bool showClassName,
                                       bool showParams, int index) {
    return MethodName("GetMethodName", showCurrentTime, showNamespace, showClassName, showParams,
                      index);
}

std::string CodeManager::GetClassName(bool showCurrentTime, bool showNamespace, int index) {
    if (index < 0) {
        return Failed("GetClassName");
    }
    const CallFrame* frame = FrameAt(index);
    if (frame == nullptr) {
        return NoLevel(CallChain::Depth());
    }
    std::string out = showCurrentTime ? FormatTime(Now()) : "";
    out += '[';
    out += ClassText(*frame, showNamespace);
    out += "] ";
    return out;
}

std::string CodeManager::GetFunctionName(bool showCurrentTime, bool showNamespace,
                                         bool showClassName, bool showParams, int index) {
    // Checked before the shift below: -1 plus 1 would be 0 and pass as a valid index.
    if (index < 0) {
        return Failed("GetFunctionName");
    }
    // One level further out than GetMethodName: on a chain A, B, C index 0 names B, the caller of
    // the innermost operation.
    return MethodName("GetFunctionName", showCurrentTime, showNamespace, showClassName, showParams,
                      index + 1);
}

std::string CodeManager::GetSequenceName(bool showCurrentTime, bool showNamespace,
                                         bool showClassName, bool showParams, int index) {
    if (index < 0) {
        return Failed("GetSequenceName");
    }
    // Picks the same frame as GetFunctionName for the same index; only the name in the failure
    // text differs.
    return MethodName("GetSequenceName", showCurrentTime, showNamespace, showClassName, showParams,
                      index + 1);
}

std::string CodeManager::GetMethodCall(bool showClassName, bool showParams, bool fromThisMethod) {
    return MethodCall(showClassName, showParams, fromThisMethod);
}

std::string CodeManager::GetFunctionCall(bool showClassName, bool showParams, bool fromThisMethod) {
    return MethodCall(showClassName, showParams, fromThisMethod);
}

std::string CodeManager::FormatTime(const LocalTimeOfDay& time) {
    // Hour 0 becomes 12 AM, 12 stays 12 PM and 13 becomes 1 PM.
    const int hour12 = time.hour % 12 == 0 ? 12 : time.hour % 12;
    std::array<char, 32> buffer{};
    // A normal time such as "<AM 12:05:09.007> " takes 18 characters, well within the buffer;
    // snprintf would cut off anything longer.
    std::snprintf(buffer.data(), buffer.size(), "<%s %02d:%02d:%02d.%03d> ",
                  time.hour < 12 ? "AM" : "PM", hour12, time.minute, time.second, time.millisecond);
    return buffer.data();
}

// Returns the clock that was set before, so a caller can put it back later; null restores the
// system time.
CodeManager::Clock CodeManager::SetClock(Clock clock) {
    return ClockSlot().exchange(clock);
}

LocalTimeOfDay CodeManager::Now() {
    // Loaded once, so the null test and the call see the same clock even if another thread swaps
    // it in between.
    const Clock clock = ClockSlot().load();
    return clock != nullptr ? clock() : SystemLocalTime();
}

}  // namespace orbalune
