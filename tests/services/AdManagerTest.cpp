// The ad adapter over a recording package and a fake wall clock: the start delay, the grace
// period of a new installation (kept across restarts), the gap between interstitials counted in
// wall-clock seconds of play, and rewarded videos paying only through the rewarded callback.

#include "services/AdManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/WallClock.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "game/PrefKeys.h"

namespace orbalune {
namespace {

using engine::DateTime;

// Counts the calls it receives and answers at once, with no delay or network. Tests steer it
// through its public fields and send the video callbacks to the ad manager themselves.
class RecordingPackage final : public IAdPackage {
public:
    void SetListener(IAdPackageListener* l) override { listener = l; }
    [[nodiscard]] std::string AdvertiserId() const override { return "test-id"; }
    void ValidateIntegration() override {}
    // Counts the calls instead of setting a flag, so a second start would show. Only the number of
    // units is kept, as the span need not outlive the call.
    void Init(std::string_view /*appKey*/, std::span<const AdUnit> units) override {
        inits += 1;
        unitCount = units.size();
    }
    [[nodiscard]] bool IsInterstitialReady() const override { return interstitialReady; }
    // Each request is counted, whether or not it brings an ad. With fillInterstitials off, the
    // count rises and nothing becomes ready.
    void LoadInterstitial() override {
        ++interstitialLoads;
        interstitialReady = fillInterstitials;
    }
    // Showing uses up the loaded ad, so another one needs a new load.
    void ShowInterstitial() override {
        ++interstitialsShown;
        interstitialReady = false;
    }
    void LoadBanner() override {
        ++bannerLoads;
        // Reports the banner from within the call, so the listener is called back before
        // LoadBanner returns. Without a listener the request is just counted.
        if (listener != nullptr) {
            listener->BannerAdLoadedEvent();
        }
    }
    // Videos count as available as soon as Init has run, so a test can tell by them whether the
    // package was started.
    [[nodiscard]] bool IsRewardedVideoAvailable() const override { return inits > 0; }
    // Only counts. The rewarded and closed events are left to the test, which decides their order
    // and number.
    void ShowRewardedVideo() override { ++videosShown; }
    void OnApplicationPause(bool /*pause*/) override {}

    IAdPackageListener* listener = nullptr;
    int inits = 0;
    std::size_t unitCount = 0;
    bool fillInterstitials = true;
    bool interstitialReady = false;
    int interstitialLoads = 0;
    int interstitialsShown = 0;
    int bannerLoads = 0;
    int videosShown = 0;
};

// All events share one list, so a test sees their order across the different kinds.
class RecordingAnalytics final : public IAdAnalytics {
public:
    void SendAnalytics_Interstitial_Ads_Show() override { events.emplace_back("interstitial"); }
    void SendAnalytics_Video_Ads_Show() override { events.emplace_back("video_show"); }
    void SendAnalytics_Video_Ads_Reward() override { events.emplace_back("video_reward"); }
    std::vector<std::string> events;
};

// One launch of the game's ads: a runtime on the shared clock and store.
class Launch {
    // First: the ad manager stops its sequences on it when it goes.
    engine::Runtime runtime_;
    // Belongs to the fixture and is shared, so time goes on from one launch to the next.
    engine::FakeWallClock& clock_;

public:
    // Everything the ad manager works with is connected before Initialize is called. It holds
    // plain pointers to members of this object, so a Launch has to stay where it was built.
    Launch(engine::FakeWallClock& clock, engine::PreferenceStore& store) : clock_(clock) {
        runtime_.SetWallClock(clock);
        ads.runtime = &runtime_;
        ads.preferenceStore = &store;
        ads.package = &package;
        ads.analytics = &analytics;
        ads.Initialize();
    }
    // Real seconds of play, the wall clock running `speed` times as fast.
    void Seconds(double seconds, double speed = 1.0) {
        // Adding 0.5 rounds to the nearest whole frame, so a quotient just below a whole number
        // does not lose one. At 60 steps a second, 3.9 s are 234 frames.
        const int frames = static_cast<int>(seconds / engine::Time::kFixedStep + 0.5);
        for (int i = 0; i < frames; ++i) {
            // The clock moves before the step, so the step already sees the new time. At speed 2
            // it moves two steps' worth of time for each step of the runtime.
            clock_.AdvanceSeconds(static_cast<double>(engine::Time::kFixedStep) * speed);
            runtime_.Step();
        }
    }

    // The package and the analytics stand before ads, so they are destroyed after it and its
    // pointers stay valid to the end.
    RecordingPackage package;
    RecordingAnalytics analytics;
    AdManager ads;
};

// The clock and the store live in the fixture and not in Launch, so a second Launch within a test
// acts as a restart of the same installation. GoogleTest builds a new fixture for each test, which
// starts again at noon with an empty store.
class AdManagerTest : public ::testing::Test {
protected:
    engine::FakeWallClock clock{DateTime::FromParts(2026, 3, 5, 12)};
    engine::MemoryPreferenceStore store;
};

TEST_F(AdManagerTest, NothingLoadsBeforeThePackageStartsNorDuringTheFirstStartGrace) {
    Launch first(clock, store);
    first.ads.StartAds();
    // The checks close in on both limits. The package starts between 3.9 s and 4.1 s. The grace of
    // 180 s runs from that moment and ends at 184 s: at 174.1 s nothing is loaded yet, at 186.1 s
    // both the banner and the interstitial are.
    first.Seconds(3.9);
    EXPECT_EQ(first.package.inits, 0) << "the package starts 4 s after the ads";
    EXPECT_FALSE(first.ads.IsRewardVideoReady());
    first.Seconds(0.2);
    EXPECT_EQ(first.package.inits, 1);
    EXPECT_EQ(first.package.unitCount, 3U);
    // The stored moment is the package's start, 4 s after noon, and not the call to StartAds.
    EXPECT_EQ(store.Get(PrefKeys::kFirstStartTime), "2026-03-05 12:00:04");
    EXPECT_TRUE(first.ads.IsRewardVideoReady()) << "videos are not held back by the grace";
    first.Seconds(170.0);
    EXPECT_EQ(first.package.bannerLoads, 0);
    EXPECT_EQ(first.package.interstitialLoads, 0);
    EXPECT_TRUE(store.Get(PrefKeys::kIsFirstStart));
    first.Seconds(12.0);
    EXPECT_EQ(first.package.bannerLoads, 1) << "180 s after the first attempt";
    EXPECT_EQ(first.package.interstitialLoads, 1);
    EXPECT_TRUE(first.ads.bannerOn);
    EXPECT_FALSE(store.Get(PrefKeys::kIsFirstStart));
    first.Seconds(20.0);
    EXPECT_EQ(first.package.bannerLoads, 1) << "a loaded banner is not asked for again";
}

TEST_F(AdManagerTest, TheFirstAttemptSurvivesARestart) {
    {
        // The block ends the first launch before the second begins. What passes between them is
        // only the store and the clock.
        Launch first(clock, store);
        first.ads.StartAds();
        first.Seconds(30.0);
        EXPECT_EQ(first.package.bannerLoads, 0);
    }
    clock.AdvanceSeconds(600.0);
    Launch second(clock, store);
    second.ads.StartAds();
    // The first attempt was stored at 4 s. The second launch begins at 630 s and starts its
    // package at 634 s, so 630 s have passed and the 180 s are long over.
    second.Seconds(4.1);
    EXPECT_EQ(second.package.bannerLoads, 1) << "ten minutes later the grace is over at once";
}

TEST_F(AdManagerTest, AStoredMomentThatCannotBeReadOrLiesAheadRestartsTheGraceFromNow) {
    // The first text is no date, and the second lies years ahead of the fixture's clock in 2026,
    // so time elapsed since then would be negative. Neither may end the grace early or stretch it
    // until 2030.
    for (const char* stored : {"yesterday", "2030-01-01 00:00:00"}) {
        // Set again in each round, as both rounds share one store.
        store.Set(PrefKeys::kIsFirstStart, true);
        store.Set(PrefKeys::kFirstStartTime, stored);
        Launch launch(clock, store);
        launch.ads.StartAds();
        launch.Seconds(5.0);
        EXPECT_EQ(launch.package.bannerLoads, 0) << stored;
        // The package starts 4 s into the launch and the check comes at 5 s, so the rewritten
        // moment must be one second ago.
        EXPECT_EQ(store.Get(PrefKeys::kFirstStartTime),
                  engine::FormatDateTimeText(clock.Now().AddSeconds(-1.0)))
            << stored;
    }
}

TEST_F(AdManagerTest, InterstitialsKeepTheirGapInWallClockSecondsOfPlay) {
    // Marks the first start as over, so no grace holds back the loading and only the gap is
    // tested.
    store.Set(PrefKeys::kIsFirstStart, false);
    Launch launch(clock, store);
    launch.ads.StartAds();
    launch.Seconds(60.0);
    ASSERT_TRUE(launch.package.interstitialReady);
    launch.ads.Interstitial();
    EXPECT_EQ(launch.package.interstitialsShown, 0) << "60 s after the start";
    launch.Seconds(70.0);
    launch.ads.Interstitial();
    EXPECT_EQ(launch.package.interstitialsShown, 1) << "130 s";
    // Showing an ad sets the count back to 0, so the next gap is measured from here.
    EXPECT_EQ(launch.ads.timeCount, 0);
    EXPECT_EQ(launch.analytics.events, std::vector<std::string>{"interstitial"});
    launch.Seconds(110.0);
    launch.ads.Interstitial();
    EXPECT_EQ(launch.package.interstitialsShown, 1) << "110 s after the last";
    // A sped-up clock counts its own seconds: 12 real seconds at 2x are 24 counted.
    launch.Seconds(12.0, 2.0);
    // 110 counted seconds were too few a moment ago. The 12 real seconds add 24, which makes about
    // 134.
    EXPECT_GT(launch.ads.timeCount, 120);
    launch.ads.Interstitial();
    EXPECT_EQ(launch.package.interstitialsShown, 2);
}

// Both jumps are larger than the gap. If the hour away were counted, the interstitial at the end
// would be shown. After the clock is set back two hours, the 3 s of play may add at most 3.
TEST_F(AdManagerTest, TimeAwayAndAClockSetBackDoNotCount) {
    store.Set(PrefKeys::kIsFirstStart, false);
    Launch launch(clock, store);
    launch.ads.StartAds();
    launch.Seconds(10.0);
    const int before = launch.ads.timeCount;
    launch.ads.OnApplicationPause(true);
    clock.AdvanceSeconds(3600.0);
    launch.ads.OnApplicationPause(false);
    clock.SetUtc(clock.UtcNow().AddSeconds(-7200.0));
    launch.Seconds(3.0);
    EXPECT_LE(launch.ads.timeCount, before + 3);
    launch.ads.Interstitial();
    EXPECT_EQ(launch.package.interstitialsShown, 0);
}

TEST_F(AdManagerTest, AnInterstitialNotReadyWhenDueIsLoadedForNextTime) {
    store.Set(PrefKeys::kIsFirstStart, false);
    Launch launch(clock, store);
    // Loads are requested but bring nothing, so when the gap is over there is no ad to show.
    launch.package.fillInterstitials = false;
    launch.ads.StartAds();
    launch.Seconds(130.0);
    // How many loads were tried in 130 s is not fixed by this test, so the later checks count from
    // here.
    const int loads = launch.package.interstitialLoads;
    launch.ads.Interstitial();
    EXPECT_EQ(launch.package.interstitialsShown, 0);
    EXPECT_EQ(launch.package.interstitialLoads, loads + 1);
    // Sent by hand, since the recording package reports no failures of its own.
    launch.ads.InterstitialAdShowFailedEvent(509, "none");
    EXPECT_EQ(launch.package.interstitialLoads, loads + 2) << "a failed show loads again";
}

TEST_F(AdManagerTest, ARewardedVideoPaysWhatWasAskedOnlyThroughTheRewardedCallback) {
    Launch launch(clock, store);
    // The package was not started, so it reports no video and the request is refused. The callback
    // given here is not needed again.
    EXPECT_FALSE(launch.ads.RequestRewardVideo(ERewardVideoSlot::FREE_COIN, [](auto) {}))
        << "no video before the package started";
    launch.ads.StartAds();
    launch.Seconds(4.1);

    std::vector<ERewardVideoResult> results;
    // Both accepted requests and the refused one share this callback, so a stray answer to the
    // refused request would show up as an extra entry.
    const auto record = [&results](ERewardVideoResult r) { results.push_back(r); };
    ASSERT_TRUE(launch.ads.RequestRewardVideo(ERewardVideoSlot::CONTINUE, record));
    // The amount depends on the slot: 5 for CONTINUE, 4 for FREE_COIN further down.
    EXPECT_EQ(launch.ads.rewardNum, 5);
    EXPECT_FALSE(launch.ads.RequestRewardVideo(ERewardVideoSlot::SALE, record))
        << "one video at a time";
    launch.ads.RewardedVideoAdRewardedEvent("Reward", 1);
    // A repeated reward event must not pay twice, and closing the video after a reward adds no
    // second answer. The result is a single REWARDED.
    launch.ads.RewardedVideoAdRewardedEvent("Reward", 1);
    launch.ads.RewardedVideoAdClosedEvent();
    EXPECT_EQ(results, std::vector<ERewardVideoResult>{ERewardVideoResult::REWARDED});

    results.clear();
    // The closed event above freed the manager for another request. This time closing comes
    // without a reward, which answers NOT_REWARDED.
    ASSERT_TRUE(launch.ads.RequestRewardVideo(ERewardVideoSlot::FREE_COIN, record));
    EXPECT_EQ(launch.ads.rewardNum, 4);
    launch.ads.RewardedVideoAdClosedEvent();
    EXPECT_EQ(results, std::vector<ERewardVideoResult>{ERewardVideoResult::NOT_REWARDED})
        << "closed early";
    // Two shows and one reward: the refused requests left no event, and the video closed early
    // reported no reward.
    EXPECT_EQ(launch.analytics.events,
              (std::vector<std::string>{"video_show", "video_reward", "video_show"}));
    EXPECT_EQ(launch.package.videosShown, 2);
}

}  // namespace
}  // namespace orbalune
