#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/CodeManager.h"
#include "engine/Sequence.h"
#include "engine/SequenceRunner.h"
#include "services/AnalyticsJournal.h"
#include "services/AppEventTracker.h"
#include "services/AttributionTracker.h"
#include "services/IAdPackage.h"
#include "services/SessionEventTracker.h"
#include "services/SocialEventTracker.h"

namespace orbalune {

namespace engine {
class IEventJournal;
class PreferenceStore;
class Runtime;
class WallClock;
}  // namespace engine

class AdManager;
class IAnalyticsSource;

// The services hub of the game scene: the one door to the analytics packages (and the ads).
// It keeps the install date, starts the packages in their fixed timed order once consent is
// settled, and stamps every event with today's date before it goes to the four adapters.
class SDKManager final : public IAdAnalytics {
public:
    ORB_LOG_CLASS(SDKManager);

    // The start sequence's waits (real seconds).
    static constexpr float kSocialDelay = 2.0f;
    static constexpr float kAdsDelay = 1.0f;

    SDKManager() = default;
    ~SDKManager() override;
    SDKManager(const SDKManager&) = delete;
    SDKManager& operator=(const SDKManager&) = delete;
    SDKManager(SDKManager&&) = delete;
    SDKManager& operator=(SDKManager&&) = delete;

    engine::Runtime* runtime = nullptr;
    const engine::WallClock* wallClock = nullptr;
    std::string installDate = "19990101";
    bool showLog = false;

    AttributionTracker attributionTracker;
    SessionEventTracker sessionEventTracker;
    AppEventTracker appEventTracker;
    SocialEventTracker socialEventTracker;
    // Where the packages' events end up on this desktop.
    AnalyticsJournal journal;
    // The ad adapter's start, the fourth step of the start sequence; null: no ads.
    std::function<void()> startAds;
    // The ad adapter the ad requests go to (SDKManagerAds.cpp); null: they do nothing.
    AdManager* adManager = nullptr;

    // Hands every adapter the game's values, the store and the journal's sink.
    void Link(const IAnalyticsSource& source, const engine::PreferenceStore& store,
              engine::IEventJournal* sink);
    void Initialize();
    void SetInstallDate(std::string date);
    // Stops a running start sequence and begins it again.
    void SDKStart(bool sendUserAppOpen);
    // The consent steps are over: from now on the packages' events are kept.
    void ConsentSettled();
    // Today's local date as "yyyyMMdd".
    [[nodiscard]] std::string GetCurrentTime() const;
    [[nodiscard]] bool Started() const { return started_; }

    // ---- analytics events (SDKManagerAnalytics.cpp)
    void SendAnalytics_User_App_Open();
    void SendAnalytics_I_Scene_Play();
    void SendAnalytics_I_Scene_Clear();
    void SendAnalytics_I_Scene_Fail();
    void SendAnalytics_I_Scene(std::string_view sceneName);
    void SendAnalytics_C_Scene_Clear(std::string_view action);
    void SendAnalytics_C_Scene_Fail(std::string_view action);
    void SendAnalytics_C_Scene_MoveMore(std::string_view action);
    void SendAnalytics_C_Scene(std::string_view action);
    void SendAnalytics_C_Item_Get(std::string_view description, std::string_view item_name,
                                  int count);
    void SendAnalytics_C_Item_Use(std::string_view description, std::string_view item_name,
                                  int count);
    void SendAnalytics_Interstitial_Ads_Show() override;
    void SendAnalytics_Video_Ads_Show() override;
    void SendAnalytics_Video_Ads_Reward() override;

    // ---- ad requests, forwarded to the ad adapter (SDKManagerAds.cpp)
    void RequestAD_Interstitial();
    void RequestAD_RewardVideo(int num);
    void RequestAD_Banner();

private:
    // The ad adapter, after the analytics adapters.
    void InitializeAds();
    engine::Sequence StartSequence(bool sendUserAppOpen);
    // The same adapter operation on every adapter, in the fixed order.
    template <typename Call>
    void FanOut(Call&& call);
    void LogCall(std::string_view operation) const;

    engine::SequenceHandle start_;
    bool started_ = false;
};

}  // namespace orbalune
