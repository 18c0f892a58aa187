#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/Vec2.h"
#include "game/RewardTables.h"

namespace orbalune {

namespace engine {
class Node;
}  // namespace engine

// A lucky wheel on screen: eight sectors with their prizes, turning clockwise under a fixed
// pointer at the top. Stopping eases it out from its turning speed onto the slot the rules drew
// (at least one more turn), so where it comes to rest is the prize that is paid.
class WheelView {
public:
    // Turning speed, degrees a second.
    static constexpr float kSpinSpeed = 540.0f;

    // The wheel of this diameter centred at `at` on the parent.
    void Build(engine::Node& parent, engine::Vec2 at, float size);
    // Redraws the sectors' prizes.
    void SetPrizes(const std::function<RewardTables::RewardPrize(int slot)>& prizeOf);

    // One frame: turns while spinning, slows while stopping; true on the frame it comes to rest.
    bool Update(float dt);
    void StartSpin();
    // Starts slowing onto the slot.
    void StopOn(int slot);
    // At rest on the slot now.
    void SnapTo(int slot);
    [[nodiscard]] bool Spinning() const { return mode_ == Mode::Spinning; }
    [[nodiscard]] bool Stopping() const { return mode_ == Mode::Stopping; }
    // The slot under the pointer now.
    [[nodiscard]] int SlotUnderPointer() const;
    [[nodiscard]] float angle() const { return angle_; }

    engine::Node* wheel = nullptr;

private:
    enum class Mode { Resting, Spinning, Stopping };
    void Apply();

    std::array<engine::Node*, RewardTables::kWheelSlots> icons_{};
    std::array<engine::Node*, RewardTables::kWheelSlots> amounts_{};
    Mode mode_ = Mode::Resting;
    // Degrees, counter-clockwise; the wheel turns clockwise, so it falls while turning.
    float angle_ = 0.0f;
    float from_ = 0.0f;
    float distance_ = 0.0f;
    float duration_ = 1.0f;
    float elapsed_ = 0.0f;
};

}  // namespace orbalune
