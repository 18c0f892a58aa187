// Every analytics event with one call: its name, the order of the four adapters, and each
// adapter's own parameter form as it reaches the journal.

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/WallClock.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "game/PrefKeys.h"
#include "services/IAnalyticsSource.h"
#include "services/RecordingEventJournal.h"
#include "services/SDKManager.h"

namespace orbalune {
namespace {

using Json = nlohmann::ordered_json;

// Fixed values of different lengths, so that the zero padding of each option can be told apart:
// level 7 is sent as "0007", 30 bubbles as "030" and score 4567 as "0004567". Only the window can
// be changed by a test.
class FakeSource final : public IAnalyticsSource {
public:
    [[nodiscard]] int Level() const override { return 7; }
    [[nodiscard]] int MaxBubbleCount() const override { return 30; }
    [[nodiscard]] int LeftBubbleCount() const override { return 12; }
    [[nodiscard]] int Score() const override { return 4567; }
    [[nodiscard]] int StarCount() const override { return 2; }
    [[nodiscard]] int LevelDifficulty() const override { return 1; }
    [[nodiscard]] int PlayTime() const override { return 123; }
    [[nodiscard]] std::string AbTestGroup() const override { return "A"; }
    [[nodiscard]] std::string CurrentWindowReport() const override { return window; }
    std::string window = "pause";
};

class AnalyticsEvents : public ::testing::Test {
protected:
    // Fills the store first, then links and initialises the manager and settles consent, so each
    // test begins with all four adapters reporting. The seeded numbers return padded in the app
    // open event: session 4 as "00004", cleared level 6 as "0006", play time 77 as "00077" and 250
    // coins as "0000250".
    AnalyticsEvents() : clock(engine::DateTime::FromParts(2024, 3, 5, 10)) {
        namespace K = PrefKeys;
        store.Set(K::kCoin, 250);
        for (int i = 0; i < 4; ++i) {
            // One stock for each of the four items. They return as the trailing options "0003",
            // "0000", "0005" and "0001".
            store.Set(K::SpecialBubbleItemCount(i), std::array{3, 0, 5, 1}[i]);
        }
        store.Set(K::kSessionTime, 4);
        store.Set(K::kClearLevel, 6);
        store.Set(K::kPlayTime, 77);
        sdk.wallClock = &clock;
        sdk.Link(source, store, &journal);
        sdk.SetInstallDate("20240301");
        sdk.Initialize();
        sdk.ConsentSettled();
    }

    // The manager is declared last, so it is destroyed before the clock, store, source and journal
    // it was given.
    engine::FakeWallClock clock;
    engine::MemoryPreferenceStore store;
    FakeSource source;
    test::RecordingEventJournal journal;
    SDKManager sdk;
};

// The event as text to text: the common three, then option1, option2, ...
Json TextForm(const std::string& name, const std::vector<std::string>& options) {
    // The ordered JSON type keeps keys as they were inserted, which is what gives ArrayForm its
    // positions: 0 to 2 are the common three, 3 is option1 and 4 is option2.
    Json out = {{"event_name", name}, {"install_date", "20240301"}, {"log_date", "20240305"}};
    // Options are numbered from 1, without gaps.
    for (std::size_t i = 0; i < options.size(); ++i) {
        out["option" + std::to_string(i + 1)] = options[i];
    }
    return out;
}

// The same as (name, value) pairs.
Json ArrayForm(const Json& text) {
    Json out = Json::array();
    for (const auto& [key, value] : text.items()) {
        out.push_back({key, value});
    }
    return out;
}

TEST_F(AnalyticsEvents, EachOperationReachesTheFourAdaptersInOrderInTheirOwnForms) {
    const std::vector<std::string> stocks = {"0003", "0000", "0005", "0001"};
    // Appends the four stocks to an event's own options. Takes the list by value, so each case
    // gets a separate copy.
    const auto with = [&stocks](std::vector<std::string> options) {
        options.insert(options.end(), stocks.begin(), stocks.end());
        return options;
    };
    struct Case {
        std::function<void(SDKManager&)> call;
        std::string name;
        std::vector<std::string> options;
        // Where the session and the app-event forms differ from the text form.
        std::function<void(Json& session, Json& appEvent)> differ = nullptr;
    };
    // Cases without a differ function expect the same values from all four adapters. In i_scene
    // the app event carries the level as the number 7, not "0007": that is the value at position
    // 4, option2. For the item events the session form joins the id and the count, so "2" with -1
    // becomes "2-1" and "2" with 1 becomes "21", while the other adapters report just the id.
    const std::vector<Case> cases = {
        {[](SDKManager& s) { s.SendAnalytics_User_App_Open(); }, "user_app_open",
         with({"user_A_set", "0", "0", "00000123", "00004", "0006", "00077", "0000250"})},
        {[](SDKManager& s) { s.SendAnalytics_I_Scene_Play(); }, "i_scene_play",
         with({"0007", "030", "1", "0000250"})},
        {[](SDKManager& s) { s.SendAnalytics_I_Scene_Clear(); }, "i_scene_clear",
         with({"0007", "030", "012", "0004567", "2", "1", "0000250"})},
        {[](SDKManager& s) { s.SendAnalytics_I_Scene_Fail(); }, "i_scene_fail",
         with({"0007", "030", "0004567", "2", "1", "0000250"})},
        {[](SDKManager& s) { s.SendAnalytics_I_Scene("pause"); },
         "i_scene",
         {"pause", "0007"},
         [](Json& /*session*/, Json& app) { app[4][1] = 7; }},
        {[](SDKManager& s) { s.SendAnalytics_C_Scene_Clear("next"); },
         "c_scene_clear",
         {"0007", "next"}},
        {[](SDKManager& s) { s.SendAnalytics_C_Scene_Fail("retry"); },
         "c_scene_fail",
         {"0007", "retry"}},
        {[](SDKManager& s) { s.SendAnalytics_C_Scene_MoveMore("close"); },
         "c_scene_movemore",
         {"0007", "close"}},
        {[](SDKManager& s) { s.SendAnalytics_C_Scene("x"); }, "c_scene", {"0007", "x"}},
        {[](SDKManager& s) { s.SendAnalytics_C_Item_Get("SpecialBubble", "2", -1); },
         "c_item_get",
         {"pause", "0007", "2"},
         [](Json& session, Json& /*app*/) { session["option3"] = "2-1"; }},
        {[](SDKManager& s) { s.SendAnalytics_C_Item_Use("SpecialBubble", "2", 1); },
         "c_item_use",
         {"pause", "0007", "2"},
         [](Json& session, Json& /*app*/) { session["option3"] = "21"; }},
        {[](SDKManager& s) { s.SendAnalytics_Interstitial_Ads_Show(); },
         "Interstitial_Ads_Show",
         {}},
        {[](SDKManager& s) { s.SendAnalytics_Video_Ads_Show(); }, "Video_Ads_Show", {}},
        {[](SDKManager& s) { s.SendAnalytics_Video_Ads_Reward(); }, "Video_Ads_Reward", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the events of earlier calls, so the four entries below belong to this call alone.
        journal.events.clear();
        c.call(sdk);
        // Stops the test if the number is wrong, since the loop below reads entries 0 to 3.
        ASSERT_EQ(journal.events.size(), 4U);
        const Json text = TextForm(c.name, c.options);
        // Both special forms start as the common one, and differ then changes only the values that
        // deviate.
        Json session = text;
        Json app = ArrayForm(text);
        if (c.differ) {
            c.differ(session, app);
        }
        // The order of this list is part of the check: entry i of the journal must come from
        // adapter i.
        const std::vector<std::pair<std::string, Json>> expected = {
            {"AttributionTracker", text},
            {"SessionEventTracker", session},
            {"AppEventTracker", app},
            {"SocialEventTracker", text}};
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const engine::JournalEvent& e = journal.events[i];
            EXPECT_EQ(e.adapter, expected[i].first);
            EXPECT_EQ(e.name, c.name);
            EXPECT_EQ(e.time, "2024-03-05 10:00:00.000");
            // Parsed before comparing, so white space in the journal's text does not matter.
            EXPECT_EQ(Json::parse(e.params), expected[i].second) << e.adapter;
        }
    }
}

TEST_F(AnalyticsEvents, TheMainWindowCarriesNoLevelAndTheInstallDateOutlivesTheDay) {
    // Moves the date from 5 to 8 March. The log date must follow, while the install date stays as
    // it was set in the fixture.
    clock.AdvanceDays(3);
    // The fixture starts with the "pause" window, where option2 would be the level "0007". In the
    // main window that option has to be absent altogether, not empty.
    source.window = "main";
    sdk.SendAnalytics_I_Scene("main");
    ASSERT_EQ(journal.events.size(), 4U);
    const Json params = Json::parse(journal.events[0].params);
    EXPECT_EQ(params["option1"], "main");
    EXPECT_FALSE(params.contains("option2"));
    EXPECT_EQ(params["install_date"], "20240301");
    EXPECT_EQ(params["log_date"], "20240308");
}

// Two conditions must hold before an event is kept, and each is missing once: the first manager
// has consent but no initialised adapter, the second is initialised but has no consent. Both write
// to the same journal, so it has to stay empty across both halves.
TEST(AnalyticsJournalGate, NothingIsKeptBeforeConsentNorByAnAdapterNotYetInitialised) {
    engine::FakeWallClock clock;
    engine::MemoryPreferenceStore store;
    FakeSource source;
    test::RecordingEventJournal journal;
    SDKManager sdk;
    sdk.wallClock = &clock;
    sdk.Link(source, store, &journal);
    sdk.ConsentSettled();
    sdk.SendAnalytics_I_Scene_Play();
    EXPECT_TRUE(journal.events.empty()) << "no package initialised yet";

    SDKManager before;
    before.wallClock = &clock;
    before.Link(source, store, &journal);
    before.Initialize();
    // An event sent before consent is dropped for good. Once consent is settled, only the four
    // entries of the next event appear.
    before.SendAnalytics_I_Scene("gdpr_ko");
    EXPECT_TRUE(journal.events.empty()) << "the session package's test events and this one";
    before.ConsentSettled();
    before.SendAnalytics_I_Scene("main");
    EXPECT_EQ(journal.events.size(), 4U);
}

// The runtime takes 60 steps a second. The second start comes at frame 60. At frame 170 the first
// start would be 2.83 s old and would already have activated the social package, so finding it
// inactive proves that its wait was stopped. At frame 190 the second start is 2.17 s old, enough
// for the social package but not for the ads, which are due at frame 240.
TEST(AnalyticsStart, SocialAfterTwoSecondsAdsAfterThreeThenTheAppOpenAndARestartBeginsAgain) {
    engine::Runtime runtime;
    engine::FakeWallClock clock;
    runtime.SetWallClock(clock);
    engine::MemoryPreferenceStore store;
    FakeSource source;
    test::RecordingEventJournal journal;
    SDKManager sdk;
    sdk.runtime = &runtime;
    sdk.wallClock = &clock;
    sdk.Link(source, store, &journal);
    sdk.ConsentSettled();
    std::vector<int> adsAt;
    int frame = 0;
    // Notes the frame of each call, so the list shows both how often and when the ads were
    // started.
    sdk.startAds = [&adsAt, &frame] { adsAt.push_back(frame); };
    // The frame number rises after the step, so a call made during a step is recorded with that
    // step's own number, counted from 0 across all calls.
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i, ++frame) {
            runtime.Step();
        }
    };
    sdk.SDKStart(true);
    frames(60);
    sdk.SDKStart(true);  // a second start begins the wait again
    frames(110);
    EXPECT_FALSE(sdk.socialEventTracker.activated()) << "1.83 s into the second start";
    frames(20);
    EXPECT_TRUE(sdk.socialEventTracker.activated());
    EXPECT_FALSE(sdk.socialEventTracker.autoLogAppEvents());
    EXPECT_TRUE(adsAt.empty());
    frames(70);
    ASSERT_EQ(adsAt.size(), 1U) << "once, the first start stopped";
    // Frame 60 plus 3 s of 60 steps. Two frames of tolerance allow for the step in which a wait
    // begins or ends.
    EXPECT_NEAR(adsAt[0], 60 + 180, 2);
    // Only the social package was initialised by the start: it alone reports the app open.
    ASSERT_EQ(journal.events.size(), 1U);
    EXPECT_EQ(journal.events[0].adapter, "SocialEventTracker");
    EXPECT_EQ(journal.events[0].name, "user_app_open");
}

// The width is a minimum, so 12345 with 4 digits is not cut. The minus sign comes in front and
// does not count as a digit: -7 becomes "-0007", five characters. The smallest int has no positive
// counterpart, so turning it around as an int would overflow; its ten digits must still come out
// right.
TEST(AnalyticsPadding, PatternsGiveAtLeastTheirDigits) {
    EXPECT_EQ(PadNumber(7, 4), "0007");
    EXPECT_EQ(PadNumber(12345, 4), "12345");
    EXPECT_EQ(PadNumber(-7, 4), "-0007");
    EXPECT_EQ(PadNumber(0, 3), "000");
    EXPECT_EQ(PadNumber(std::numeric_limits<int>::min(), 4), "-2147483648");
}

}  // namespace
}  // namespace orbalune
