// The consent steps of the start-up, through the real game scene: which window each region
// gets, the Korean window's two agreements, the first start into level 1, and the journal
// that keeps nothing before consent and every event after it.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/WallClock.h"
#include "engine/scene/Button.h"
#include "engine/services/NullDevice.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "game/GameScene.h"
#include "game/PrefKeys.h"
#include "level/CSVReader.h"
#include "services/RecordingEventJournal.h"
#include "ui/UIWindow.h"

namespace orbalune::test {
namespace {

// Boots the real GameScene on a runtime, fake clock, null device and recording journal that it
// owns, over a preference store the test passes in. Because the store stays with the test, a
// second boot on it stands for a restart of the same install. A test boots with a region, runs
// frames, presses buttons by window and button name, then reads the scene, the store and the
// journal. The scene holds plain pointers to the device and journal, and it reads CSVReader's
// statics, so these are set before Start runs and the scene goes first at the end.
struct ConsentBoot {
    engine::Runtime runtime;
    engine::FakeWallClock clock;
    engine::NullDevice device;
    RecordingEventJournal journal;
    std::unique_ptr<GameScene> scene;

    ConsentBoot(engine::MemoryPreferenceStore& store, const std::string& region,
                bool levelEditor = false)
        : device(region, "en-US", {720, 1280}) {
        // The fake clock goes in before the scene exists, so no part of the start-up runs on the
        // machine's real time.
        runtime.SetWallClock(clock);
        CSVReader::isLevelEditor = levelEditor;
        CSVReader::resourcesFolder = ORBALUNE_SOURCE_DIR "/data";
        scene = std::make_unique<GameScene>(runtime, store);
        // Device and journal are set between construction and Start: Start must already find the
        // region, and events sent from there on must reach the recording journal.
        scene->device = &device;
        scene->eventJournal = &journal;
        scene->Start();
    }
    ~ConsentBoot() {
        // The scene is torn down while the editor flag still has the value it ran with. Only then
        // is the flag cleared, because it is static and would turn the next test's boot into an
        // editor start.
        scene.reset();
        CSVReader::isLevelEditor = false;
    }
    // Copying or moving is ruled out because the scene points at this object's device and journal;
    // a moved boot would leave it pointing into the old one.
    ConsentBoot(const ConsentBoot&) = delete;
    ConsentBoot& operator=(const ConsentBoot&) = delete;
    ConsentBoot(ConsentBoot&&) = delete;
    ConsentBoot& operator=(ConsentBoot&&) = delete;

    // Moves the wall clock by one fixed step before each runtime step, so delays measured in real
    // time and in frames run out together.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.AdvanceSeconds(static_cast<double>(engine::Time::kFixedStep));
            runtime.Step();
        }
    }
    // Finds the button through the UI manager and fires it directly, without touch input. The
    // assertion returns from this helper only: a missing button fails the test, but the caller's
    // next lines still run.
    void Press(std::string_view window, std::string_view button) {
        engine::Button* b = scene->uiManager.WindowButton(window, button);
        ASSERT_NE(b, nullptr) << window << "/" << button;
        b->Press();
    }
    // The attribution adapter's copy of each kept event: name and first option.
    [[nodiscard]] std::vector<std::string> Kept() const {
        std::vector<std::string> out;
        for (const auto& e : journal.events) {
            // Each event is recorded once per adapter, so keeping one adapter's records leaves
            // every event once, in order.
            if (e.adapter == "AttributionTracker") {
                const auto params = nlohmann::json::parse(e.params);
                // Only i_scene gets its option appended, which gives "i_scene:main" for a window
                // and plain "i_scene_play" for other events.
                out.push_back(e.name + (e.name == "i_scene"
                                            ? ":" + params["option1"].get<std::string>()
                                            : std::string()));
            }
        }
        return out;
    }
};

TEST(Consent, EachRegionGetsItsWindowOrNone) {
    struct Case {
        const char* region;
        const char* window;  // the first window the start-up opens
    };
    for (const Case c :
         {Case{"KR", "gdpr_ko"}, Case{"DE", "gdpr_eu"}, Case{"GB", "gdpr_eu"},
          Case{"FR", "gdpr_eu"}, Case{"US", "main"}, Case{"CH", "main"}, Case{"", "main"}}) {
        SCOPED_TRACE(c.region);
        // A new store for each case, so that an agreement or flag from one region cannot settle
        // the next.
        engine::MemoryPreferenceStore store;
        // With the first start marked as done, a region that asks nothing stays on the main window
        // and does not drop into level 1.
        store.Set(PrefKeys::kFirstStart, false);
        ConsentBoot boot(store, c.region);
        boot.Frames(60);
        const auto& history = boot.scene->uiManager.windowHistory;
        ASSERT_FALSE(history.empty());
        EXPECT_EQ(history.front(), c.window);
        // One flag drives the checks below. KR gives true: not settled, window shown, services not
        // started. US gives false and turns all three round; for "main" the lookup must then find
        // no shown window, although the history names it.
        const bool asks = std::string_view(c.window) != "main";
        EXPECT_EQ(boot.scene->ConsentSettled(), !asks);
        EXPECT_EQ(boot.scene->uiManager.Window(c.window) != nullptr &&
                      boot.scene->uiManager.Window(c.window)->shown(),
                  asks)
            << "the agreement window is on screen";
        EXPECT_EQ(boot.scene->sdkManager.Started(), !asks) << "no service before consent";
    }
}

TEST(Consent, TheKoreanWindowWaitsForBothAgreementsThenLevelOneAndTheServicesStart) {
    engine::MemoryPreferenceStore store;
    // The store is empty, so this boot is also a first start, which the level 1 checks below need.
    ConsentBoot boot(store, "KR");
    boot.Frames(60);
    GameManager& game = boot.scene->gameManager;
    ASSERT_TRUE(game.gdprKoShown);

    // Confirm is tried with no agreement and again with only the first; neither press may store
    // anything or close the window.
    boot.Press("gdpr_ko", "ConfirmButton");
    boot.Press("gdpr_ko", "Agreement0");
    boot.Press("gdpr_ko", "ConfirmButton");
    // Thirty frames is three times the ten that are enough for the level to start below, so a
    // wrongly accepted confirm would show here.
    boot.Frames(30);
    EXPECT_TRUE(game.gdprKoShown) << "one agreement is not enough";
    EXPECT_FALSE(store.Get(PrefKeys::kAgreementKo));
    EXPECT_FALSE(game.inGame);
    EXPECT_TRUE(boot.journal.events.empty()) << "nothing is kept before consent";

    boot.Press("gdpr_ko", "Agreement1");
    boot.Press("gdpr_ko", "ConfirmButton");
    // No frame has run since the press: the confirm button itself writes the three preferences and
    // settles the consent.
    EXPECT_TRUE(store.Get(PrefKeys::kAgreementKo));
    EXPECT_TRUE(store.Get(PrefKeys::kIsAgreeTracking));
    EXPECT_FALSE(store.Get(PrefKeys::kIsEnableShowConsentView));
    EXPECT_TRUE(boot.scene->ConsentSettled());
    boot.Frames(10);
    EXPECT_TRUE(game.inGame) << "the first start drops into level 1 0.1 s after";
    EXPECT_EQ(game.level, 1);
    EXPECT_FALSE(store.Get(PrefKeys::kFirstStart));
    // The services are given four more blocks of 60 frames to start and receive their events
    // before the journal is compared.
    boot.Frames(60 * 4);
    EXPECT_TRUE(boot.scene->sdkManager.Started());
    EXPECT_EQ(boot.Kept(), (std::vector<std::string>{"i_scene:main", "i_scene:game_ready",
                                                     "i_scene_play", "user_app_open"}));
    // Four events times four adapters makes 16, so no adapter missed an event and none got one
    // twice.
    EXPECT_EQ(boot.journal.events.size(), 16U) << "four adapters each";
    const auto first = nlohmann::json::parse(boot.journal.events.front().params);
    EXPECT_EQ(first["install_date"], store.Get(PrefKeys::kFirstInstallDate));
}

TEST(Consent, AEuropeanFirstStartIsAcceptedOnceAndLaterStartsAskNothing) {
    engine::MemoryPreferenceStore store;
    {
        // The inner scope ends the first scene before the second one boots on the same store.
        ConsentBoot boot(store, "FR");
        boot.Frames(60);
        ASSERT_TRUE(boot.scene->gameManager.gdprEuShown);
        boot.Press("gdpr_eu", "AcceptButton");
        EXPECT_TRUE(store.Get(PrefKeys::kAgreementEu));
        // The main window follows within the press itself, before another frame runs.
        EXPECT_EQ(boot.scene->uiManager.windowHistory.back(), "main");
        boot.Frames(10);
        EXPECT_TRUE(boot.scene->gameManager.inGame);
    }
    ConsentBoot again(store, "FR");
    again.Frames(60);
    // The whole history is compared, so an agreement window that opened and closed again would
    // also fail.
    EXPECT_EQ(again.scene->uiManager.windowHistory, (std::vector<std::string>{"main"}));
    EXPECT_TRUE(again.scene->sdkManager.Started());
    EXPECT_EQ(again.Kept().front(), "i_scene:main");
}

TEST(Consent, EveryWindowOpenedAfterConsentIsReportedAndKept) {
    engine::MemoryPreferenceStore store;
    store.Set(PrefKeys::kFirstStart, false);
    ConsentBoot boot(store, "US");
    boot.Frames(60);
    UIManager& ui = boot.scene->uiManager;
    ui.PauseButton();
    boot.Frames(5);
    std::vector<std::string> expected;
    // The expected list comes from the window history itself, so the test does not depend on which
    // windows the pause button opens, only on each being reported once and in order.
    for (const std::string& name : ui.windowHistory) {
        expected.push_back("i_scene:" + name);
    }
    std::vector<std::string> scenes;
    for (const std::string& kept : boot.Kept()) {
        // The colon matters: it keeps the window reports and leaves out events such as
        // i_scene_play.
        if (kept.starts_with("i_scene:")) {
            scenes.push_back(kept);
        }
    }
    EXPECT_EQ(scenes, expected);
}

TEST(Consent, TestPlayFromTheEditorNeverShowsAnAgreementWindow) {
    engine::MemoryPreferenceStore store;
    // Korea would normally ask, so only the editor flag can explain the missing window. Consent
    // then counts as settled although no agreement is stored.
    ConsentBoot boot(store, "KR", /*levelEditor=*/true);
    boot.Frames(60);
    EXPECT_FALSE(boot.scene->gameManager.gdprKoShown);
    EXPECT_TRUE(boot.scene->ConsentSettled());
    EXPECT_FALSE(store.Get(PrefKeys::kAgreementKo));
}

TEST(Consent, TheDescriptionPopupSpeaksTheRegionsLanguageAndActsAsOkOnceAnswered) {
    engine::MemoryPreferenceStore store;
    ATTManager att;
    att.preferenceStore = &store;
    int started = 0;
    // Counts how often the manager goes on to start the services, the outcome both ways through
    // the popup share.
    att.sdkInit = [&started] { ++started; };
    att.region = "KR";
    att.ShowDescPopup();
    EXPECT_TRUE(att.descPopupShown);
    EXPECT_TRUE(att.descKorean);
    att.OnTouchConsentViewOKBtn();
    EXPECT_FALSE(att.descPopupShown);
    EXPECT_EQ(started, 1);
    att.region = "US";
    // The second call opens no popup but still runs sdkInit, so the count goes from 1 to 2;
    // without that call a later start would never reach the services.
    att.ShowDescPopup();
    EXPECT_FALSE(att.descPopupShown) << "answered once: straight on";
    EXPECT_EQ(started, 2);
    // Spaces round the word, an unknown word and an empty answer all leave tracking refused;
    // below, upper-case TRUE is accepted.
    for (const char* answer : {"False", " false ", "maybe", ""}) {
        att.HandleShowConsentViewMsg(answer);
        EXPECT_FALSE(store.Get(PrefKeys::kIsAgreeTracking)) << answer;
    }
    att.HandleShowConsentViewMsg("TRUE");
    EXPECT_TRUE(store.Get(PrefKeys::kIsAgreeTracking));
}

}  // namespace
}  // namespace orbalune::test
