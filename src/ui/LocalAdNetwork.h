#pragma once

#include <string>

#include "common/CodeManager.h"
#include "services/IAdNetwork.h"

namespace orbalune {

namespace engine {
class Node;
}  // namespace engine

class UIManager;
class UIWindow;

// The stand-in for an ad network: a rewarded video is a short "sponsored" window over every
// screen with a countdown and a close button. Closing it before the countdown ends pays
// nothing; once it has run out the close button collects. The callback follows the close.
class LocalAdNetwork final : public IAdNetwork {
public:
    ORB_LOG_CLASS(LocalAdNetwork);

    // Seconds the "video" runs.
    static constexpr float kVideoSeconds = 5.0f;

    explicit LocalAdNetwork(UIManager& ui) : ui_(ui) {}

    // Builds the window on the screen's top canvas.
    void Build(engine::Node& canvas);

    [[nodiscard]] bool IsRewardVideoReady() const override { return !showing_; }
    bool RequestRewardVideo(ERewardVideoSlot slot, RewardVideoDone onDone) override;

    [[nodiscard]] bool Showing() const { return showing_; }
    [[nodiscard]] float SecondsLeft() const { return left_; }
    // The close button: rewarded when the countdown has run out.
    void Close();
    // Runs the countdown out at once (a script that watches the whole video).
    void Finish() { left_ = 0.0f; }

private:
    void Tick(float dt);

    UIManager& ui_;
    UIWindow* window_ = nullptr;
    bool showing_ = false;
    float left_ = 0.0f;
    ERewardVideoSlot slot_ = ERewardVideoSlot::FREE_COIN;
    RewardVideoDone onDone_;
    // The window the video covered, made current again when it closes.
    std::string front_;
};

}  // namespace orbalune
