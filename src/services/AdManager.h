#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/CodeManager.h"
#include "engine/DateTime.h"
#include "engine/Sequence.h"
#include "services/IAdNetwork.h"
#include "services/IAdPackage.h"

namespace orbalune {

namespace engine {
class PreferenceStore;
class Runtime;
}  // namespace engine

// Wraps the ad package: starts it after a delay, keeps a banner and an interstitial loaded,
// keeps interstitials apart and off during the first minutes of a new installation, and turns
// the package's rewarded callback into the reward the player asked for. Every date and time is
// the runtime's wall clock.
class AdManager final : public IAdNetwork, public IAdPackageListener {
public:
    ORB_LOG_CLASS(AdManager);

    // Seconds after the first ad attempt of an installation before banners and interstitials.
    static constexpr int kFirstStartGraceSeconds = 180;
    // The error code of "no fill" a banner load fails with all the time; not worth a line.
    static constexpr int kBannerNoFillCode = 606;
    static constexpr std::array<AdUnit, 3> kAdUnits = {AdUnit::REWARDED_VIDEO, AdUnit::INTERSTITIAL,
                                                       AdUnit::BANNER};

    AdManager() = default;
    ~AdManager() override;
    AdManager(const AdManager&) = delete;
    AdManager& operator=(const AdManager&) = delete;
    AdManager(AdManager&&) = delete;
    AdManager& operator=(AdManager&&) = delete;

    // --- collaborators, set by the scene before Initialize ---
    engine::Runtime* runtime = nullptr;
    engine::PreferenceStore* preferenceStore = nullptr;
    IAdPackage* package = nullptr;
    // Null: the ad events go unreported.
    IAdAnalytics* analytics = nullptr;

    // The ad network's application key (a build setting; the local package needs none).
    std::string appKey;
    // Seconds counted since ads started or since the last interstitial was shown.
    int timeCount = 0;
    // An interstitial is shown only when timeCount is above this.
    int maxTimeCount = 120;
    // The slot of the rewarded video being shown.
    int rewardNum = -1;
    bool bannerOn = false;
    float secondUpdateDelay = 4.0f;
    float timeCountDleay = 1.0f;

    void Initialize();
    // Starts the loading sequence (the package itself after secondUpdateDelay) and the clock.
    void StartAds();
    [[nodiscard]] bool Started() const { return started_; }
    // The package was initialised by the loading sequence.
    [[nodiscard]] bool PackageStarted() const { return packageStarted_; }

    void Banner();
    void LoadInterstitial();
    void Interstitial() override;
    // Shows a rewarded video for slot num when one is available; false when none is.
    bool RewardVideo(int num);
    // The rewarded callback: pays the slot's reward.
    void Reward();
    void OnApplicationPause(bool pause) override;

    // --- IAdNetwork ---
    [[nodiscard]] bool IsRewardVideoReady() const override;
    bool RequestRewardVideo(ERewardVideoSlot slot, RewardVideoDone onDone) override;

    // --- IAdPackageListener ---
    void BannerAdLoadedEvent() override;
    void BannerAdLoadFailedEvent(int errorCode, std::string_view description) override;
    void InterstitialAdClosedEvent() override;
    void InterstitialAdShowFailedEvent(int errorCode, std::string_view description) override;
    void RewardedVideoAdRewardedEvent(std::string_view rewardName, int rewardAmount) override;
    void RewardedVideoAdClosedEvent() override;
    void AdEvent(std::string_view callback, std::string_view detail) override;

private:
    engine::Sequence Second4Update();
    engine::Sequence TimeCount();
    // False while the first-start grace period lasts (nothing may load yet).
    bool FirstStartGraceOver();
    [[nodiscard]] engine::DateTime Now() const;
    // The wall-clock seconds since the clock last counted, whole, the fraction kept.
    int CountWallSeconds();
    void Finish(ERewardVideoResult result);

    bool started_ = false;
    bool packageStarted_ = false;
    bool paused_ = false;
    engine::DateTime counted_;
    std::int64_t leftoverTicks_ = 0;
    RewardVideoDone onDone_;
};

}  // namespace orbalune
