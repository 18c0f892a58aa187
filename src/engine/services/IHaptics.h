#pragma once

namespace orbalune::engine {

// The three strengths of feedback the game uses.
enum class Haptic { Light, Medium, Success };

// The device's vibration. Whether vibration is switched on is the game's business; this plays.
class IHaptics {
public:
    virtual ~IHaptics() = default;
    IHaptics() = default;
    IHaptics(const IHaptics&) = delete;
    IHaptics& operator=(const IHaptics&) = delete;
    IHaptics(IHaptics&&) = delete;
    IHaptics& operator=(IHaptics&&) = delete;

    virtual void Play(Haptic haptic) = 0;
};

class NullHaptics final : public IHaptics {
public:
    void Play(Haptic /*haptic*/) override {}
};

}  // namespace orbalune::engine
