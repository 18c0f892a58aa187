// The analytics events: each takes today's date once and goes to the attribution, session,
// app-event and social adapters, in that order.

#include <string>

#include "engine/Log.h"
#include "services/SDKManager.h"

namespace orbalune {

// Calls the given operation on each adapter in turn. The date is read once, so an event sent
// around midnight carries the same day in all four. call is used four times and therefore is not
// forwarded as an rvalue. The template is defined in this .cpp, so the methods that use it belong
// here, below it.
template <typename Call>
void SDKManager::FanOut(Call&& call) {
    const std::string today = GetCurrentTime();
    call(attributionTracker, today);
    call(sessionEventTracker, today);
    call(appEventTracker, today);
    call(socialEventTracker, today);
}

// Writes the operation's name under the class prefix when showLog is set. The ad requests use it
// too.
void SDKManager::LogCall(std::string_view operation) const {
    if (showLog) {
        engine::Log::Info(CodeManager::Prefix(kLogClass, operation));
    }
}

void SDKManager::SendAnalytics_User_App_Open() {
    // __func__ has to be read in the method itself; inside a helper or the lambda it would name
    // that function instead.
    LogCall(static_cast<const char*>(__func__));
    constexpr std::string_view kEvent = "user_app_open";
    // FanOut runs the lambda before it returns, so capturing by reference is enough here and in
    // the item events.
    FanOut([&](AnalyticsTracker& t, const std::string& today) { t.UserAppOpen(today, kEvent); });
    ORB_LOG("First event : " + std::string(kEvent));
}

void SDKManager::SendAnalytics_I_Scene_Play() {
    LogCall(static_cast<const char*>(__func__));
    // Play, clear and fail each have their own adapter operation, so an adapter can treat them
    // differently; the event name is passed along as well.
    FanOut([](AnalyticsTracker& t, const std::string& today) {
        t.ImpressionScenePlay(today, "i_scene_play");
    });
}

void SDKManager::SendAnalytics_I_Scene_Clear() {
    LogCall(static_cast<const char*>(__func__));
    FanOut([](AnalyticsTracker& t, const std::string& today) {
        t.ImpressionSceneClear(today, "i_scene_clear");
    });
}

void SDKManager::SendAnalytics_I_Scene_Fail() {
    LogCall(static_cast<const char*>(__func__));
    FanOut([](AnalyticsTracker& t, const std::string& today) {
        t.ImpressionSceneFail(today, "i_scene_fail");
    });
}

void SDKManager::SendAnalytics_I_Scene(std::string_view sceneName) {
    LogCall(static_cast<const char*>(__func__));
    // The capture copies the view, not the characters; the caller's text has to last until this
    // call returns.
    FanOut([sceneName](AnalyticsTracker& t, const std::string& today) {
        t.ImpressionScene(today, "i_scene", sceneName);
    });
}

void SDKManager::SendAnalytics_C_Scene_Clear(std::string_view action) {
    LogCall(static_cast<const char*>(__func__));
    // The four click events share ClickScene, so the event name alone tells an adapter which
    // screen the action came from. A new click event needs just another name here.
    FanOut([action](AnalyticsTracker& t, const std::string& today) {
        t.ClickScene(today, "c_scene_clear", action);
    });
}

void SDKManager::SendAnalytics_C_Scene_Fail(std::string_view action) {
    LogCall(static_cast<const char*>(__func__));
    FanOut([action](AnalyticsTracker& t, const std::string& today) {
        t.ClickScene(today, "c_scene_fail", action);
    });
}

void SDKManager::SendAnalytics_C_Scene_MoveMore(std::string_view action) {
    LogCall(static_cast<const char*>(__func__));
    FanOut([action](AnalyticsTracker& t, const std::string& today) {
        t.ClickScene(today, "c_scene_movemore", action);
    });
}

void SDKManager::SendAnalytics_C_Scene(std::string_view action) {
    LogCall(static_cast<const char*>(__func__));
    FanOut([action](AnalyticsTracker& t, const std::string& today) {
        t.ClickScene(today, "c_scene", action);
    });
}

void SDKManager::SendAnalytics_C_Item_Get(std::string_view description, std::string_view item_name,
                                          int count) {
    LogCall(static_cast<const char*>(__func__));
    // Item and count travel separately, leaving each adapter to shape them: the session adapter
    // joins them into one text.
    FanOut([&](AnalyticsTracker& t, const std::string& today) {
        t.ClickItem(today, "c_item_get", description, item_name, count);
    });
}

void SDKManager::SendAnalytics_C_Item_Use(std::string_view description, std::string_view item_name,
                                          int count) {
    LogCall(static_cast<const char*>(__func__));
    // Same arguments and order as the get event; only the name separates gaining an item from
    // spending it.
    FanOut([&](AnalyticsTracker& t, const std::string& today) {
        t.ClickItem(today, "c_item_use", description, item_name, count);
    });
}

// This and the two video events override IAdAnalytics, so ad code can report through that
// interface without knowing the hub. All three use ImpressionAds and differ by name.
void SDKManager::SendAnalytics_Interstitial_Ads_Show() {
    LogCall(static_cast<const char*>(__func__));
    FanOut([](AnalyticsTracker& t, const std::string& today) {
        t.ImpressionAds(today, "Interstitial_Ads_Show");
    });
}

void SDKManager::SendAnalytics_Video_Ads_Show() {
    LogCall(static_cast<const char*>(__func__));
    FanOut([](AnalyticsTracker& t, const std::string& today) {
        t.ImpressionAds(today, "Video_Ads_Show");
    });
}

// A reward is a separate event from the video's showing, so the two can be counted apart.
void SDKManager::SendAnalytics_Video_Ads_Reward() {
    LogCall(static_cast<const char*>(__func__));
    FanOut([](AnalyticsTracker& t, const std::string& today) {
        t.ImpressionAds(today, "Video_Ads_Reward");
    });
}

}  // namespace orbalune
