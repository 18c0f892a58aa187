#pragma once

#include <functional>

namespace orbalune {

// What a rewarded video was asked for. The numbers are the slots the popups pass on
// (`OnButton_RequestAD_RewardVideo(num)`); the handler of a slot decides what it pays.
enum class ERewardVideoSlot : int {
    DAILY_BONUS_DOUBLE = 0,
    LUCKY_WHEEL_DOUBLE = 2,
    DAILY_MISSION_LEVEL_DOUBLE = 3,
    FREE_COIN = 4,
    CONTINUE = 5,
    SALE = 6,
    REWARD_BOX_PICK = 7,
};

// How a rewarded video ended: watched to its end (the prize is due), or closed early,
// unavailable or failed (no prize).
enum class ERewardVideoResult : int { REWARDED = 0, NOT_REWARDED = 1 };

// The screens' door to the ads. For a rewarded video `onDone` comes exactly once per accepted
// request, on the main thread, after the video has gone. A request made while another is still
// showing is refused: it returns false and `onDone` is never called, so a double tap cannot pay
// twice.
class IAdNetwork {
public:
    using RewardVideoDone = std::function<void(ERewardVideoResult)>;

    virtual ~IAdNetwork() = default;
    IAdNetwork() = default;
    IAdNetwork(const IAdNetwork&) = delete;
    IAdNetwork& operator=(const IAdNetwork&) = delete;
    IAdNetwork(IAdNetwork&&) = delete;
    IAdNetwork& operator=(IAdNetwork&&) = delete;

    // False when no video can start now (one is showing, or none is loaded).
    [[nodiscard]] virtual bool IsRewardVideoReady() const = 0;
    // Starts a video for `slot`; true when accepted (`onDone` follows later).
    virtual bool RequestRewardVideo(ERewardVideoSlot slot, RewardVideoDone onDone) = 0;
    // Between games (retry, quit, next level): an interstitial when one is due and ready.
    virtual void Interstitial() {}
    // The application went to the background (true) or came back.
    virtual void OnApplicationPause(bool /*pause*/) {}
};

}  // namespace orbalune
