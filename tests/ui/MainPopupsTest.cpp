// The main screen's popups as a player meets them: the settings switches, the language window,
// the quit window and the back key over all of them.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "engine/services/RecordingAudio.h"
#include "engine/services/RecordingHaptics.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "game/AchievementTable.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "level/CSVReader.h"
#include "services/AndroidGamesServiceManager.h"
#include "services/IPushManager.h"
#include "services/LocalGamesService.h"
#include "ui/LanguageManager.h"
#include "ui/MainPopups.h"
#include "ui/MainScreen.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"

namespace orbalune {
namespace {

// Frames past the window-opening delay (0.75 s at 60 frames a second).
constexpr int kOpenFrames = 45;

// Keeps the answers in the order they came, so a test can compare the whole list and notice a
// repeated call as well as a wrong one.
class RecordingPush final : public IPushManager {
public:
    void PushAgree(bool agree) override { agreements.push_back(agree); }
    std::vector<bool> agreements;
};

// The main screen with its popups over a game manager on a memory store, the shipped string
// table, recording audio and haptics, and a quit callback that counts.
class MainPopupsTest : public ::testing::Test {
protected:
    // The order matters: the language table is loaded and the managers are wired before the
    // windows and the screen are built over them. The main window is then opened and given its
    // full delay, and both recorders are cleared last, so a test starts with "main" in front and
    // no sound or vibration recorded.
    void SetUp() override {
        gameManager.preferenceStore = &store;
        gameManager.haptics = &haptics;
        gameManager.levelCount = 60;
        language = &root.AddChild("LanguageManager").AddComponent<LanguageManager>();
        language->preferenceStore = &store;
        const CsvTable table = CSVReader::ParseFile(std::filesystem::path(ORBALUNE_SOURCE_DIR) /
                                                    "data" / "StringData.csv");
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
        // a missing string table.
        ASSERT_TRUE(table.opened);
        language->UseTable(table.rows);
        language->LanguageSet(LanguageManager::kEnglish);

        ui.runtime = &runtime;
        ui.gameManager = &gameManager;
        ui.languageManager = language;
        ui.audio = &audio;
        ui.pushManager = &push;
        ui.quitApplication = [this] { ++quits; };
        ui.Build(root.AddChild("Canvas"));

        engine::Node& holder = root.AddChild("MainScreen");
        holder.rect.emplace();
        holder.rect->Stretch();
        screen = &holder.AddComponent<MainScreen>();
        screen->gameManager = &gameManager;
        screen->uiManager = &ui;
        screen->languageManager = language;
        screen->tweens = &runtime.tweens();
        screen->Build({1080.0f, 1920.0f});
        ui.OpenWindow("main");
        Step(kOpenFrames);
        audio.Clear();
        haptics.Clear();
    }
    // Members are destroyed in reverse order, so the nodes and the UI go before the runtime.
    // Stopping their sequences and tweens here keeps the runtime from holding work that belongs to
    // objects already gone.
    void TearDown() override {
        runtime.sequences().StopAll(&ui);
        runtime.tweens().KillAll(screen);
    }

    void Step(int frames) { runtime.StepFrames(frames); }
    // Gives false both when the window has no such button and when the button refuses the press,
    // so an ASSERT_TRUE around it covers the two cases.
    bool Tap(std::string_view window, std::string_view button) {
        engine::Button* b = ui.WindowButton(window, button);
        return b != nullptr && b->Press();
    }
    // The window's own flag is not enough: a window whose parent is inactive cannot be seen, so
    // the root must also be active through the whole hierarchy.
    bool Shown(std::string_view window) {
        const UIWindow* w = ui.Window(window);
        return w != nullptr && w->shown() && w->root->activeInHierarchy();
    }
    // The visit goes on while the callback returns true, so it ends at the first node with that
    // name. The result is null when no node matches; the window itself must exist.
    const engine::Node* Find(std::string_view window, std::string_view name) {
        const UIWindow* w = ui.Window(window);
        const engine::Node* found = nullptr;
        w->root->VisitWhile(
            [&](const engine::Node& n) {
                if (n.name == name) {
                    found = &n;
                }
                return found == nullptr;
            },
            true);
        return found;
    }
    // Waits out the opening delay, because the current window takes its new name only after it. A
    // failed ASSERT in here leaves this helper alone; the calling test carries on with the failure
    // recorded.
    void OpenSettings() {
        screen->OnButton_Settings();
        Step(kOpenFrames);
        ASSERT_EQ(ui.currentWindow, "setting");
    }

    // Declared first and so destroyed last, after the UI and the nodes that use it.
    engine::Runtime runtime;
    engine::MemoryPreferenceStore store;
    engine::RecordingAudio audio;
    engine::RecordingHaptics haptics;
    RecordingPush push;
    GameManager gameManager;
    UIManager ui;
    engine::Node root{"Root"};
    LanguageManager* language = nullptr;
    MainScreen* screen = nullptr;
    int quits = 0;
};

// One row of the switch test. The pointer to member lets a single loop read a different flag of
// the UI for each row, as ui.*s.applied.
struct SwitchCase {
    const char* name = "";
    const char* button = "";
    engine::IntKey key;
    bool UIManager::*applied = nullptr;
    bool vibrates = false;  // turning it on vibrates instead of popping
    bool onAtFirst = true;  // the colour-blind marks start off
};

// Rows that leave out the last value keep its default of true, so only the Blind row starts off.
constexpr std::array<SwitchCase, 5> kSwitches = {{
    {"Sound", "SoundSwitch", PrefKeys::kSoundOn, &UIManager::soundOn, false},
    {"Music", "MusicSwitch", PrefKeys::kMusicOn, &UIManager::musicOn, false},
    {"Vibration", "VibrationSwitch", PrefKeys::kVibrationOn, &UIManager::vibrationOn, true},
    {"Notification", "NotificationSwitch", PrefKeys::kNotificationOn, &UIManager::notificationOn,
     false},
    {"Blind", "BlindSwitch", PrefKeys::kBlindOn, &UIManager::blindOn, false, false},
}};

// Each row ends with its switch on. That matters for the rows after Sound, which could not count
// on an audible pop if the sound had been left off.
TEST_F(MainPopupsTest, EverySwitchStartsAsGivenAndGoesOffQuietlyAndOnWithItsFeedback) {
    OpenSettings();
    for (const SwitchCase& s : kSwitches) {
        SCOPED_TRACE(s.name);
        EXPECT_FALSE(store.HasKey(s.key.name)) << "a fresh install stores nothing";
        EXPECT_EQ(ui.*s.applied, s.onAtFirst);
        // The reference is taken once and read again after each tap, so it shows whether the tap
        // changed the picture that is really on the button.
        const engine::Node& row =
            *ui.WindowButton("setting", s.button)->node().FindChild("ToggleOn");
        EXPECT_EQ(row.activeSelf(), s.onAtFirst);
        if (!s.onAtFirst) {
            ASSERT_TRUE(Tap("setting", s.button));  // on first, to test the way back
        }

        // Cleared after the extra tap above, whose feedback would otherwise be counted as feedback
        // for turning the switch off.
        audio.Clear();
        haptics.Clear();
        ASSERT_TRUE(Tap("setting", s.button));
        EXPECT_EQ(store.Get(s.key), PrefKeys::kToggleOff);
        EXPECT_FALSE(ui.*s.applied);
        EXPECT_FALSE(row.activeSelf());
        EXPECT_TRUE(audio.effects.empty()) << "turning off says nothing";
        EXPECT_TRUE(haptics.played.empty());

        ASSERT_TRUE(Tap("setting", s.button));
        EXPECT_EQ(store.Get(s.key), PrefKeys::kToggleOn);
        EXPECT_TRUE(ui.*s.applied);
        EXPECT_TRUE(row.activeSelf());
        if (s.vibrates) {
            // Comparing with a list of one checks the number as well as the kind: a second
            // vibration would fail here.
            EXPECT_EQ(haptics.played, std::vector<engine::Haptic>{engine::Haptic::Medium});
            EXPECT_TRUE(audio.effects.empty());
        } else {
            EXPECT_EQ(audio.Clips(), std::vector<std::string>{std::string(UIManager::kPopSound)});
            EXPECT_TRUE(haptics.played.empty());
        }
    }
}

// Music is muted when either switch is off, effects only when the sound is off. The test walks
// through music off, both on, sound off, both on.
TEST_F(MainPopupsTest, SoundOffMutesEffectsAndMusicTogetherAndMusicOffOnlyTheMusic) {
    OpenSettings();
    ASSERT_TRUE(Tap("setting", "MusicSwitch"));
    EXPECT_TRUE(audio.musicMuted);
    EXPECT_FALSE(audio.effectsMuted);
    ASSERT_TRUE(Tap("setting", "MusicSwitch"));
    EXPECT_FALSE(audio.musicMuted);
    // The music switch is on again by now, so the muted music below can only come from the sound
    // switch.
    ASSERT_TRUE(Tap("setting", "SoundSwitch"));
    EXPECT_TRUE(audio.effectsMuted);
    EXPECT_TRUE(audio.musicMuted);
    ASSERT_TRUE(Tap("setting", "SoundSwitch"));
    EXPECT_FALSE(audio.effectsMuted);
    EXPECT_FALSE(audio.musicMuted);
    // The pop of turning it on is heard: the players are unmuted first.
    ASSERT_FALSE(audio.effects.empty());
    EXPECT_FALSE(audio.effects.back().muted);
}

// SetUp gives the recorder to the game manager, so these calls take the same way as the game's own
// vibrations. Turning the switch off records nothing itself, which leaves the list empty unless
// one of the three gets through.
TEST_F(MainPopupsTest, VibrationOffSilencesEveryVibrationOfTheGame) {
    OpenSettings();
    ASSERT_TRUE(Tap("setting", "VibrationSwitch"));
    gameManager.VibrationLight();
    gameManager.VibrationMedium();
    gameManager.VibrationSuccess();
    EXPECT_TRUE(haptics.played.empty());
}

TEST_F(MainPopupsTest, OptionSetAppliesTheStoredSwitchesAtStart) {
    store.Set(PrefKeys::kSoundOn, PrefKeys::kToggleOff);
    store.Set(PrefKeys::kVibrationOn, PrefKeys::kToggleOff);
    store.Set(PrefKeys::kNotificationOn, PrefKeys::kToggleOff);
    store.Set(PrefKeys::kBlindOn, PrefKeys::kToggleOff);
    // Drops whatever was reported during SetUp, so the list below holds only the answer given by
    // Initialize.
    push.agreements.clear();
    // Starts as true, the opposite of the expected answer, so a callback that is never called
    // fails the check.
    bool blind = true;
    ui.onBlindChanged = [&blind](bool on) { blind = on; };
    ui.Initialize();
    EXPECT_TRUE(audio.effectsMuted);
    EXPECT_TRUE(audio.musicMuted);
    EXPECT_FALSE(ui.vibrationOn);
    // The braces make a list with one element that is false, not a list of length zero, so exactly
    // one refusal is expected.
    EXPECT_EQ(push.agreements, std::vector<bool>{false});
    EXPECT_FALSE(blind);
    EXPECT_TRUE(ui.musicOn) << "absent means on";
    // Each switch's pictures show the stored state.
    EXPECT_FALSE(ui.soundOnObject.front()->activeSelf());
    EXPECT_TRUE(ui.soundOffObject.front()->activeSelf());
    EXPECT_TRUE(ui.musicOnObject.front()->activeSelf());
    // A value that is neither on nor off reads as off, and the next tap turns it on.
    store.Set(PrefKeys::kMusicOn, 7);
    // The value went straight into the store, past the switch, so the options have to be read
    // again before the flag can follow.
    ui.OptionSet();
    EXPECT_FALSE(ui.musicOn);
    OpenSettings();
    ASSERT_TRUE(Tap("setting", "MusicSwitch"));
    EXPECT_EQ(store.Get(PrefKeys::kMusicOn), PrefKeys::kToggleOn);
}

TEST_F(MainPopupsTest, LanguageButtonSetsTheLanguageMarksItAndEveryShownTextFollows) {
    OpenSettings();
    ASSERT_TRUE(Tap("setting", "LanguageButton"));
    EXPECT_TRUE(Shown("language"));
    EXPECT_TRUE(Shown("setting")) << "the settings window waits underneath";
    // The window is visible at once, but it becomes the current one only after the opening delay.
    Step(kOpenFrames);
    EXPECT_EQ(ui.currentWindow, "language");
    engine::Node* title = ui.Window("setting")->panel->FindChild("Header")->FindChild("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text->text, "Settings");
    // The mask lies on the languages that are not chosen: with English set, Korean has one and
    // English has none.
    EXPECT_TRUE(language->languageMask[LanguageManager::kKorean]->activeSelf());
    EXPECT_FALSE(language->languageMask[LanguageManager::kEnglish]->activeSelf());

    audio.Clear();
    ASSERT_TRUE(Tap("language", "LanguageButton_0"));
    EXPECT_EQ(audio.Clips(), std::vector<std::string>{std::string(UIManager::kPopSound)});
    EXPECT_EQ(language->languageNumber, LanguageManager::kKorean);
    EXPECT_EQ(store.Get(PrefKeys::kLanguage), LanguageManager::kKorean);
    EXPECT_FALSE(language->languageMask[LanguageManager::kKorean]->activeSelf());
    // Korean is index 0, so the loop from 1 covers the other languages and expects a mask on each.
    for (int i = 1; i < LanguageManager::kLanguageCount; ++i) {
        EXPECT_TRUE(language->languageMask[static_cast<std::size_t>(i)]->activeSelf()) << i;
    }
    // The title node was fetched before the change and is read again here, so the text changed in
    // place while the settings window stayed open beneath.
    EXPECT_EQ(title->text->text, "설정");
    // The buttons keep their own names whatever the language.
    EXPECT_EQ(Find("language", "LanguageButton_1")->FindChild("Label")->text->text, "English");

    // Thai switches the texts to the Thai face; the next language gives each its own back.
    const std::string ownFont = title->text->fontRole;
    ASSERT_TRUE(Tap("language", "LanguageButton_10"));
    EXPECT_EQ(title->text->fontRole, language->m_oThaiFont);
    EXPECT_EQ(title->text->text, language->GetString(StringRow::kSettings));
    ASSERT_TRUE(Tap("language", "LanguageButton_1"));
    EXPECT_EQ(title->text->fontRole, ownFont);
    EXPECT_EQ(title->text->text, "Settings");
}

// SetUp gives the UI no games service, so the achievements button has nothing to open. The toast
// is not a window: the current one stays "setting", which is why a single back key still closes
// the settings at the end.
TEST_F(MainPopupsTest, SettingsButtonsWithoutTheirServiceSayComingSoonAndKeepTheBackKey) {
    OpenSettings();
    language->LanguageSet(LanguageManager::kKorean);
    for (const char* button : {"AchievementsButton", "PrivacyButton", "SupportButton"}) {
        SCOPED_TRACE(button);
        audio.Clear();
        ASSERT_TRUE(Tap("setting", button));
        EXPECT_EQ(audio.Clips(), std::vector<std::string>{std::string(UIManager::kPopSound)});
        ASSERT_TRUE(screen->toast->activeSelf());
        EXPECT_EQ(screen->toast->FindChild("Text")->text->text,
                  language->GetString(StringRow::kComingSoon));
        EXPECT_EQ(ui.currentWindow, "setting");
    }
    ui.OnBackKey();
    EXPECT_FALSE(Shown("setting"));
}

// The achievements entry signs in to the desktop's service, which then holds what was earned
// signed out, and opens its list of all 93 over the settings.
TEST_F(MainPopupsTest, AchievementsSignInOpenTheListWithEveryEarnedOneMarked) {
    LocalGamesService local;
    local.preferenceStore = &store;
    local.showAchievements = [this] { ui.AchievementWindowOpen(); };
    AndroidGamesServiceManager android;
    android.gamesService = &local;
    android.preferenceStore = &store;
    // The id goes in at the position of its number, because achievements are later reported by
    // number alone: Achievement(7) has to find the id made for 7.
    for (int n = 0; n < AchievementTable::kCount; ++n) {
        android.achievementIds.push_back(LocalGamesService::AchievementId(n));
    }
    android.ActivateGamesService();
    gameManager.androidGamesService = &android;
    ui.gamesService = &local;
    // These are the first, one further down the first page, and the last. Number 92 lands on page
    // 11 in slot 2, since 92 = 10 * 9 + 2.
    for (const int n : {0, 7, 92}) {
        android.Achievement(n);
    }
    // Still locked, because nobody has signed in yet; the button press below signs in and brings
    // the earned ones over.
    ASSERT_FALSE(local.Unlocked(0));

    OpenSettings();
    ASSERT_TRUE(Tap("setting", "AchievementsButton"));
    EXPECT_TRUE(local.Unlocked(7));
    Step(kOpenFrames);
    ASSERT_TRUE(Shown("achievement"));
    EXPECT_EQ(ui.currentWindow, "achievement");
    EXPECT_EQ(Find("achievement", "Count")->text->text, "Earned: 3 / 93");
    // Nine a page, eleven pages, round and round; every row as the service holds it.
    const auto row = [this](int slot) {
        return Find("achievement", "Row_" + std::to_string(slot));
    };
    const auto page = [this] { return Find("achievement", "Page")->text->text; };
    EXPECT_EQ(page(), "1 / 11");
    EXPECT_EQ(row(7)->FindChild("Name")->text->text, "Clear level 300");
    for (int n = 0; n < AchievementTable::kCount; ++n) {
        // Number 31, for example, is slot 4 of page 4. A new page starts whenever the slot returns
        // to 0, at 9, 18 and so on to 90, which makes ten taps from page 1 to page 11.
        const int slot = n % 9;
        if (n > 0 && slot == 0) {
            ASSERT_TRUE(Tap("achievement", "NextPage"));
        }
        const bool earned = n == 0 || n == 7 || n == 92;
        EXPECT_EQ(row(slot)->FindChild("Earned")->activeSelf(), earned) << n;
        EXPECT_EQ(row(slot)->FindChild("Locked")->activeSelf(), !earned) << n;
        if (n == 31) {
            EXPECT_EQ(row(slot)->FindChild("Name")->text->text, "Score 10000000 in total");
        }
    }
    EXPECT_EQ(page(), "11 / 11");
    // Ten full pages hold 90 of the 93, so slots 0 to 2 are used on the last page and slot 3 is
    // hidden.
    EXPECT_TRUE(row(2)->activeSelf());
    EXPECT_FALSE(row(3)->activeSelf()) << "the last page holds three";
    ASSERT_TRUE(Tap("achievement", "NextPage"));
    EXPECT_EQ(page(), "1 / 11");
    ASSERT_TRUE(Tap("achievement", "PreviousPage"));
    EXPECT_EQ(page(), "11 / 11");

    // In Korean the rows read in Korean the next time it opens; back goes to the settings.
    ui.OnBackKey();
    EXPECT_FALSE(Shown("achievement"));
    Step(kOpenFrames);
    EXPECT_EQ(ui.currentWindow, "setting");
    language->LanguageSet(LanguageManager::kKorean);
    ASSERT_TRUE(Tap("setting", "AchievementsButton"));
    EXPECT_EQ(page(), "1 / 11") << "it opens on the first page";
    EXPECT_EQ(row(7)->FindChild("Name")->text->text, "레벨 300 클리어");
}

TEST_F(MainPopupsTest, BackKeyFollowsTheWindowInFrontAndWaitsForEachOpening) {
    // The main screen: the quit window, and nothing more until it is in front.
    ui.OnBackKey();
    EXPECT_TRUE(Shown("quit"));
    // The name is empty while a window is opening, so nothing counts as being in front until the
    // delay has passed.
    EXPECT_EQ(ui.currentWindow, "");
    // 45 - 10 = 35 frames is 35 / 60 = 0.58 s, just short of the limit; the ten frames after the
    // next press complete the 0.75 s opening.
    Step(kOpenFrames - 10);  // 0.58 s
    ui.OnBackKey();
    EXPECT_TRUE(Shown("quit")) << "back within 0.6 s of the opening does nothing";
    Step(10);
    EXPECT_EQ(ui.currentWindow, "quit");
    ui.OnBackKey();  // the quit window's No
    EXPECT_FALSE(Shown("quit"));
    EXPECT_EQ(quits, 0);
    // Closing takes the same wait before the window underneath is current again.
    Step(kOpenFrames);
    EXPECT_EQ(ui.currentWindow, "main");

    // Settings, then language over it: each back closes the front one.
    screen->OnButton_Settings();
    ui.OnBackKey();
    EXPECT_TRUE(Shown("setting")) << "still opening";
    Step(kOpenFrames);
    ASSERT_TRUE(Tap("setting", "LanguageButton"));
    Step(kOpenFrames);
    ui.OnBackKey();
    EXPECT_FALSE(Shown("language"));
    EXPECT_TRUE(Shown("setting"));
    Step(kOpenFrames);
    EXPECT_EQ(ui.currentWindow, "setting");
    ui.OnBackKey();
    EXPECT_FALSE(Shown("setting"));
    Step(kOpenFrames);
    EXPECT_EQ(ui.currentWindow, "main");

    // In play: the pause window.
    ui.mainCanvasShown = false;
    ui.OpenWindow("in_game");
    Step(kOpenFrames);
    ui.OnBackKey();
    EXPECT_TRUE(ui.pauseWindowShown);
    EXPECT_EQ(ui.currentWindowReport, "pause");
}

// The close call names the window to close and the one to return to. It is refused here because
// "language" is current, so a press that reaches the covered window cannot close it from below.
TEST_F(MainPopupsTest, SettingsCloseDoesNothingWhileTheLanguageWindowIsInFront) {
    OpenSettings();
    ASSERT_TRUE(Tap("setting", "LanguageButton"));
    Step(kOpenFrames);
    ui.popups()->OnButton_Main_Close("setting", "main");
    EXPECT_TRUE(Shown("setting"));
    EXPECT_EQ(ui.currentWindow, "language");
}

TEST_F(MainPopupsTest, QuitEndsTheApplicationThroughItsCallback) {
    ui.OnBackKey();
    Step(kOpenFrames);
    ASSERT_TRUE(Tap("quit", "QuitButton"));
    EXPECT_EQ(quits, 1);

    // Without a way to quit the window stays and answers the back key.
    ui.quitApplication = nullptr;
    // Set by hand so that the second press starts from the quit window in front, whatever the
    // first press left behind.
    ui.currentWindow = "quit";
    ASSERT_TRUE(Tap("quit", "QuitButton"));
    EXPECT_EQ(ui.currentWindow, "quit");
    EXPECT_EQ(quits, 1);
}

}  // namespace
// Asked once a run after ten clears, over the level start window alone: never in the editor's
// test play and never over a popup already up (the question waits for a later start window).
TEST_F(MainPopupsTest, TheRatingIsAskedOnceARunOverTheStartWindowAloneAndNeverInTestPlay) {
    // Each refused check below must leave the one question of the run unused, or the check that
    // expects it to appear would fail.
    store.Set(PrefKeys::kClearLevel, 9);
    ui.RateWindowCheck();
    EXPECT_FALSE(ui.rateWindowShown) << "nine clears";

    store.Set(PrefKeys::kClearLevel, 10);
    OpenSettings();
    ui.RateWindowCheck();
    EXPECT_FALSE(ui.rateWindowShown) << "over the settings";
    ui.popups()->OnButton_Main_Close("setting", "main");
    Step(kOpenFrames);
    ASSERT_FALSE(Shown("setting"));

    // This flag is static and shared by the whole process, so it is put back straight after the
    // check; left on, it would affect the tests that follow.
    CSVReader::isLevelEditor = true;
    ui.RateWindowCheck();
    CSVReader::isLevelEditor = false;
    EXPECT_FALSE(ui.rateWindowShown) << "test play";

    ui.RateWindowCheck();
    EXPECT_TRUE(ui.rateWindowShown);
    Step(kOpenFrames);
    EXPECT_TRUE(Shown("rate"));
    // The rating is closed and its delay waited out first, so the last refusal comes from having
    // asked already and not from a popup that is still up.
    ui.popups()->OnButton_Main_RateUs_Close();
    Step(kOpenFrames);
    ui.RateWindowCheck();
    EXPECT_FALSE(ui.rateWindowShown) << "once a run";
}

}  // namespace orbalune
