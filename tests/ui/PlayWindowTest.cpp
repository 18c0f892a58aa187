/*
 * Plays small levels in the real game scene and checks the windows around them: ready, pause, out
 * of shots, fail, clear, reward and the coin offers. A typical test starts a level, brings a
 * window up by a shot or a button, steps frames, taps by window and node name, and then compares
 * the UI with the game manager, the shooter and the store. The front window and the flags change
 * at once, while slides, fades and star animations need frames, which is why many taps follow a
 * wait of kOpenFrames.
 */
#include <gtest/gtest.h>

#include "engine/input/InputRouter.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/IAudio.h"
#include "engine/services/RecordingAudio.h"
#include "engine/store/PreferenceStore.h"
#include "game/PrefKeys.h"
#include "ui/CoinNote.h"
#include "ui/LocalAdNetwork.h"
#include "ui/PlayScreenFixture.h"

namespace orbalune::test {
namespace {

// Keeps the names of the effects in the order they were played and ignores music, volume and
// muting. Inside this namespace the plain name means this class; the engine's recorder of the same
// name has to be written with its engine prefix.
class RecordingAudio : public engine::IAudio {
public:
    std::vector<std::string> played;
    // The view is copied into a string, so the recorded name stays valid after the caller's text
    // is gone.
    void PlayEffect(std::string_view clip, float /*volume*/) override { played.emplace_back(clip); }
    void PlayMusic(std::string_view /*track*/, bool /*loop*/) override {}
    void StopMusic() override {}
    void SetEffectsMuted(bool /*muted*/) override {}
    void SetMusicMuted(bool /*muted*/) override {}
    void SetEffectsVolume(float /*volume*/) override {}
    void SetMusicVolume(float /*volume*/) override {}
};

TEST(PlayWindowSound, SlidesWhooshAndClearStarsChimeInOrder) {
    GameHarness h(OneShotClearLevel());
    RecordingAudio audio;
    h.ui().audio = &audio;
    ASSERT_TRUE(h.Start());
    h.Step(kOpenFrames);
    // Drops the sounds of the start and the opening, so that what follows belongs to the pause
    // window alone.
    audio.played.clear();
    h.ui().PauseButton();
    h.Step();
    ASSERT_TRUE(Tap(h.ui(), "pause", "ResumeButton"));
    h.Step();
    // Two slides, two sounds: one for the pause window coming in and one for it leaving after the
    // resume.
    EXPECT_EQ(audio.played, (std::vector<std::string>{"scroll", "scroll"}));

    audio.played.clear();
    // With the three star scores at zero, the single shot that clears the row is enough for three
    // stars, whatever it scores.
    h.gm().starScore = {0, 0, 0};
    ASSERT_TRUE(h.Shoot(0.0f, 1.0f));
    h.Step(kOpenFrames);
    ASSERT_EQ(h.gm().starCount, 3);
    std::vector<std::string> stars;
    for (const std::string& clip : audio.played) {
        // Other effects may sound between the chimes, so just the star clips are picked out; their
        // order is kept and compared.
        if (clip.starts_with("star_")) {
            stars.push_back(clip);
        }
    }
    EXPECT_EQ(stars, (std::vector<std::string>{"star_0", "star_1", "star_2"}));
    // The recorder was declared after the harness and is destroyed before it, so the UI must let
    // go of the pointer first.
    h.ui().audio = nullptr;
}

TEST(GameReadyWindow, PlayIsTappedThroughTheInputRouterOnAPhoneScreen) {
    GameHarness h(NoPopLevel());
    // Boot and GameStart are called separately here in place of the harness's Start, so that the
    // start popup is still open when the pointer reaches it.
    ASSERT_TRUE(h.game().Boot());
    engine::SceneManager scenes;
    engine::InputRouter router(scenes);
    // The router looks for buttons in the scene manager's scenes, so the game canvas is hung under
    // a root of its persistent scene for the length of the test.
    engine::Node& holder = scenes.persistentScene().AddRoot("GameScreen");
    ASSERT_TRUE(h.ui().canvas()->SetParent(holder));
    scenes.SetScreenSize({540.0f, 1170.0f});
    // The UI keeps its own copy of the screen size. ResolutionSet comes after it is changed, so
    // that the canvas is fitted to the same 540 by 1170 that the scene manager was given.
    h.ui().screenSize = {540.0f, 1170.0f};
    h.ui().ResolutionSet();
    h.gm().GameStart();
    // Frames without the harness's taps: the start popup waits for the player.
    for (int f = 0; f < 200 && (h.gm().isGameStarting || !Shown(h.ui(), "game_ready")); ++f) {
        h.game().runtime.Step();
    }
    h.game().runtime.StepFrames(40);
    ASSERT_TRUE(h.ui().startPopupShown);
    engine::Button* play = h.ui().WindowButton("game_ready", "PlayButton");
    ASSERT_NE(play, nullptr);
    // The pointer goes to the place where the button stands on the screen, so the tap has to find
    // it by position and not by name.
    const engine::Vec2 at = play->node().WorldPosition();
    EXPECT_GT(at.x, 0.0f);
    EXPECT_LT(at.x, 540.0f);
    // The width of the rectangle is in canvas units; multiplied by the scale of the canvas it
    // becomes screen pixels, which is what a thumb has to hit.
    EXPECT_GE(play->node().LocalRect().width * h.ui().canvas()->localScale.x, 48.0f)
        << "thumb-sized at 540 px width";
    router.PointerDown(at);
    router.PointerUp(at);
    EXPECT_FALSE(h.ui().startPopupShown);
    EXPECT_EQ(h.ui().FrontWindow(), "in_game");
    // Back home before the scene manager goes.
    ASSERT_TRUE(h.ui().canvas()->SetParent(*h.game().scene->ui));
}

TEST(PauseWindow, PauseButtonStopsTimeAndResumeStartsIt) {
    GameHarness h(NoPopLevel());
    ASSERT_TRUE(h.Start());
    h.Step(kOpenFrames);
    ASSERT_EQ(h.ui().currentWindow, "in_game");
    // The press itself must stop the time and bring the window to the front; no frame is stepped
    // before these checks.
    ASSERT_TRUE(h.ui().hud()->pauseButton->Press());
    EXPECT_EQ(TimeScale(h), 0.0f);
    EXPECT_EQ(h.ui().FrontWindow(), "pause");
    // While the pause window is up a second pause is refused, and it is allowed again once the
    // window has finished closing.
    EXPECT_FALSE(h.ui().IsEnableShowPause());
    h.Step(kOpenFrames);
    EXPECT_TRUE(Shown(h.ui(), "pause")) << "slides in on real time while the game is paused";
    EXPECT_EQ(h.ui().Window("pause")->panel->rect->anchoredPosition.y, 0.0f);
    EXPECT_EQ(h.ui().currentWindow, "pause");

    ASSERT_TRUE(Tap(h.ui(), "pause", "ResumeButton"));
    EXPECT_EQ(TimeScale(h), 1.0f);
    EXPECT_EQ(h.ui().FrontWindow(), "in_game");
    EXPECT_FALSE(Tap(h.ui(), "pause", "ResumeButton")) << "a closing window no longer answers";
    // The closing window keeps its root active while it slides out, so the check for an inactive
    // root has to wait for these frames.
    h.Step(30);
    EXPECT_FALSE(h.ui().Window("pause")->root->activeSelf());
    EXPECT_TRUE(h.ui().IsEnableShowPause());
}

TEST(PauseWindow, BackKeyPausesInPlayResumesOnThePauseWindowAndWaitsForTheOpening) {
    GameHarness h(NoPopLevel());
    ASSERT_TRUE(h.Start());
    h.Step(kOpenFrames);
    h.ui().OnBackKey();
    EXPECT_EQ(h.ui().FrontWindow(), "pause");
    EXPECT_EQ(TimeScale(h), 0.0f);
    // Five frames are well inside the opening delay of the window, so the next back key arrives
    // too early and must change nothing. After kOpenFrames more the same key resumes the game.
    h.Step(5);
    h.ui().OnBackKey();
    EXPECT_EQ(h.ui().FrontWindow(), "pause") << "within the opening delay back does nothing";
    EXPECT_TRUE(h.ui().pauseWindowShown);
    h.Step(kOpenFrames);
    h.ui().OnBackKey();
    EXPECT_EQ(h.ui().FrontWindow(), "in_game");
    EXPECT_EQ(TimeScale(h), 1.0f);
    EXPECT_FALSE(h.ui().pauseWindowShown);
}

TEST(PauseWindow, RetryRestartsTheLevelAndQuitGoesToTheMap) {
    GameHarness h(NoPopLevel("5"));
    ASSERT_TRUE(h.Start());
    // The red shot pops nothing in this field, so it just uses up one of the five shots and leaves
    // four.
    ASSERT_TRUE(h.Shoot(-0.3f, 1.0f));
    ASSERT_EQ(h.shooter().leftBubbleCount, 4);
    h.Step(kOpenFrames);
    h.ui().PauseButton();
    h.Step(2);
    ASSERT_TRUE(Tap(h.ui(), "pause", "RetryButton"));
    EXPECT_EQ(h.ui().FrontWindow(), "game_ready");
    EXPECT_EQ(TimeScale(h), 1.0f);
    // Long enough for the harness to tap the start popup away and for play to begin again.
    h.Step(120);
    EXPECT_TRUE(h.gm().inGame);
    EXPECT_EQ(h.shooter().leftBubbleCount, 5) << "the level was set up again";

    h.Step(kOpenFrames);
    h.ui().PauseButton();
    h.Step(2);
    // Quit ends the play at once, so inGame is already false here, while the map canvas returns
    // later, during the fade.
    ASSERT_TRUE(Tap(h.ui(), "pause", "QuitButton"));
    EXPECT_EQ(h.ui().FrontWindow(), "main");
    EXPECT_FALSE(h.gm().inGame);
    h.Step(60);
    EXPECT_TRUE(h.ui().mainCanvasShown) << "the map comes back behind the fade";
    EXPECT_FALSE(h.ui().gameCanvas()->activeSelf());
    EXPECT_EQ(h.ui().blackAlpha, 0.0f);
}

TEST(PauseWindow, ComingBackToTheAppDuringPlayShowsTheResumeWindow) {
    GameHarness h(NoPopLevel());
    ASSERT_TRUE(h.Start());
    h.Step(kOpenFrames);
    h.ui().OnApplicationPause(true);
    // Going to the background does not touch the time; it is the return to the app that stops it.
    EXPECT_EQ(TimeScale(h), 1.0f);
    h.ui().OnApplicationPause(false);
    EXPECT_EQ(TimeScale(h), 0.0f);
    // The history calls this window "pause" although the one drawn is "resume", so the two names
    // are checked apart: the front name first, then which root is visible.
    EXPECT_EQ(h.ui().FrontWindow(), "pause");
    h.Step(kOpenFrames);
    EXPECT_TRUE(Shown(h.ui(), "resume"));
    EXPECT_FALSE(Shown(h.ui(), "pause"));
    // A second return while it shows opens nothing more.
    const auto opened = h.ui().windowHistory.size();
    h.ui().OnApplicationPause(false);
    EXPECT_EQ(h.ui().windowHistory.size(), opened);
    ASSERT_TRUE(Tap(h.ui(), "resume", "ResumeButton"));
    EXPECT_EQ(TimeScale(h), 1.0f);
    EXPECT_EQ(h.ui().FrontWindow(), "in_game");
}

TEST(PauseWindow, ComingBackToTheAppOnTheMapOpensNothing) {
    GameHarness h(NoPopLevel());
    // Boot without starting a level leaves the app on the map, where there is no play to pause.
    ASSERT_TRUE(h.game().Boot());
    const auto opened = h.ui().windowHistory.size();
    h.ui().OnApplicationPause(false);
    EXPECT_EQ(h.ui().windowHistory.size(), opened);
    EXPECT_EQ(TimeScale(h), 1.0f);
}

// Shoots until the shots run out and the continue offer is in front.
void RunOutOfShots(GameHarness& h) {
    ASSERT_TRUE(h.Start());
    // One shot is enough because the tests that call this build their level with a single shot. It
    // pops nothing, so the field is still standing when the shots are gone.
    ASSERT_TRUE(h.Shoot(-0.3f, 1.0f));
    h.Step(kOpenFrames);
    ASSERT_TRUE(h.ui().continueWindowShown);
    ASSERT_EQ(h.ui().currentWindow, "out_of_shot");
    ASSERT_TRUE(Shown(h.ui(), "out_of_shot"));
}

TEST(OutOfShotWindow, BuyNeedsMoreCoinsThanThePriceAndGivesFiveShots) {
    GameHarness h(NoPopLevel("1"));
    RunOutOfShots(h);
    // Exactly the price. This offer wants more coins than it costs, so a balance of 8 is refused.
    h.gm().coin = 8;
    h.Step();
    // The button answers, but 8 coins do not exceed 8: it says so and buys nothing.
    EXPECT_TRUE(Tap(h.ui(), "out_of_shot", "BuyButton"));
    EXPECT_TRUE(CoinNote::Shown(*h.ui().Window("out_of_shot")));
    EXPECT_EQ(h.ui().currentWindow, "out_of_shot") << "refused: the offer stays, back still works";
    EXPECT_EQ(h.gm().coin, 8);

    // One coin above the price is enough: 9 exceeds 8, the purchase takes 8 and leaves 1, and the
    // empty shooter gets its five shots.
    h.gm().coin = 9;
    h.Step();
    EXPECT_EQ(
        h.ui().WindowButton("out_of_shot", "BuyButton")->node().FindChild("Label")->text->text,
        "8");
    ASSERT_TRUE(Tap(h.ui(), "out_of_shot", "BuyButton"));
    EXPECT_EQ(h.gm().coin, 1);
    EXPECT_EQ(h.shooter().leftBubbleCount, 5);
    EXPECT_EQ(h.ui().FrontWindow(), "in_game");
    h.Step(30);
    EXPECT_FALSE(h.ui().Window("out_of_shot")->root->activeSelf());
}

// Each offer shows what it gives: the first only shots, the later ones their boosters too.
TEST(OutOfShotWindow, EachOfferShowsTheBoostersThatComeWithItsShots) {
    GameHarness h(NoPopLevel("1"));
    RunOutOfShots(h);
    const engine::Node* panel = h.ui().Window("out_of_shot")->panel;
    // Packs the three booster badges into a string, one digit for each from left to right, so
    // "110" means that the first two are visible.
    const auto shown = [panel] {
        std::string out;
        for (int i = 0; i < 3; ++i) {
            out += panel->FindChild("Bundle_" + std::to_string(i))->activeSelf() ? '1' : '0';
        }
        return out;
    };
    EXPECT_EQ(shown(), "000");
    for (const auto& [step, expected] :
         std::vector<std::pair<int, std::string>>{{1, "100"}, {2, "110"}, {3, "111"}}) {
        // The count of continues is set by hand and one frame is stepped, since the open window
        // takes over the new offer while it runs. Step 1 shows one booster, step 2 two and step 3
        // three.
        h.gm().moveMoreCount = step;
        h.Step();
        EXPECT_EQ(shown(), expected) << step;
    }
    // The row stays centred: the shots badge moves left as boosters join it.
    EXPECT_LT(panel->FindChild("ShotsIcon")->rect->anchoredPosition.x, 0.0f);
    // Beside the video button while it is offered, alone in the middle once it has been used.
    const engine::Node& buy = h.ui().WindowButton("out_of_shot", "BuyButton")->node();
    EXPECT_LT(buy.rect->anchoredPosition.x, 0.0f);
    // Stands for a video continue that is already used up: its button goes away and the buy button
    // moves to the middle, at x 0.
    h.gm().continueRewardButtonShown = false;
    h.Step();
    EXPECT_EQ(buy.rect->anchoredPosition.x, 0.0f);
}

// The video continue pays through the ad's rewarded callback: a video closed early gives
// nothing and leaves the offer, one watched to its end gives the shots and the play screen.
TEST(OutOfShotWindow, TheVideoContinueIsGrantedOnlyForAWatchedVideo) {
    GameHarness h(NoPopLevel("1"));
    RunOutOfShots(h);
    LocalAdNetwork& ads = *h.ui().localAds();
    // The ads start a few seconds after the main window; the offer waits.
    h.Step(60 * 8);
    ASSERT_TRUE(h.game().scene->adManager.PackageStarted());
    // Kept to show at the end that the video continue costs no coins.
    const int coins = h.gm().coin;

    ASSERT_TRUE(Tap(h.ui(), "out_of_shot", "VideoButton"));
    ASSERT_TRUE(ads.Showing());
    // One second of the video, so the close button is tapped before its end and no reward is due.
    h.Step(60);
    ASSERT_TRUE(Tap(h.ui(), "sponsored", "CloseButton"));
    h.Step(kOpenFrames);
    EXPECT_EQ(h.shooter().leftBubbleCount, 0) << "closed early";
    EXPECT_TRUE(h.ui().continueWindowShown);
    EXPECT_EQ(h.ui().currentWindow, "out_of_shot");
    EXPECT_FALSE(h.gm().rewardPlusShoot);

    ASSERT_TRUE(Tap(h.ui(), "out_of_shot", "VideoButton"));
    EXPECT_FALSE(h.game().scene->adManager.IsRewardVideoReady()) << "one video at a time";
    // The full length of the video in frames, and five more, so that the next tap on the close
    // button counts as watched to the end.
    h.Step(static_cast<int>(60 * LocalAdNetwork::kVideoSeconds) + 5);
    ASSERT_TRUE(Tap(h.ui(), "sponsored", "CloseButton"));
    EXPECT_EQ(h.shooter().leftBubbleCount, 5);
    EXPECT_TRUE(h.gm().rewardPlusShoot);
    // A granted video counts as a continue just like a bought one, so the next offer would be the
    // one for step 1.
    EXPECT_EQ(h.gm().moveMoreCount, 1);
    EXPECT_EQ(h.gm().coin, coins);
    EXPECT_FALSE(h.ui().continueWindowShown);
    EXPECT_EQ(h.ui().FrontWindow(), "in_game");
}

TEST(OutOfShotWindow, CloseLeadsThroughTheFailPopupToTheFailWindowAndItsButtons) {
    GameHarness h(NoPopLevel("1"));
    RunOutOfShots(h);
    h.Step(kOpenFrames);
    h.ui().OnBackKey();  // the offer's close button
    // During these frames the harness taps the fail popup away, so the fail window is already in
    // front at the end of them.
    h.Step(kOpenFrames);
    EXPECT_EQ(h.ui().FrontWindow(), "fail");
    EXPECT_TRUE(Shown(h.ui(), "fail"));
    EXPECT_FALSE(h.ui().continueWindowShown);

    ASSERT_TRUE(Tap(h.ui(), "fail", "RetryButton"));
    EXPECT_EQ(h.ui().FrontWindow(), "game_ready");
    h.Step(120);
    EXPECT_TRUE(h.gm().inGame);
    EXPECT_EQ(h.shooter().leftBubbleCount, 1);
    EXPECT_FALSE(h.ui().failWindowShown);

    // The level is lost a second time, now to leave by the close buttons of both windows and end
    // on the map instead of in a new try.
    ASSERT_TRUE(h.Shoot(-0.3f, 1.0f));
    h.Step(kOpenFrames);
    ASSERT_TRUE(Tap(h.ui(), "out_of_shot", "CloseButton"));
    h.Step(kOpenFrames);
    ASSERT_TRUE(Tap(h.ui(), "fail", "CloseButton"));
    EXPECT_EQ(h.ui().FrontWindow(), "main");
    h.Step(60);
    EXPECT_TRUE(h.ui().mainCanvasShown);
    EXPECT_FALSE(h.gm().inGame);
}

TEST(OutOfShotWindow, TheFailPopupHandsOverByItselfWithoutAPlayer) {
    GameHarness h(NoPopLevel("1"));
    RunOutOfShots(h);
    // Without the harness's taps the banner leads to the fail window after a moment.
    h.ui().continueWindowShown = false;
    // The flags are switched by hand, which brings up the banner without closing the offer first.
    // From here the runtime is stepped directly, because the harness's own step would tap the
    // banner away.
    h.ui().failPopupShown = true;
    h.game().runtime.StepFrames(2);
    EXPECT_TRUE(Shown(h.ui(), "fail_popup"));
    // The two earlier frames show the banner; these 80 let its time run out, and the flag of the
    // fail window must then be set without a tap.
    h.game().runtime.StepFrames(80);
    EXPECT_FALSE(h.ui().failPopupShown);
    EXPECT_TRUE(h.ui().failWindowShown);
}

TEST(ClearWindow, StarsPopInOneByOneAndRetryPlaysTheLevelAgain) {
    GameHarness h(OneShotClearLevel());
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(h.Shoot(0.0f, 1.0f));
    ASSERT_EQ(h.ui().FrontWindow(), "clear");
    ASSERT_GE(h.gm().starCount, 1);
    EXPECT_TRUE(Shown(h.ui(), "clear"));
    // The lit stars are counted and compared with the result, so the test holds for one, two or
    // three stars.
    int lit = 0;
    for (int i = 0; i < 3; ++i) {
        if (h.ui().Window("clear")->panel->FindChild("Star_" + std::to_string(i))->activeSelf()) {
            ++lit;
        }
    }
    EXPECT_EQ(lit, h.gm().starCount) << "every star of the result is shown by the time it opens";
    h.Step(kOpenFrames);

    h.gm().levelCount = 1;  // the level list of a packaged data folder
    ASSERT_TRUE(Tap(h.ui(), "clear", "RetryButton"));
    EXPECT_EQ(h.ui().FrontWindow(), "game_ready");
    // Retry must not lose the win: the cleared level and its stars are in the store before the
    // level starts again.
    EXPECT_EQ(h.store().Get(PrefKeys::kClearLevel), 1);
    EXPECT_EQ(h.store().Get(PrefKeys::ClearStarCount(1)), h.gm().starCount);
    h.Step(150);
    EXPECT_TRUE(h.gm().inGame) << "the fade starts the same level";
    EXPECT_EQ(h.gm().level, 1);
    EXPECT_FALSE(h.ui().clearWindowShown);
    // The replay begins with the full three shots of the level, not with what the first play had
    // left.
    EXPECT_EQ(h.shooter().leftBubbleCount, 3);
}

TEST(ClearWindow, TheStarsWaitForTheirTurnAfterTheWindowSlidesIn) {
    GameHarness h(OneShotClearLevel());
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(h.Shoot(0.0f, 1.0f));
    // The window is taken down and shown again with a fixed result of three stars, so the frames
    // below count from a known opening.
    h.ui().clearWindowShown = false;
    h.Step(20);
    h.gm().starCount = 3;
    h.ui().clearWindowShown = true;
    h.Step(2);
    engine::Node* panel = h.ui().Window("clear")->panel;
    EXPECT_FALSE(panel->FindChild("Star_0")->activeSelf());
    // Frame 52 after the opening lies between the first and the third star: Star_0 is up and
    // Star_2 still waits. At frame 112 the third one has had its turn.
    h.Step(50);
    EXPECT_TRUE(panel->FindChild("Star_0")->activeSelf());
    EXPECT_FALSE(panel->FindChild("Star_2")->activeSelf());
    h.Step(60);
    EXPECT_TRUE(panel->FindChild("Star_2")->activeSelf());
}

TEST(ClearWindow, NextPastTheLastLevelStaysOnTheMapAndCloseGoesThere) {
    GameHarness h(OneShotClearLevel());
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(h.Shoot(0.0f, 1.0f));
    h.Step(kOpenFrames);
    ASSERT_TRUE(Tap(h.ui(), "clear", "NextButton"));
    // The level number moves on at the tap, before anything is loaded. That the level cannot start
    // shows later, when the fade ends on the map.
    EXPECT_EQ(h.gm().level, 2);
    h.Step(120);
    EXPECT_FALSE(h.gm().inGame) << "there is no level 2";
    EXPECT_FALSE(h.gm().goToNextLevel);
    EXPECT_TRUE(h.ui().mainCanvasShown);
}

TEST(ClearWindow, BackKeyOnTheClearWindowGoesToTheMap) {
    GameHarness h(OneShotClearLevel());
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(h.Shoot(0.0f, 1.0f));
    h.Step(kOpenFrames);
    h.ui().OnBackKey();
    EXPECT_EQ(h.ui().FrontWindow(), "main");
    h.Step(60);
    EXPECT_TRUE(h.ui().mainCanvasShown);
    // The clear is saved even though the player leaves by the back key and takes none of the
    // buttons.
    EXPECT_EQ(h.store().Get(PrefKeys::kClearLevel), 1);
}

TEST(RewardWindow, AFirstClearWithARewardShowsItAndOkGoesToTheMap) {
    GameHarness h(OneShotClearLevel());
    ASSERT_TRUE(h.Start());
    // Normal levels carry none; a daily-mission level would set these.
    h.gm().rewardCoin = 5;
    // The places of the array are booster numbers, so this gives two of booster 1 and none of the
    // others.
    h.gm().rewardItem = {0, 2, 0, 0};
    const int coins = h.gm().coin;
    ASSERT_TRUE(h.Shoot(0.0f, 1.0f));
    h.Step(kOpenFrames);
    // Stored with the clear's progress, before the clear window: a kill there keeps it.
    ASSERT_TRUE(Shown(h.ui(), "clear"));
    EXPECT_EQ(h.store().Get(PrefKeys::kCoin), coins + 5);
    // The two from the reward on top of the one held at the start make 3.
    EXPECT_EQ(h.store().Get(PrefKeys::SpecialBubbleItemCount(1)), 3);
    ASSERT_TRUE(Tap(h.ui(), "clear", "CloseButton"));
    EXPECT_EQ(h.ui().FrontWindow(), "reward");
    // The coins were paid with the clear, so opening the reward window must not add the 5 a second
    // time.
    EXPECT_EQ(h.gm().coin, coins + 5);
    h.Step(kOpenFrames);
    EXPECT_TRUE(Shown(h.ui(), "reward"));
    EXPECT_TRUE(h.ui().Window("reward")->panel->FindChild("RewardCoin")->activeSelf());
    EXPECT_TRUE(h.ui().Window("reward")->panel->FindChild("RewardItem_1")->activeSelf());
    EXPECT_FALSE(h.ui().Window("reward")->panel->FindChild("RewardItem_0")->activeSelf());
    EXPECT_EQ(h.shooter().specialBubbleCount[1], 3);
    ASSERT_TRUE(Tap(h.ui(), "reward", "OkButton"));
    EXPECT_EQ(h.ui().FrontWindow(), "main");
    h.Step(60);
    EXPECT_TRUE(h.ui().mainCanvasShown);
}

TEST(MoreBubbleWindow, FifteenCoinsBuyTenShotsAndFewerSayNotEnoughCoins) {
    GameHarness h(NoPopLevel("3"));
    ASSERT_TRUE(h.Start());
    h.Step(kOpenFrames);
    // One coin short of the price of 15. Unlike the continue offer, this window accepts a balance
    // equal to its price, as the second half shows with 15.
    h.gm().coin = 14;
    ASSERT_TRUE(h.ui().hud()->shotsButton->Press());
    h.Step(kOpenFrames);
    EXPECT_EQ(h.ui().currentWindow, "more_bubble");
    ASSERT_TRUE(Tap(h.ui(), "more_bubble", "BuyButton"));
    EXPECT_EQ(h.ui().FrontWindow(), "more_bubble") << "refused: the window stays";
    EXPECT_TRUE(CoinNote::Shown(*h.ui().Window("more_bubble")));
    EXPECT_EQ(h.shooter().leftBubbleCount, 3);
    ASSERT_TRUE(Tap(h.ui(), "more_bubble", "CloseButton"));

    h.gm().coin = 15;
    // Lets the closed window slide away before the button opens it again.
    h.Step(30);
    ASSERT_TRUE(h.ui().hud()->shotsButton->Press());
    h.Step(2);
    EXPECT_FALSE(CoinNote::Shown(*h.ui().Window("more_bubble"))) << "a new opening, no note";
    ASSERT_TRUE(Tap(h.ui(), "more_bubble", "BuyButton"));
    EXPECT_EQ(h.gm().coin, 0);
    // The three shots of the level and the ten bought ones add up to 13, and the 15 coins are gone
    // to the last.
    EXPECT_EQ(h.shooter().leftBubbleCount, 13);
    EXPECT_TRUE(h.gm().plusBubble);
    EXPECT_EQ(h.ui().FrontWindow(), "in_game");
}

TEST(MoreSpecialBubbleWindow, AnEmptyBoosterOffersThreeForCoins) {
    // The store is prepared before the game starts, so the shooter begins with booster 1 empty.
    GameHarness h(NoPopLevel("3"), 7, [](engine::PreferenceStore& store) {
        store.Set(PrefKeys::SpecialBubbleItemCount(1), 0);
    });
    ASSERT_TRUE(h.Start());
    h.Step(kOpenFrames);
    EXPECT_EQ(h.ui().hud()->boosters[1].countLabel->text->text, "+");
    h.gm().coin = 30;
    ASSERT_TRUE(h.ui().hud()->boosters[1].button->Press());
    EXPECT_EQ(h.ui().FrontWindow(), "more_special_bubble");
    // Pressing an empty booster opens the offer and must not select the booster, so the number
    // stays at -1.
    EXPECT_EQ(h.shooter().specialBubbleNumber, -1);
    h.Step(2);
    EXPECT_EQ(h.ui()
                  .WindowButton("more_special_bubble", "BuyButton")
                  ->node()
                  .FindChild("Label")
                  ->text->text,
              "30");
    ASSERT_TRUE(Tap(h.ui(), "more_special_bubble", "BuyButton"));
    EXPECT_EQ(h.gm().coin, 0);
    EXPECT_EQ(h.shooter().specialBubbleCount[1], 3);
    // The purchase goes to the store as well as to the shooter, so it would survive the end of the
    // app.
    EXPECT_EQ(h.store().Get(PrefKeys::SpecialBubbleItemCount(1)), 3);
    EXPECT_EQ(h.ui().FrontWindow(), "in_game");
    h.Step(2);
    EXPECT_EQ(h.ui().hud()->boosters[1].countLabel->text->text, "3");
}

}  // namespace
}  // namespace orbalune::test

namespace orbalune::test {
namespace {

// A daily-mission level: the clear window shows no star boxes, and the reward window centres
// what it gives (a lone booster stands in the middle where the coins would be).
TEST(DailyMissionWindows, NoStarBoxesAndTheRewardCentred) {
    GameHarness h(NoPopLevel());
    ASSERT_TRUE(h.Start());
    // The mission type and the rewards are written straight into the game manager, and both
    // windows are then raised by their flags; no daily mission has to be played for it.
    h.gm().dailyMissionType = 1;
    h.gm().rewardCoin = 0;
    h.gm().rewardItem = {1, 0, 0, 0};
    h.ui().clearWindowShown = true;
    h.ui().rewardWindowShown = true;
    h.Step(kOpenFrames);
    const engine::Node* clear = h.ui().Window("clear")->panel;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(clear->FindChild("StarBox_" + std::to_string(i))->activeSelf()) << i;
    }
    EXPECT_TRUE(h.ui().WindowButton("clear", "OkButton")->node().activeSelf());
    const engine::Node* reward = h.ui().Window("reward")->panel;
    const engine::Node* bomb = reward->FindChild("RewardItem_0");
    ASSERT_TRUE(bomb->activeSelf());
    EXPECT_EQ(bomb->rect->anchoredPosition.x, 0.0f);
    EXPECT_FALSE(reward->FindChild("RewardCoin")->activeSelf());

    // Two items stand either side of the middle, under the coins.
    h.gm().rewardCoin = 5;
    h.gm().rewardItem = {1, 0, 0, 1};
    h.Step();
    // A lone item stands at x 0; a pair is spread evenly around it, at -90 and 90. The places
    // follow the order of the given items, so booster 3 takes the second place.
    EXPECT_EQ(reward->FindChild("RewardItem_0")->rect->anchoredPosition.x, -90.0f);
    EXPECT_EQ(reward->FindChild("RewardItem_3")->rect->anchoredPosition.x, 90.0f);
    EXPECT_LT(reward->FindChild("RewardItem_3")->rect->anchoredPosition.y,
              reward->FindChild("RewardCoin")->rect->anchoredPosition.y);
}

// Every coin button the balance does not cover keeps its window, says "not enough coins" with
// where coins come from, and sounds the error; nothing is bought.
TEST(CoinButtons, TooFewCoinsSayWhyWithTheErrorSound) {
    struct Case {
        const char* window;
        int coins;
    };
    // The largest balances that must still be refused: 8 where more than 8 is needed, 29 of 30 and
    // 14 of 15.
    for (const Case& c :
         {Case{"out_of_shot", 8}, Case{"more_special_bubble", 29}, Case{"more_bubble", 14}}) {
        SCOPED_TRACE(c.window);
        GameHarness h(NoPopLevel("1"), 7, [](engine::PreferenceStore& store) {
            store.Set(PrefKeys::SpecialBubbleItemCount(1), 0);
        });
        engine::RecordingAudio audio;
        h.game().scene->SetAudio(&audio);
        ASSERT_TRUE(h.Start());
        h.Step(kOpenFrames);
        const std::string window = c.window;
        // Each window has its own way in: the level has one shot, so a single shot brings the
        // continue offer, and booster 1 was emptied so that pressing it opens its shop.
        if (window == "out_of_shot") {
            ASSERT_TRUE(h.Shoot(0.0f, 1.0f));
            h.Step(kOpenFrames);
        } else if (window == "more_special_bubble") {
            ASSERT_TRUE(h.ui().hud()->boosters[1].button->Press());
        } else {
            ASSERT_TRUE(h.ui().hud()->shotsButton->Press());
        }
        h.Step(kOpenFrames);
        ASSERT_TRUE(Shown(h.ui(), window));
        h.gm().coin = c.coins;
        h.Step();
        // Cleared last, right before the tap, so that the error sound must be the one effect the
        // refused purchase makes.
        audio.effects.clear();
        const int shots = h.shooter().leftBubbleCount;
        ASSERT_TRUE(Tap(h.ui(), window, "BuyButton")) << "the button answers";
        h.Step(2);
        EXPECT_TRUE(Shown(h.ui(), window));
        EXPECT_TRUE(CoinNote::Shown(*h.ui().Window(window)));
        EXPECT_EQ(audio.Clips(), std::vector<std::string>{"error"});
        EXPECT_EQ(h.gm().coin, c.coins);
        EXPECT_EQ(h.shooter().leftBubbleCount, shots);
        EXPECT_EQ(h.shooter().specialBubbleCount[1], 0);
        // The recorder goes out of scope before the harness does, so the scene must give up the
        // pointer first.
        h.game().scene->SetAudio(nullptr);
    }
}

}  // namespace
}  // namespace orbalune::test
