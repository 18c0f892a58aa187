// orbalune screenshot --scene title|main|mission:N|setting|languages|achievements|quit: the
// game's own screens drawn headless by the SDL renderer into a PNG (in the --language given). The
// game scene boots for real on a memory store; main and mission scenes show a player whose next
// level is --map-level N (default 1), earlier levels with stars.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Command.h"
#include "app/GameClock.h"
#include "app/ScreenshotScene.h"

#ifdef ORBALUNE_HAS_SDL
#include "app/WindowGame.h"
#include "app/WindowHost.h"
#include "engine/services/NullDevice.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "game/GameScene.h"
#include "game/PrefKeys.h"
#include "platform/sdl/SdlRenderer.h"
#include "ui/MainScreen.h"
#include "ui/PopupManager.h"
#include "ui/TimedBonuses.h"
#include "ui/TitleScene.h"
#endif

namespace orbalune::app {

// The prefix must match exactly and the rest must be a whole level number: "mission:15" gives 15,
// while "mission:", "mission:0" and "mission:3x" give nothing. Whether such a level exists is not
// checked here.
std::optional<int> ParseMissionScene(std::string_view scene) {
    constexpr std::string_view kPrefix = "mission:";
    if (!scene.starts_with(kPrefix)) {
        return std::nullopt;
    }
    return ParseLevelNumber(scene.substr(kPrefix.size()));
}

// from_chars takes no leading space or plus sign and reports overflow through ec. The end check
// refuses trailing text such as "12a", and the range check refuses "0" and "-3", which parse well.
// An empty string fails with an error code, and leading zeros are accepted, so "007" is 7.
std::optional<int> ParseLevelNumber(std::string_view digits) {
    int level = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    if (ec != std::errc() || end != digits.data() + digits.size() || level < 1) {
        return std::nullopt;
    }
    return level;
}

// ShowBonusScene picks its branch by the start of the name and sends whatever is left to the
// reward box and lucky wheel branch. A name added here needs a branch there, or it is drawn as a
// lucky wheel.
bool IsBonusScene(std::string_view scene) {
    return scene == "daily_bonus" || scene == "daily_bonus_reward" || scene == "spinner" ||
           scene == "spinner_reward" || scene == "free_coin" || scene == "free_coin_reward" ||
           scene == "reward_box" || scene == "lucky_wheel" || scene == "lucky_wheel_reward" ||
           scene == "sponsored" || scene == "sale" || scene == "sale_running";
}

// Of these only consent_desc has a step of its own in PrepareGameScreenScene. The two gdpr scenes
// differ from a plain main screen through the region that SceneRegion gives the device.
bool IsConsentScene(std::string_view scene) {
    return scene == "gdpr_ko" || scene == "gdpr_eu" || scene == "consent_desc";
}

// Names with a parameter are tested by parsing them, so a malformed "mission:x" is refused here
// instead of being drawn as the main screen.
bool IsGameScreenScene(std::string_view scene) {
    return scene == "title" || scene == "main" || scene == "setting" || scene == "languages" ||
           scene == "achievements" || scene == "quit" || ParseMissionScene(scene).has_value() ||
           IsBonusScene(scene) || ParseTutorialScene(scene).has_value() || IsRateScene(scene) ||
           IsConsentScene(scene);
}

std::vector<std::string> GameScreenSceneNames() {
    // The first level, the first boss and the first treasure level's start windows.
    std::vector<std::string> names = {"title",
                                      "main",
                                      "setting",
                                      "languages",
                                      "quit",
                                      "mission:1",
                                      "mission:10",
                                      "mission:15",
                                      "daily_bonus",
                                      "daily_bonus_reward",
                                      "spinner",
                                      "spinner_reward",
                                      "free_coin",
                                      "free_coin_reward",
                                      "reward_box",
                                      "lucky_wheel",
                                      "lucky_wheel_reward",
                                      "sponsored",
                                      "rate",
                                      "rate_thanks",
                                      "opinion",
                                      "gdpr_ko",
                                      "gdpr_eu",
                                      "consent_desc"};
    // Tutorials come from their own key table, so a new key needs no change here. The string is
    // kept in a local because the view below points into it.
    const std::string keys = TutorialSceneKeys();
    std::string_view rest = keys;
    // With "a|b" the first round adds tutorial:a and leaves "b"; the second finds no bar, takes
    // the whole rest and empties the view, which ends the loop. An empty key string adds nothing.
    while (!rest.empty()) {
        const std::size_t bar = rest.find('|');
        names.push_back("tutorial:" + std::string(rest.substr(0, bar)));
        rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
    }
    return names;
}

#ifdef ORBALUNE_HAS_SDL
namespace {

// A timed bonus or a reward window as a player meets it, on the stored day and time.
void ShowBonusScene(GameScene& game, MainScreen& main, std::string_view scene) {
    UIManager& ui = game.uiManager;
    GameManager& gm = game.gameManager;
    TimedBonuses& bonus = ui.timedBonuses();
    engine::Runtime& runtime = game.runtime;
    // The starts_with tests let a window and its reward share a branch: the window opens first,
    // then the reward scene runs some frames and presses on from there. The calls are the same
    // button handlers a player's taps would reach.
    if (scene.starts_with("daily_bonus")) {
        main.OnButton_DailyBonus();
        if (scene == "daily_bonus_reward") {
            runtime.StepFrames(40);
            ui.popups()->OnButton_Main_DailyBonusGet();
        }
    } else if (scene.starts_with("spinner")) {
        main.OnButton_LuckySpin();
        runtime.StepFrames(20);
        if (scene == "spinner_reward") {
            // Both halves of the stop are called directly, one after the other, with no frames run
            // between them.
            bonus.StopSpinner();
            bonus.StopEnd();
        }
    } else if (scene.starts_with("free_coin")) {
        main.OnButton_FreeCoin();
        if (scene == "free_coin_reward") {
            runtime.StepFrames(40);
            ui.popups()->OnButton_Main_FreeCoin();
        }
    } else if (scene.starts_with("sale")) {
        if (scene == "sale_running") {
            // Four and a half minutes into the ten.
            bonus.ResetSaleTime();
            // Counted in seconds and taken off a fresh count, so the reset has to come first: 600
            // - 270 leaves 330, or five and a half minutes.
            bonus.m_nSaleTimeCount -= 270;
        }
        main.OnButton_Sale();
    } else if (scene == "sponsored") {
        // The ads start some seconds after the main window.
        runtime.StepFrames(60 * 8);
        main.OnButton_FreeCoin();
        runtime.StepFrames(40);
        ui.popups()->OnButton_FreeCoin_RewardVideo();
        runtime.StepFrames(60);
    } else {
        // The play screen's offers after a clear of level 30 or 15, over the empty field.
        ui.mainCanvasShown = false;
        gm.level = scene == "reward_box" ? 30 : 15;
        if (scene == "reward_box") {
            // Clears the visit before the window is shown, so the selection below is made on a
            // fresh one.
            gm.rewardBoxVisit = {};
            gm.rewardBoxWindowShown = true;
            runtime.StepFrames(2);
            gm.RewardBoxSelect(4);
        } else {
            // Slot and reward number are fixed by hand and the state is set straight to Spinning,
            // so the picture does not hang on a random draw. All of it is in place before the
            // window is shown and the first frame runs.
            gm.luckyWheelSlot = 2;
            gm.m_nRewardLuckySpinSpecialNumber = 0;
            gm.luckyWheelState = GameManager::LuckyWheelState::Spinning;
            gm.luckyWheelWindowShown = true;
            runtime.StepFrames(20);
            if (scene == "lucky_wheel_reward") {
                gm.LuckyWheelStop();
                gm.LuckyWheelStopEnd();
            }
        }
    }
}

}  // namespace

// A given region wins for every scene, even an empty one: gdpr_ko with US is shown as US.
std::string SceneRegion(std::string_view scene, const std::optional<std::string>& given) {
    return given.value_or(scene == "gdpr_ko" ? "KR" : (scene == "gdpr_eu" ? "FR" : ""));
}

// Has to run before the game loads, since the boot reads its progress from this store.
void SeedScenePlayer(engine::MemoryPreferenceStore& prefs, std::string_view scene, int mapLevel) {
    prefs.Set(PrefKeys::kFirstStart, false);
    // A mission scene may raise the player's position but never lowers it: mission:10 with map
    // level 1 gives next 10 and 9 cleared levels, mission:3 with map level 20 gives next 20. A map
    // level of 0 or less counts as 1, which leaves nothing cleared and no stars.
    const std::optional<int> mission = ParseMissionScene(scene);
    // The player stands before the level shown: every earlier level cleared with 1 to 3 stars.
    const int next = std::max(1, mission ? std::max(*mission, mapLevel) : mapLevel);
    prefs.Set(PrefKeys::kClearLevel, next - 1);
    for (int level = 1; level < next; ++level) {
        // A fixed pattern instead of random stars, so pictures repeat. Levels 1 to 5 get 1, 2, 2,
        // 3 and 3 stars, and the row starts again at level 6.
        prefs.Set(PrefKeys::ClearStarCount(level), 3 - (level * 7 % 5) % 3);
    }
    prefs.Set(PrefKeys::kCoin, 1250);
    // What a player of a few dozen levels has earned: the first levels, scores and totals.
    for (const int n :
         {0, 1, 2, 3, 15, 16, 17, 21, 22, 23, 32, 33, 36, 45, 46, 49, 58, 62, 66, 67, 85}) {
        prefs.Set(PrefKeys::Achievement(n), true);
    }
}

// Draws no picture itself: on kExitOk the host stands ready for the caller to run. The scene tests
// below are separate ifs, and a name that matches none, such as main, leaves the main screen as it
// booted.
int PrepareGameScreenScene(WindowHost& host, const WindowGameSetup& setup, std::string_view scene,
                           int mapLevel, int language, const char* command) {
    engine::Runtime& runtime = host.runtime();
    // Returns before a game is loaded, so neither the map level nor the language plays a part in
    // the title.
    if (scene == "title") {
        TitleScene& titleScene = host.AddTitle(setup);
        // The panel as the board build reaches two thirds, the splash already gone.
        titleScene.splash->SetActive(false);
        titleScene.SetGauge(0.64f);
        return kExitOk;
    }
    const std::optional<int> mission = ParseMissionScene(scene);
    WindowGame& game = host.LoadGame(setup, 0);
    // Start-up is spread over frames, so the runtime is stepped until the scene reports itself
    // started. The limit of 600 keeps a start that never finishes from hanging the command; the
    // test after the loop tells the two apart.
    for (int frame = 0; frame < 600 && !game.scene().Started(); ++frame) {
        runtime.Step();
    }
    if (!game.scene().Started()) {
        std::fprintf(stderr, "orbalune %s: the game scene did not start\n", command);
        return kExitFailure;
    }
    // The main screen lives in the persistent scene, not in the game scene, so it is looked up
    // there and may be absent.
    auto* main = host.scenes().persistentScene().FindComponent<MainScreen>();
    if (main == nullptr) {
        std::fprintf(stderr, "orbalune %s: no main screen\n", command);
        return kExitFailure;
    }
    main->LevelScrollPosSet();
    // Set before any window below is opened. 0 is a language too, so only negative numbers are
    // skipped.
    if (language >= 0) {
        game.scene().languageManager->LanguageSet(language);
    }
    // Outside the if on purpose of the -1 case: the renderer must also be told the language the
    // start-up chose.
    host.platform().Renderer().Text().SetLanguage(game.scene().languageManager->languageNumber);
    UIManager& ui = game.scene().uiManager;
    // Languages and achievements are reached through the settings window, so it opens for all
    // three. The two sub-windows then wait 45 frames and press entry 0 for achievements or 1 for
    // languages.
    if (scene == "setting" || scene == "languages" || scene == "achievements") {
        main->OnButton_Settings();
    }
    if (scene == "achievements") {
        runtime.StepFrames(45);
        ui.popups()->OnButton_Main_Settings(0);
    }
    if (scene == "languages") {
        runtime.StepFrames(45);
        ui.popups()->OnButton_Main_Settings(1);
    }
    if (scene == "quit") {
        // The back button acts on the current window, so it is named first to make the press count
        // as one on the main screen.
        ui.currentWindow = "main";
        ui.BackButton();
    }
    if (IsBonusScene(scene)) {
        ShowBonusScene(game.scene(), *main, scene);
    }
    if (const std::optional<TutorialScene> tutorial = ParseTutorialScene(scene)) {
        // ShowTutorialScene has already said why, so no message is added.
        if (!ShowTutorialScene(game, runtime, *tutorial)) {
            return kExitFailure;
        }
    }
    if (IsRateScene(scene)) {
        ShowRateScene(*main, ui, scene, std::max(1, mapLevel));
    }
    if (scene == "consent_desc") {
        ATTManager& att = game.scene().attManager;
        // SceneRegion gives this scene no region of its own, so the Korean text appears only when
        // KR was given. A setup without a device counts as no region.
        att.region = setup.device != nullptr ? setup.device->Region() : std::string();
        att.descKorean = att.region == "KR";
        att.descPopupShown = true;
    }
    if (mission) {
        // Opening reports no result; a refused level shows only in the window staying hidden,
        // hence the test afterwards.
        main->missionWindow.MissionWindowOpen(*mission);
        if (!main->missionWindow.shown()) {
            std::fprintf(stderr, "orbalune %s: level %d cannot be opened\n", command, *mission);
            return kExitFailure;
        }
    }
    // Slides and the marker settle.
    runtime.StepFrames(45);
    return kExitOk;
}

int RunGameScreenScene(const CommandContext& context, std::string_view scene,
                       const std::filesystem::path& out, int width, int height, int mapLevel,
                       int language) {
    // The setup keeps plain pointers to this store and to the device below, so both must live
    // until the run has ended. The store is declared before the host and is therefore destroyed
    // after it.
    engine::MemoryPreferenceStore prefs;
    SeedScenePlayer(prefs, scene, mapLevel);

    // Headless unless told otherwise, with the software renderer so pictures do not depend on
    // the graphics driver.
    GameClock clock;
    // Scenes are asked for here, unlike in the level screenshot, because the preparation goes
    // through the host's scene list.
    const std::unique_ptr<WindowHost> host = WindowHost::OpenForPicture(width, height, true);
    if (!host) {
        return kExitFailure;
    }
    // Applied before the game loads, so start-up already runs on the chosen clock.
    clock.Apply(host->runtime(), context.options);
    WindowGameSetup setup;
    setup.store = &prefs;
    setup.dataDir = context.dataDir;
    // The device's screen is the picture's size, so the layout is made for what is captured.
    const engine::NullDevice device(SceneRegion(scene, context.options.region), "en-US",
                                    {width, height});
    setup.device = &device;
    if (PrepareGameScreenScene(*host, setup, scene, mapLevel, language, "screenshot") != kExitOk) {
        return kExitFailure;
    }

    // A failure here is left to the check for the written picture below.
    std::error_code ignored;
    if (out.has_parent_path()) {
        std::filesystem::create_directories(out.parent_path(), ignored);
    }
    platform::SdlRunOptions run;
    run.maxFrames = 2;
    run.capture = out;
    const int code = host->Run(run);
    // A good exit code alone is not enough; the picture must be there as well.
    if (code != kExitOk || !std::filesystem::exists(out)) {
        std::fprintf(stderr, "orbalune screenshot: cannot write %s\n", out.string().c_str());
        return kExitFailure;
    }
    // A string_view need not end in a zero byte, so its length is passed as the precision, which
    // printf wants as an int.
    std::printf("{\"scene\":\"%.*s\",\"out\":\"%s\",\"size\":[%d,%d]}\n",
                static_cast<int>(scene.size()), scene.data(), out.string().c_str(), width, height);
    return kExitOk;
}
#else
// Only drawing needs SDL: the name checks and the scene list above are outside the guard and work
// in this build too.
int RunGameScreenScene(const CommandContext& /*context*/, std::string_view /*scene*/,
                       const std::filesystem::path& /*out*/, int /*width*/, int /*height*/,
                       int /*mapLevel*/, int /*language*/) {
    std::fprintf(stderr, "orbalune screenshot: this build has no renderer (SDL2 was not found)\n");
    return kExitFailure;
}
#endif

}  // namespace orbalune::app
