#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Random.h"
#include "engine/SequenceRunner.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/WallClock.h"

namespace orbalune::engine {

// The phases of one logic frame, in the order they run. Sequences and then tweens advance
// between Update and Physics.
enum class FramePhase : std::uint8_t { Input, Update, Physics, LateUpdate };

struct FrameCallbackHandle {
    std::uint64_t id = 0;  // 0: none

    [[nodiscard]] bool Valid() const { return id != 0; }
    bool operator==(const FrameCallbackHandle&) const = default;
};

// The frame loop: owns the time, the sequence and tween runners and the random generator, and
// runs one logic frame per Step:
//   Time::Advance, Input callbacks, Update callbacks, sequences, tweens, Physics callbacks
//   (whoever owns a collision world moves its bodies and reports trigger contacts), LateUpdate
//   callbacks.
// Within a phase callbacks run by ascending order, then by registration. A callback registered
// during a frame first runs at the next run of its phase; one unregistered during a frame does
// not run again, even later in the same phase. A callback that throws is logged and skipped for
// that frame. The platform draws after Step.
class Runtime;

// Unregisters its callback when it goes: a manager keeps one per callback so nothing calls
// into it after it died. The runtime must outlive it.
class ScopedFrameCallback {
public:
    ScopedFrameCallback() = default;
    ScopedFrameCallback(Runtime& runtime, FrameCallbackHandle handle)
        : runtime_(&runtime), handle_(handle) {}
    ScopedFrameCallback(ScopedFrameCallback&& other) noexcept
        : runtime_(std::exchange(other.runtime_, nullptr)),
          handle_(std::exchange(other.handle_, {})) {}
    ScopedFrameCallback& operator=(ScopedFrameCallback&& other) noexcept {
        if (this != &other) {
            Reset();
            runtime_ = std::exchange(other.runtime_, nullptr);
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ScopedFrameCallback(const ScopedFrameCallback&) = delete;
    ScopedFrameCallback& operator=(const ScopedFrameCallback&) = delete;
    ~ScopedFrameCallback() { Reset(); }

    [[nodiscard]] FrameCallbackHandle handle() const { return handle_; }
    void Reset();

private:
    Runtime* runtime_ = nullptr;
    FrameCallbackHandle handle_;
};

class Runtime {
public:
    using FrameCallback = std::function<void(const Time&)>;

    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    Runtime(Runtime&&) = delete;
    Runtime& operator=(Runtime&&) = delete;

    [[nodiscard]] Time& time() { return time_; }
    [[nodiscard]] const Time& time() const { return time_; }
    [[nodiscard]] SequenceRunner& sequences() { return sequences_; }
    [[nodiscard]] TweenRunner& tweens() { return tweens_; }
    [[nodiscard]] Random& random() { return random_; }
    // The system clock unless a test put in its own (which must outlive its use).
    [[nodiscard]] const WallClock& wallClock() const { return *clock_; }
    void SetWallClock(const WallClock& clock) { clock_ = &clock; }
    void UseSystemWallClock() { clock_ = &systemClock_; }

    FrameCallbackHandle Register(FramePhase phase, FrameCallback callback, int order = 0);
    void Unregister(FrameCallbackHandle handle);
    [[nodiscard]] ScopedFrameCallback RegisterScoped(FramePhase phase, FrameCallback callback,
                                                     int order = 0) {
        return {*this, Register(phase, std::move(callback), order)};
    }

    // Runs one logic frame.
    void Step();
    // Tests and the headless sim: frames in a row.
    void StepFrames(int frames);
    // The app: feeds real seconds in and runs the frames that became due. Returns their count.
    int RunRealTime(double realSeconds);

private:
    struct Entry {
        std::uint64_t id = 0;
        int order = 0;
        FrameCallback callback;
        bool removed = false;
    };
    struct Phase {
        std::vector<Entry> entries;
        std::vector<Entry> pending;
    };
    void RunPhase(Phase& phase);

    Time time_;
    SequenceRunner sequences_{time_};
    TweenRunner tweens_{time_};
    Random random_;
    SystemWallClock systemClock_;
    const WallClock* clock_ = &systemClock_;
    Phase phases_[4];
    std::uint64_t nextId_ = 1;
    bool stepping_ = false;
};

}  // namespace orbalune::engine
