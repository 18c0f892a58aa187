/*
 * Two sequences begun by StartAds drive the ads: one initialises the ad package after a delay and
 * then keeps asking for a banner or interstitial that is absent, the other adds elapsed wall-clock
 * seconds to timeCount. Interstitial spends that count, showing an ad only when enough has built
 * up. The package answers through the listener methods, which update bannerOn, reload the
 * interstitial or settle the pending reward through Finish. The collaborators must be set first,
 * then Initialize registers the listener, then StartAds runs.
 */
#include "services/AdManager.h"

#include <string>
#include <utility>

#include "engine/Runtime.h"
#include "engine/store/PreferenceStore.h"
#include "game/PrefKeys.h"

namespace orbalune {

// Both sequences run on this object and the package keeps it as listener, so both ties are cut
// here. The runtime and the package are used for that and must still exist at this point.
AdManager::~AdManager() {
    if (runtime != nullptr) {
        runtime->sequences().StopAll(this);
    }
    if (package != nullptr) {
        package->SetListener(nullptr);
    }
}

// Overwrites a maxTimeCount set before this call.
void AdManager::Initialize() {
    maxTimeCount = 120;
    if (package == nullptr) {
        ORB_WARN("no ad package; ads stay off");
        return;
    }
    package->SetListener(this);
    const std::string id = package->AdvertiserId();
    ORB_LOG("Advertiser id : " + (id.empty() ? std::string("(none)") : id));
    package->ValidateIntegration();
}

void AdManager::StartAds() {
    if (runtime == nullptr || package == nullptr || started_) {
        return;
    }
    // A second pair of sequences would request ads twice as often, so later calls stop at this
    // flag. It stays false when a collaborator is absent, which leaves a later call free to start.
    started_ = true;
    // The baseline has to be in place before TimeCount first runs, or the first difference would
    // be measured from a default DateTime.
    counted_ = Now();
    leftoverTicks_ = 0;
    runtime->sequences().StartSequence(this, Second4Update());
    runtime->sequences().StartSequence(this, TimeCount());
}

engine::Sequence AdManager::Second4Update() {
    co_await engine::WaitRealtime(secondUpdateDelay);
    package->Init(appKey, kAdUnits);
    // Banner and LoadInterstitial return early while this is false, so it must be set before the
    // loop.
    packageStarted_ = true;
    for (;;) {
        // A load that failed is simply asked for again on the next round. During the first-start
        // grace period these calls load nothing.
        if (!package->IsInterstitialReady()) {
            LoadInterstitial();
        }
        if (!bannerOn) {
            Banner();
        }
        co_await engine::WaitRealtime(secondUpdateDelay);
    }
}

engine::Sequence AdManager::TimeCount() {
    for (;;) {
        // Measured time is added rather than one per wake, so a late wake loses nothing.
        timeCount += CountWallSeconds();
        co_await engine::WaitRealtime(timeCountDleay);
    }
}

engine::DateTime AdManager::Now() const {
    return runtime != nullptr ? runtime->wallClock().Now() : engine::DateTime{};
}

int AdManager::CountWallSeconds() {
    const engine::DateTime now = Now();
    // The fraction from the last count joins in: 0.4 s left over plus 1.7 s passed makes 2.1 s,
    // which returns 2 and keeps 0.1 s.
    std::int64_t passed = now.ticks - counted_.ticks + leftoverTicks_;
    // The baseline moves even when nothing is counted, so a step back of the clock costs one round
    // and not all the following ones.
    counted_ = now;
    // A clock set back counts nothing; time in the background is skipped on return.
    if (passed < 0 || paused_) {
        leftoverTicks_ = 0;
        return 0;
    }
    // A day is far more than any gap this counter decides; the cap keeps the sum in range.
    passed = std::min(passed, engine::DateTime::kTicksPerDay);
    leftoverTicks_ = passed % engine::DateTime::kTicksPerSecond;
    return static_cast<int>(passed / engine::DateTime::kTicksPerSecond);
}

// The first call stores the current time as the start, and later calls, also in later runs,
// measure against it. Without a store there is no grace period.
bool AdManager::FirstStartGraceOver() {
    if (preferenceStore == nullptr || !preferenceStore->Get(PrefKeys::kIsFirstStart)) {
        return true;
    }
    const engine::DateTime now = Now();
    const std::string stored = preferenceStore->Get(PrefKeys::kFirstStartTime);
    std::optional<engine::DateTime> first = engine::ParseDateTimeText(stored);
    // Empty text is normal on the first attempt, so only unreadable text is worth a warning.
    if (!stored.empty() && !first) {
        ORB_WARN("\"" + std::string(PrefKeys::kFirstStartTime.name) + "\" holds \"" +
                 stored.substr(0, 40) + "\", no date and time; counting from now");
    }
    // A moment in the future (the clock was set back) would hold the ads back for as long.
    if (!first || *first > now) {
        first = now;
        preferenceStore->Set(PrefKeys::kFirstStartTime, engine::FormatDateTimeText(now));
    }
    // With a first attempt at 12:00:00, a call at 12:02:59 sees 179 s and returns false, and one
    // at 12:03:00 sees 180 s and passes.
    if (now.SecondsSince(*first) < kFirstStartGraceSeconds) {
        return false;
    }
    // Clearing the flag ends the grace period for good, and later calls return before reading any
    // date.
    preferenceStore->Set(PrefKeys::kIsFirstStart, false);
    return true;
}

void AdManager::Banner() {
    if (package == nullptr || !packageStarted_ || !FirstStartGraceOver()) {
        return;
    }
    package->LoadBanner();
}

void AdManager::LoadInterstitial() {
    if (package == nullptr || !packageStarted_ || !FirstStartGraceOver()) {
        return;
    }
    package->LoadInterstitial();
}

void AdManager::Interstitial() {
    // With a limit of 120, a count of 120 still returns and 121 goes on.
    if (package == nullptr || timeCount <= maxTimeCount) {
        return;
    }
    if (package->IsInterstitialReady()) {
        package->ShowInterstitial();
        timeCount = 0;
        if (analytics != nullptr) {
            analytics->SendAnalytics_Interstitial_Ads_Show();
        }
        return;
    }
    // The count is kept here, so the next call can show the ad as soon as it has loaded.
    LoadInterstitial();
}

bool AdManager::RewardVideo(int num) {
    if (package == nullptr || !packageStarted_ || !package->IsRewardedVideoAvailable()) {
        return false;
    }
    rewardNum = num;
    package->ShowRewardedVideo();
    if (analytics != nullptr) {
        analytics->SendAnalytics_Video_Ads_Show();
    }
    return true;
}

void AdManager::Reward() {
    ORB_LOG("Get Reward : " + std::to_string(rewardNum));
    // Only a video asked for pays; a second rewarded callback for it finds nothing to pay.
    if (!onDone_) {
        return;
    }
    Finish(ERewardVideoResult::REWARDED);
    if (analytics != nullptr) {
        analytics->SendAnalytics_Video_Ads_Reward();
    }
}

void AdManager::Finish(ERewardVideoResult result) {
    // The callback is taken out before it runs, so it may itself request another video, which
    // RequestRewardVideo refuses while onDone_ is set.
    RewardVideoDone done = std::exchange(onDone_, nullptr);
    if (done) {
        done(result);
    }
}

void AdManager::OnApplicationPause(bool pause) {
    ORB_LOG("OnApplicationPause = " + std::string(pause ? "True" : "False"));
    // Only a real return from pause restarts the count; a false without a pause before it must not
    // discard seconds already running.
    if (!pause && paused_) {
        // Counting goes on from now: the time away is not game time.
        counted_ = Now();
        leftoverTicks_ = 0;
    }
    paused_ = pause;
    if (package != nullptr) {
        package->OnApplicationPause(pause);
    }
    Banner();
}

bool AdManager::IsRewardVideoReady() const {
    return package != nullptr && packageStarted_ && !onDone_ && package->IsRewardedVideoAvailable();
}

bool AdManager::RequestRewardVideo(ERewardVideoSlot slot, RewardVideoDone onDone) {
    // The pending check comes first, so a second request never replaces the callback of the video
    // still open. On false, onDone is not called.
    if (onDone_ || !RewardVideo(static_cast<int>(slot))) {
        return false;
    }
    onDone_ = std::move(onDone);
    return true;
}

void AdManager::BannerAdLoadedEvent() {
    ORB_LOG("BannerAdLoadedEvent");
    bannerOn = true;
}

void AdManager::BannerAdLoadFailedEvent(int errorCode, std::string_view description) {
    if (errorCode != kBannerNoFillCode) {
        ORB_LOG("BannerAdLoadFailedEvent code : " + std::to_string(errorCode) +
                " description : " + std::string(description));
    }
    // Second4Update sees this on its next round and asks for a banner again.
    bannerOn = false;
}

void AdManager::InterstitialAdClosedEvent() {
    ORB_LOG("InterstitialAdClosedEvent");
    LoadInterstitial();
}

void AdManager::InterstitialAdShowFailedEvent(int errorCode, std::string_view description) {
    ORB_LOG("InterstitialAdShowFailedEvent code : " + std::to_string(errorCode) +
            " description : " + std::string(description));
    LoadInterstitial();
}

void AdManager::RewardedVideoAdRewardedEvent(std::string_view rewardName, int rewardAmount) {
    ORB_LOG("RewardedVideoAdRewardedEvent amount : " + std::to_string(rewardAmount) +
            " name : " + std::string(rewardName));
    Reward();
}

// After a rewarded video this finds onDone_ already empty and reports nothing.
void AdManager::RewardedVideoAdClosedEvent() {
    ORB_LOG("RewardedVideoAdClosedEvent");
    // Closed before the reward: the video pays nothing.
    Finish(ERewardVideoResult::NOT_REWARDED);
}

void AdManager::AdEvent(std::string_view callback, std::string_view detail) {
    ORB_LOG(std::string(callback) + (detail.empty() ? "" : " : " + std::string(detail)));
}

}  // namespace orbalune
