#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Easing.h"
#include "engine/Vec2.h"

namespace orbalune::engine {

class Time;

// Which clock drives a tween: game time stops with timeScale 0, unscaled time does not (popups
// of a paused game still slide).
enum class TimeMode : std::uint8_t { Game, Unscaled };

struct TweenHandle {
    std::uint64_t id = 0;  // 0: none

    [[nodiscard]] bool Valid() const { return id != 0; }
    bool operator==(const TweenHandle&) const = default;
};

struct TweenOptions {
    Ease ease = Ease::Linear;
    float overshoot = kDefaultBackOvershoot;
    // Seconds before the value starts to move; the value is not touched until then.
    float delay = 0.0f;
    TimeMode timeMode = TimeMode::Game;
    // Runs once, after the end value was set. Not run when the tween is killed without
    // completing.
    std::function<void()> onComplete;
};

// Animates values through setter callbacks, advanced once per frame like the sequences: a
// tween started in frame F first moves in frame F+1, and ends in the first frame at which the
// time since its start reaches delay + duration (within kWaitEpsilon); that frame sets the exact
// end value. Without a delay the start value is set at once; a tween with no delay and no
// duration sets its end value and completes inside the call.
class TweenRunner {
public:
    explicit TweenRunner(const Time& time);
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;
    TweenRunner(TweenRunner&&) = delete;
    TweenRunner& operator=(TweenRunner&&) = delete;

    TweenHandle TweenFloat(const void* owner, float from, float to, float duration,
                           std::function<void(float)> setter, TweenOptions options = {});
    TweenHandle TweenVec2(const void* owner, Vec2 from, Vec2 to, float duration,
                          std::function<void(Vec2)> setter, TweenOptions options = {});

    // Ends a tween; with complete it first jumps to the end value and runs onComplete.
    void Kill(TweenHandle handle, bool complete = false);
    void KillAll(const void* owner, bool complete = false);
    [[nodiscard]] bool IsActive(TweenHandle handle) const;
    [[nodiscard]] std::size_t ActiveCount() const;
    [[nodiscard]] std::size_t ActiveCount(const void* owner) const;

    // Advances every tween for the current frame (Time::Advance has already run).
    void Tick();

private:
    struct Tween;
    TweenHandle Start(std::unique_ptr<Tween> tween);
    [[nodiscard]] Tween* Find(TweenHandle handle) const;
    void Apply(Tween& tween, float progress);
    void Complete(Tween& tween);
    void Compact();

    const Time& time_;
    std::vector<std::unique_ptr<Tween>> tweens_;
    std::uint64_t nextId_ = 1;
    int iterating_ = 0;
};

}  // namespace orbalune::engine
