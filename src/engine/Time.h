#pragma once

#include <cstdint>

namespace orbalune::engine {

// Fixed-step game time. One logic frame is 1/60 s of real time; deltaTime is that step scaled by
// timeScale (0 pauses game time), unscaledDeltaTime is not. The app feeds real time in with
// Accumulate; tests call Advance directly, one frame at a time.
class Time {
public:
    static constexpr float kFixedStep = 1.0f / 60.0f;

    // Game speed: 1 normal, 0 paused.
    float timeScale = 1.0f;

    // Values of the frame being run.
    [[nodiscard]] float deltaTime() const { return deltaTime_; }
    [[nodiscard]] float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    [[nodiscard]] double time() const { return time_; }
    [[nodiscard]] double unscaledTime() const { return unscaledTime_; }
    [[nodiscard]] std::int64_t frameCount() const { return frameCount_; }

    // Starts the next logic frame.
    void Advance() {
        unscaledDeltaTime_ = kFixedStep;
        deltaTime_ = kFixedStep * timeScale;
        time_ += deltaTime_;
        unscaledTime_ += unscaledDeltaTime_;
        ++frameCount_;
    }

    // Adds real seconds and returns how many logic frames are now due (at most maxFrames, so a
    // long stall does not spiral).
    int Accumulate(double realSeconds, int maxFrames = 8) {
        accumulator_ += realSeconds;
        int frames = 0;
        while (accumulator_ >= kFixedStep && frames < maxFrames) {
            accumulator_ -= kFixedStep;
            ++frames;
        }
        if (frames == maxFrames) {
            accumulator_ = 0.0;
        }
        return frames;
    }

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    std::int64_t frameCount_ = 0;
    double accumulator_ = 0.0;
};

}  // namespace orbalune::engine
