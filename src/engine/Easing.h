#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

namespace orbalune::engine {

// The easing curves the front end uses for slides, fades and scale pops. Every curve maps 0 to
// 0 and 1 to 1; the back and elastic curves overshoot in between.
enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    OutElastic,
};

// The usual back overshoot (about 10 % past the end).
inline constexpr float kDefaultBackOvershoot = 1.70158f;

// The eased progress for t in [0, 1] (t is clamped). overshoot is used by the back curves.
inline float Evaluate(Ease ease, float t, float overshoot = kDefaultBackOvershoot) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    constexpr float kPi = std::numbers::pi_v<float>;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) {
                return 4.0f * t * t * t;
            }
            const float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(t * kPi));
        case Ease::InBack:
            return t * t * ((overshoot + 1.0f) * t - overshoot);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + u * u * ((overshoot + 1.0f) * u + overshoot);
        }
        case Ease::InOutBack: {
            const float s = overshoot * 1.525f;
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return 0.5f * u * u * ((s + 1.0f) * u - s);
            }
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::OutElastic: {
            if (t <= 0.0f || t >= 1.0f) {
                return t;
            }
            constexpr float kPeriod = 0.3f;
            return std::pow(2.0f, -10.0f * t) *
                       std::sin((t - kPeriod / 4.0f) * (2.0f * kPi) / kPeriod) +
                   1.0f;
        }
    }
    return t;
}

}  // namespace orbalune::engine
