#pragma once

#include <span>
#include <string>
#include <string_view>

namespace orbalune {

// The ad units an ad package is started with, in the order they are asked for.
enum class AdUnit : int { REWARDED_VIDEO = 0, INTERSTITIAL = 1, BANNER = 2 };

// What an ad package reports back. Calls come on the main thread (a package that answers on
// another thread posts them to the frame loop first). Names follow the mediation callbacks.
class IAdPackageListener {
public:
    virtual ~IAdPackageListener() = default;
    IAdPackageListener() = default;
    IAdPackageListener(const IAdPackageListener&) = delete;
    IAdPackageListener& operator=(const IAdPackageListener&) = delete;
    IAdPackageListener(IAdPackageListener&&) = delete;
    IAdPackageListener& operator=(IAdPackageListener&&) = delete;

    virtual void BannerAdLoadedEvent() = 0;
    virtual void BannerAdLoadFailedEvent(int errorCode, std::string_view description) = 0;
    virtual void InterstitialAdClosedEvent() = 0;
    virtual void InterstitialAdShowFailedEvent(int errorCode, std::string_view description) = 0;
    // The player watched enough of the video for its reward.
    virtual void RewardedVideoAdRewardedEvent(std::string_view rewardName, int rewardAmount) = 0;
    // The video is gone, rewarded or not.
    virtual void RewardedVideoAdClosedEvent() = 0;
    // Every other callback of the package (opened, clicked, availability ...): a log line.
    virtual void AdEvent(std::string_view callback, std::string_view detail) = 0;
};

// An ad-mediation package: banners, interstitials and rewarded videos. The desktop build has a
// local one that shows the game's own content; a phone build puts the real mediation here.
class IAdPackage {
public:
    virtual ~IAdPackage() = default;
    IAdPackage() = default;
    IAdPackage(const IAdPackage&) = delete;
    IAdPackage& operator=(const IAdPackage&) = delete;
    IAdPackage(IAdPackage&&) = delete;
    IAdPackage& operator=(IAdPackage&&) = delete;

    virtual void SetListener(IAdPackageListener* listener) = 0;
    // The device's advertiser id, for the developer log ("" when there is none).
    [[nodiscard]] virtual std::string AdvertiserId() const = 0;
    // The package's own integration self-check; it only logs.
    virtual void ValidateIntegration() = 0;
    virtual void Init(std::string_view appKey, std::span<const AdUnit> units) = 0;

    [[nodiscard]] virtual bool IsInterstitialReady() const = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;
    // An adaptive-size banner at the bottom; shown by the package once loaded.
    virtual void LoadBanner() = 0;
    [[nodiscard]] virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual void OnApplicationPause(bool pause) = 0;
};

// The ad events of the analytics reports.
class IAdAnalytics {
public:
    virtual ~IAdAnalytics() = default;
    IAdAnalytics() = default;
    IAdAnalytics(const IAdAnalytics&) = delete;
    IAdAnalytics& operator=(const IAdAnalytics&) = delete;
    IAdAnalytics(IAdAnalytics&&) = delete;
    IAdAnalytics& operator=(IAdAnalytics&&) = delete;

    virtual void SendAnalytics_Interstitial_Ads_Show() = 0;
    virtual void SendAnalytics_Video_Ads_Show() = 0;
    virtual void SendAnalytics_Video_Ads_Reward() = 0;
};

}  // namespace orbalune
