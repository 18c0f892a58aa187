/*
 * Plays the loop from the map into a level, to the clear window and back, on a headless game with
 * the real game scene. The fixture writes a one-shot level file, points the game at it and wires
 * the main screen to the scene's managers. Each test calls Boot first, because the screen is built
 * only there. Time passes only when a test steps frames, so fades, slides and window delays are
 * checked at chosen moments.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/input/InputState.h"
#include "engine/scene/Image.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/ScrollView.h"
#include "engine/services/RecordingAudio.h"
#include "game/HeadlessGame.h"
#include "game/PrefKeys.h"
#include "ui/MainScreen.h"
#include "ui/PlayScreenFixture.h"

namespace orbalune::test {
namespace {

// The packaged campaign's map over the real game scene, as the window puts them together; every
// level is played from one small level file that a single red shot clears.
class MainScreenLoop : public ::testing::Test {
public:
    // Members are initialised in the order they are declared, so the level file is written before
    // the game's options name it. The scene exists before Boot, which lets the screen take its
    // pointers here already.
    MainScreenLoop() : levelFile_(WriteLevel()), game_(Options(levelFile_)) {
        scenes_.AttachTo(game_.runtime);
        engine::Node& root = scenes_.persistentScene().AddRoot("MainScreenCanvas");
        root.rect.emplace();
        root.rect->Stretch();
        screen_ = &root.AddComponent<MainScreen>();
        GameScene& scene = *game_.scene;
        screen_->gameManager = &scene.gameManager;
        screen_->uiManager = &scene.uiManager;
        screen_->resourceManager = &scene.resourceManager;
        screen_->tweens = &game_.runtime.tweens();
        scene.uiManager.audio = &audio_;
    }
    ~MainScreenLoop() override {
        // With an error code the removal reports failure instead of throwing, which a destructor
        // must not do; a file already gone does not matter.
        std::error_code ignored;
        std::filesystem::remove(levelFile_, ignored);
    }
    // The screen holds pointers into the game, and the UI holds one to the recorder. A copied or
    // moved fixture would leave them aimed at the old object.
    MainScreenLoop(const MainScreenLoop&) = delete;
    MainScreenLoop& operator=(const MainScreenLoop&) = delete;
    MainScreenLoop(MainScreenLoop&&) = delete;
    MainScreenLoop& operator=(MainScreenLoop&&) = delete;

protected:
    // Static because it runs while the first member is being initialised. The process id and the
    // test name go into the file name, so tests running side by side do not overwrite each other's
    // level.
    static std::filesystem::path WriteLevel() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::filesystem::path path =
            std::filesystem::temp_directory_path() /
            ("orbalune_loop_" + std::to_string(getpid()) + "_" + info->name() + ".csv");
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before the game reads it.
        std::ofstream(path) << OneShotClearLevel().Csv();
        return path;
    }
    static HeadlessGameOptions Options(const std::filesystem::path& levelFile) {
        HeadlessGameOptions o;
        o.seed = 3;
        o.dataDir = std::filesystem::path(ORBALUNE_SOURCE_DIR) / "data";
        o.levelFile = levelFile;
        return o;
    }

    // The screen is built only after a successful boot, then one frame runs so that the map stands
    // before a test looks at it.
    bool Boot() {
        if (!game_.Boot()) {
            return false;
        }
        screen_->Build({1080.0f, 1920.0f});
        game_.Step();
        return true;
    }
    // Plays level n from the map to its clear window, through the level start window's play.
    bool ClearFromTheMap(int level) {
        // The start window stays shut for a locked level, which ends the helper with false instead
        // of playing whatever was loaded before.
        screen_->missionWindow.MissionWindowOpen(level);
        if (!screen_->missionWindow.shown()) {
            return false;
        }
        screen_->missionWindow.OnButton_Main_Play();
        game_.Step(kOpenFrames);
        // The shot is tried only when the game is ready for it; either failure returns false to
        // the test.
        if (!game_.ReadyToShoot() || !game_.Shoot({0.0f, 1.0f})) {
            return false;
        }
        game_.Step(kOpenFrames);
        return game_.scene->uiManager.clearWindowShown;
    }
    // Searches the cells the scroll view holds now, not the whole campaign, and skips buttons that
    // are hidden but still carry a level number. Null means the level is not on the map at
    // present.
    LevelButtonManager* Button(int level) {
        for (const ScrollCell& cell : screen_->scrollController.cells) {
            for (LevelButtonManager* b : cell.levelButtonManagers) {
                if (b->level == level && b->node().activeInHierarchy()) {
                    return b;
                }
            }
        }
        return nullptr;
    }
    UIManager& ui() { return game_.scene->uiManager; }

    std::filesystem::path levelFile_;
    HeadlessGame game_;
    engine::SceneManager scenes_;
    engine::RecordingAudio audio_;
    MainScreen* screen_ = nullptr;
};

TEST_F(MainScreenLoop, BackOnTheMapAfterAClearTheStarsMarkerAndShortcutHaveMoved) {
    ASSERT_TRUE(Boot());
    ASSERT_EQ(screen_->shortcutLabel->text->text, "Lv.1");
    ASSERT_TRUE(ClearFromTheMap(1));
    EXPECT_FALSE(screen_->mainCanvas->activeSelf()) << "the map is away during play";
    ASSERT_TRUE(Tap(ui(), "clear", "CloseButton"));
    game_.Step(90);
    ASSERT_TRUE(ui().mainCanvasShown);
    EXPECT_TRUE(screen_->mainCanvas->activeSelf());

    const int stars = game_.memoryStore.Get(PrefKeys::ClearStarCount(1));
    // Guards the index below: star pictures count from 0, so three stars look at index 2, and zero
    // stars would wrap to a huge index.
    ASSERT_GE(stars, 1);
    LevelButtonManager* one = Button(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->starCount, stars);
    EXPECT_TRUE(one->starObject[static_cast<std::size_t>(stars - 1)]->activeSelf());
    EXPECT_FALSE(one->currentLevelEffect->activeSelf());
    LevelButtonManager* two = Button(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->levelButtonImage->pictureKey, "level_node_open");
    EXPECT_TRUE(two->currentLevelEffect->activeSelf());
    EXPECT_EQ(screen_->context.currentLevelButton, two);
    EXPECT_TRUE(screen_->currentLevelPoint->activeSelf());
    EXPECT_EQ(screen_->shortcutLabel->text->text, "Lv.2");
}

// Next goes from one level to the following one without the map between them, so the map has to
// catch up on two clears at once. Level 3 is started but not cleared and is therefore the current
// one.
TEST_F(MainScreenLoop, NextThenQuitFromThePauseReturnsToAMapThatShowsBothClears) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(ClearFromTheMap(1));
    ASSERT_TRUE(Tap(ui(), "clear", "NextButton"));
    game_.Step(150);
    ASSERT_TRUE(game_.scene->gameManager.inGame);
    ASSERT_EQ(game_.scene->gameManager.level, 2);
    ASSERT_TRUE(game_.Shoot({0.0f, 1.0f}));
    game_.Step(kOpenFrames);
    ASSERT_TRUE(Tap(ui(), "clear", "NextButton"));
    game_.Step(150);
    ASSERT_EQ(game_.scene->gameManager.level, 3);
    ui().PauseButton();
    game_.Step(kOpenFrames);
    ASSERT_TRUE(Tap(ui(), "pause", "QuitButton"));
    game_.Step(90);
    ASSERT_TRUE(ui().mainCanvasShown);
    EXPECT_EQ(screen_->shortcutLabel->text->text, "Lv.3");
    ASSERT_NE(Button(3), nullptr);
    EXPECT_EQ(screen_->context.currentLevelButton, Button(3));
    EXPECT_GE(Button(2)->starCount, 1);
}

TEST_F(MainScreenLoop, PlayFromTheMapFadesToBlackBeforeThePlayFieldShows) {
    ASSERT_TRUE(Boot());
    screen_->missionWindow.MissionWindowOpen(1);
    screen_->missionWindow.OnButton_Main_Play();
    // Two frames are enough for the black to begin but not to cover the map. The swap follows
    // within one fade length, and the second length lifts the black again.
    game_.Step(2);
    EXPECT_TRUE(ui().mainCanvasShown) << "the map stays while the screen darkens";
    EXPECT_TRUE(ui().blackShown);
    EXPECT_GT(ui().blackAlpha, 0.0f);
    game_.Step(UIManager::kFadeFrames);
    EXPECT_FALSE(ui().mainCanvasShown) << "swapped at the darkest point";
    game_.Step(UIManager::kFadeFrames + 2);
    EXPECT_FALSE(ui().blackShown);
    // The history is searched because the ready window may already have given way to another by
    // this frame.
    EXPECT_NE(std::find(ui().windowHistory.begin(), ui().windowHistory.end(), "game_ready"),
              ui().windowHistory.end());
}

TEST_F(MainScreenLoop, TheBackKeyClosesTheLevelStartWindowOnceItIsInFront) {
    ASSERT_TRUE(Boot());
    engine::InputState input;
    ui().input = &input;
    // One press lasts two frames, one with the key down and one with it up, and each frame's input
    // is ended before the next begins.
    auto back = [&] {
        input.SetKey(engine::Key::Back, true);
        game_.Step();
        input.EndFrame();
        input.SetKey(engine::Key::Back, false);
        game_.Step();
        input.EndFrame();
    };
    ASSERT_NE(Button(1), nullptr);
    Button(1)->LevelStart();
    back();
    EXPECT_TRUE(screen_->missionWindow.shown()) << "still sliding in";
    game_.Step(kOpenFrames);
    ASSERT_EQ(ui().currentWindow, "mission");
    back();
    game_.Step(30);
    EXPECT_FALSE(screen_->missionWindow.shown());
    EXPECT_EQ(ui().FrontWindow(), "main");
    EXPECT_FALSE(ui().quitWindowShown) << "one press closes one window";
}

TEST_F(MainScreenLoop, AFlingSlidesTheButtonsAwayAndStopsOnTheLimitWithoutOvershooting) {
    ASSERT_TRUE(Boot());
    engine::ScrollView& view = *screen_->scrollView;
    const float limit = screen_->ScrollLimit();
    // Starts 1500 short of the limit, so the fling has a stretch to travel before it must stop.
    view.SetContentPosition(screen_->scrollController.ContentPositionFor(limit - 1500.0f));
    view.SetVelocity({0.0f, -6000.0f});
    bool slidAway = false;
    for (int frame = 0; frame < 90; ++frame) {
        game_.Step();
        // Checked on each frame, since an overshoot that was pulled back later would not show in
        // the final position.
        ASSERT_LE(screen_->MapPosition(), limit) << "frame " << frame;
        // Remembers that the buttons left at some point; they may be on their way back before the
        // loop ends.
        slidAway = slidAway || !screen_->mainSlideIn;
    }
    EXPECT_TRUE(slidAway) << "the buttons leave while the map flies";
    EXPECT_FLOAT_EQ(screen_->MapPosition(), limit);
    EXPECT_EQ(view.velocity().y, 0.0f);
    game_.Step(60);
    EXPECT_TRUE(screen_->mainSlideIn) << "and come back once it stands";
    EXPECT_FALSE(screen_->mainSlideWorking);
}

TEST_F(MainScreenLoop, ADoublePressOnPlayStartsTheLevelOnce) {
    ASSERT_TRUE(Boot());
    const int before = game_.memoryStore.Get(PrefKeys::kPlayTime);
    screen_->missionWindow.MissionWindowOpen(1);
    screen_->missionWindow.OnButton_Main_Play();
    game_.Step(2);
    // The fade is still running, so the start window can still receive this second press and the
    // close press after it. Both must be ignored: the play count rises by one, not two.
    screen_->missionWindow.OnButton_Main_Play();
    screen_->missionWindow.OnButton_Main_Close();
    EXPECT_EQ(game_.memoryStore.Get(PrefKeys::kPlayTime), before + 1);
    game_.Step(60);
    EXPECT_TRUE(game_.scene->gameManager.inGame);
    EXPECT_FALSE(ui().mainCanvasShown) << "the close press did not bring the map back";
}

TEST_F(MainScreenLoop, TheCoinLabelFollowsTheBalanceWhileTheMapIsUp) {
    ASSERT_TRUE(Boot());
    GameManager& gm = game_.scene->gameManager;
    EXPECT_EQ(screen_->coinLabel->text->text, std::to_string(gm.coin));
    gm.CoinUp(25);
    // The label catches up on the next frame, so one step is needed between the new balance and
    // the check.
    game_.Step();
    EXPECT_EQ(screen_->coinLabel->text->text, std::to_string(gm.coin));
}

TEST_F(MainScreenLoop, ALockedLevelGivesTheErrorSoundAndNoWindow) {
    ASSERT_TRUE(Boot());
    audio_.effects.clear();
    // Nothing has been cleared, so level 4 is still locked.
    ASSERT_NE(Button(4), nullptr);
    Button(4)->LevelStart();
    EXPECT_FALSE(screen_->missionWindow.shown());
    ASSERT_EQ(audio_.effects.size(), 1U);
    EXPECT_EQ(audio_.effects.front().clip, "error");
    EXPECT_NE(ui().FrontWindow(), "mission");
    // The open level next to it opens its window with the scroll sound.
    Button(1)->LevelStart();
    EXPECT_TRUE(screen_->missionWindow.shown());
    EXPECT_EQ(audio_.effects.back().clip, "scroll");
    EXPECT_EQ(ui().FrontWindow(), "mission");
}

}  // namespace
}  // namespace orbalune::test
