/*
 * Draws a wheel of prize slots and turns it frame by frame until a given slot rests under the
 * pointer. Build makes the nodes and must come before SetPrizes, which writes through the stored
 * icon and label pointers. StartSpin and StopOn only set up the motion, and Update then moves
 * angle_ by the elapsed time. Apply copies angle_ to the wheel node, whose child slots turn with
 * it.
 */
#include "ui/WheelView.h"

#include <cmath>

#include "engine/scene/Node.h"
#include "ui/BonusWindows.h"
#include "ui/UiKit.h"

namespace orbalune {

namespace {

constexpr float kPi = 3.14159265f;

// Brings an angle into one turn, counted from 0. fmod keeps the sign of its input, so -30 needs
// the added 360 to become 330.
float Wrap(float degrees) {
    const float r = std::fmod(degrees, 360.0f);
    return r < 0.0f ? r + 360.0f : r;
}

}  // namespace

void WheelView::Build(engine::Node& parent, engine::Vec2 at, float size) {
    wheel = &UiKit::PictureBox(parent, "Wheel", "lucky_wheel", at, {size, size});
    const float radius = size * 0.31f;
    for (int s = 0; s < RewardTables::kWheelSlots; ++s) {
        // Sine for x and cosine for y put slot 0 at the top and the others clockwise from it, so
        // slot 2 at 90 degrees sits on the right.
        const float theta = RewardTables::kWheelSlotDegrees * static_cast<float>(s);
        const float rad = theta * kPi / 180.0f;
        engine::Node& slot = UiKit::Box(*wheel, "Slot_" + std::to_string(s), UiKit::kCentre,
                                        {radius * std::sin(rad), radius * std::cos(rad)},
                                        {size * 0.2f, size * 0.3f});
        // Upright when the slot is under the pointer.
        slot.localRotation = -theta;
        const auto i = static_cast<std::size_t>(s);
        icons_[i] = &UiKit::PictureBox(slot, "Icon", "coin", {0.0f, size * 0.04f},
                                       {size * 0.12f, size * 0.12f});
        amounts_[i] = &UiKit::Label(slot, "Amount", "0", {0.0f, -size * 0.07f},
                                    {size * 0.2f, size * 0.08f}, size * 0.06f, "number");
    }
    UiKit::PictureBox(parent, "Pointer", "wheel_pointer", at + engine::Vec2{0.0f, size * 0.5f},
                      {size * 0.16f, size * 0.21f});
    Apply();
}

void WheelView::SetPrizes(const std::function<RewardTables::RewardPrize(int slot)>& prizeOf) {
    for (int s = 0; s < RewardTables::kWheelSlots; ++s) {
        const auto i = static_cast<std::size_t>(s);
        const RewardTables::RewardPrize prize = prizeOf(s);
        SetPictureKey(*icons_[i], RewardTables::PrizePicture(prize.reward));
        amounts_[i]->text->text = prize.reward == EReward::COIN
                                      ? std::to_string(prize.amount)
                                      : "x" + std::to_string(prize.amount);
    }
}

void WheelView::StartSpin() {
    mode_ = Mode::Spinning;
}

void WheelView::StopOn(int slot) {
    // The slot is under the pointer when the angle is 45 degrees times the slot (mod 360).
    const float target = RewardTables::kWheelSlotDegrees * static_cast<float>(slot);
    const float start = angle_;
    // At least one whole turn more, clockwise (falling angles).
    from_ = start;
    // From angle 100 to slot 2 at 90 degrees this gives 360 + 10 = 370, and 100 - 370 = -270 wraps
    // to 90.
    distance_ = 360.0f + Wrap(start - target);
    // An ease-out cubic starts at 3 * distance / duration: the speed it turned at.
    duration_ = 3.0f * distance_ / kSpinSpeed;
    elapsed_ = 0.0f;
    mode_ = Mode::Stopping;
}

void WheelView::SnapTo(int slot) {
    mode_ = Mode::Resting;
    angle_ = RewardTables::kWheelSlotDegrees * static_cast<float>(slot);
    Apply();
}

bool WheelView::Update(float dt) {
    switch (mode_) {
        case Mode::Resting:
            return false;
        case Mode::Spinning:
            angle_ = Wrap(angle_ - kSpinSpeed * dt);
            Apply();
            return false;
        case Mode::Stopping: {
            elapsed_ += dt;
            // The clamp keeps a long frame from turning past the slot. At t = 0.5 the wheel has
            // covered 1 - 0.125 = 0.875 of the distance.
            const float t = std::min(1.0f, elapsed_ / duration_);
            const float left = 1.0f - t;
            angle_ = from_ - distance_ * (1.0f - left * left * left);
            if (t >= 1.0f) {
                mode_ = Mode::Resting;
                angle_ = Wrap(angle_);
            }
            Apply();
            return mode_ == Mode::Resting;
        }
    }
    return false;
}

int WheelView::SlotUnderPointer() const {
    // Half a slot is added so the nearest slot wins: 350 wraps to 12.5 and gives slot 0. The
    // remainder below keeps the index in range when rounding makes Wrap return 360 itself.
    const float a = Wrap(angle_ + RewardTables::kWheelSlotDegrees * 0.5f);
    return static_cast<int>(a / RewardTables::kWheelSlotDegrees) % RewardTables::kWheelSlots;
}

void WheelView::Apply() {
    if (wheel != nullptr) {
        wheel->localRotation = angle_;
    }
}

}  // namespace orbalune
