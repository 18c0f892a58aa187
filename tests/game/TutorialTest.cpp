/*
 * Plays levels on a headless game and checks which tutorial comes up, how it locks the shooter and
 * which stored keys keep it from coming up again. Each test makes an Installation and calls Run to
 * boot a session, usually followed by Start, which writes a level file, starts that level and
 * presses play. The test then reads the state of the game and UI managers, or presses popup
 * buttons and reads it again. Sessions of one Installation share a preference store, so a second
 * Run acts as a restart that remembers what was explained.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/scene/Node.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "game/GameHarness.h"
#include "game/PrefKeys.h"
#include "ui/InGameHud.h"
#include "ui/PopupManager.h"
#include "ui/UIWindow.h"

namespace orbalune::test {
namespace {

// A cell code has seven characters: presence, two for the base special, two for the overlay
// special, then two colours, with -1 for no special. O04-10x is base special 4 without an overlay,
// O-1110x is overlay special 11 without a base.
constexpr const char* kRed = "O-1-10x";
constexpr const char* kYellow = "O-1-11x";
constexpr const char* kCloud = "O04-10x";
constexpr const char* kHardBlocker = "O01-10x";
constexpr const char* kTarget = "O05-10x";
constexpr const char* kChain = "O-1000x";
constexpr const char* kCounter3 = "O-1070x";
constexpr const char* kCounter7 = "O-1110x";

// A plain level: red and yellow rows, the given special cells in the second row, the given
// boosters usable ("OOOOO", "XXXXX", ...).
LevelText Level(const char* items, std::initializer_list<std::pair<int, const char*>> specials,
                int width = 11, const char* mission = "0") {
    LevelText level;
    level.rows = {CodeRow(width, kRed), CodeRow(width, kYellow, specials), CodeRow(width, kRed)};
    // GRID_X comes from the same width as the rows, so the two agree when a test asks for 21
    // columns instead of 11.
    level.Set("ITEM", items)
        .Set("GRID_X", std::to_string(width))
        .Set("MISSION", mission)
        .Set("HIT_COUNT", "50")
        .Set("REGEN_COUNT", "9");
    return level;
}

// The player's installation: one store that outlives the game sessions played on it, and a
// data folder whose level 1 the test rewrites between sessions.
class Installation {
public:
    // The process id keeps test programs running side by side apart, and the static counter does
    // the same for installations within one program. The LevelData folder must exist before Write,
    // because opening an output stream creates no folders.
    Installation() {
        static int counter = 0;
        folder_ =
            std::filesystem::temp_directory_path() /
            ("orbalune_tutorial_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(folder_ / "LevelData");
        // Four levels from the start, so the level count the boot reads holds them.
        for (int n = 1; n <= 4; ++n) {
            Write(Level("XXXXX", {}), n);
        }
    }
    // The game goes first, so no session is alive while its data folder is deleted. The error_code
    // overload reports a failed removal without throwing, since an exception leaving a destructor
    // would end the program.
    ~Installation() {
        game_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    // The game is given the address of store, and the destructor deletes folder_. A copy would
    // delete the same folder twice, and a moved object would leave the game pointing at the old
    // store.
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;
    Installation(Installation&&) = delete;
    Installation& operator=(Installation&&) = delete;

    // A new run of the program on the same store, booted to the main window.
    HeadlessGame& Run() {
        // Ends the old session before the next is built. Assigning over game_ alone would
        // construct the new game while the old one was still alive on the same store.
        game_.reset();
        HeadlessGameOptions options;
        options.dataDir = folder_;
        options.store = &store;
        game_ = std::make_unique<HeadlessGame>(options);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used
        // in a function that returns a reference.
        EXPECT_TRUE(game_->Boot());
        return *game_;
    }
    // Writes the level and starts it; stops at the first frame after the start popup, so the
    // test sees the tutorial before anyone taps it away.
    void Start(const LevelText& level, int number = 1) {
        // The file has to be in place before GameStart. Calling Start again in the same session
        // replaces the level but keeps the game and its managers.
        Write(level, number);
        GameManager& gm = game().scene->gameManager;
        gm.level = number;
        gm.GameStart();
        UIManager& ui = game().scene->uiManager;
        // Waits for the popup and for the start sequence to finish, giving up after 600 frames so
        // that a level that never starts fails the test instead of hanging it. The runtime is
        // stepped directly because the harness's own Step also makes the player's taps.
        for (int f = 0; f < 600 && !(ui.startPopupShown && gm.inGame && !gm.isGameStarting); ++f) {
            game().runtime.Step();
        }
        // A failure here leaves Start but not the calling test, which goes on to its own checks.
        ASSERT_TRUE(ui.startPopupShown) << "the level did not reach its start popup";
        ui.popups()->OnButton_Game_Play();
    }

    // Frames (with the taps a player would make) until the launcher can fire.
    bool StepUntilReady() {
        for (int f = 0; f < 600 && !game_->ReadyToShoot(); ++f) {
            game_->Step();
        }
        // Asks once more after the loop, so the caller learns whether the launcher became ready or
        // the 600 frames ran out.
        return game_->ReadyToShoot();
    }

    // This and the accessors below need a Run first, as game_ is null until then. References taken
    // from them end with the session, so fetch them again after another Run.
    HeadlessGame& game() { return *game_; }
    GameManager& gm() { return game_->scene->gameManager; }
    UIManager& ui() { return game_->scene->uiManager; }
    BubbleShooter& shooter() { return game_->scene->bubbleShooter; }

    // Declared ahead of game_, so it is destroyed after it. Public so that tests can read keys or
    // set them before a level starts.
    engine::MemoryPreferenceStore store;

private:
    // The stream is a temporary that closes at the end of the statement, so the whole level is on
    // disk when Write returns. Opening it truncates an earlier file of the same number.
    void Write(const LevelText& level, int number) const {
        std::ofstream(folder_ / "LevelData" / ("LevelData_" + std::to_string(number) + ".csv"))
            << level.Csv();
    }

    std::filesystem::path folder_;
    std::unique_ptr<HeadlessGame> game_;
};

bool AnyBoosterPanel(const GameManager& gm) {
    for (const bool shown : gm.itemTutorialPanelShown) {
        if (shown) {
            return true;
        }
    }
    return false;
}

// The level offers both a booster, the O at index 0, and a cloud. The bomb's key is stored as soon
// as its panel is up, without any dismissal, while the cloud's key stays unset because its window
// has not been shown.
TEST(Tutorials, ABoosterTutorialComesBeforeABubbleTutorialAndOnlyOneIsShown) {
    Installation player;
    player.Run();
    player.Start(Level("OXXXX", {{4, kCloud}}));
    GameManager& gm = player.gm();
    EXPECT_EQ(gm.itemTutorialNum, 0);
    EXPECT_TRUE(gm.itemTutorialPanelShown[0]);
    EXPECT_TRUE(gm.tutorialHandShown[0]);
    EXPECT_TRUE(gm.itemTutorialCounterShown[0]);
    EXPECT_EQ(player.ui().currentWindowReport, "tutorial_bomb");
    EXPECT_FALSE(player.ui().tutorialWindowShown) << "the cloud waits for the next start";
    EXPECT_FALSE(player.store.Get(PrefKeys::Tutorial0(4)));
    EXPECT_TRUE(player.store.Get(PrefKeys::kTutorialBomb));
    player.game().Step(150);
    EXPECT_FLOAT_EQ(gm.itemGaugeValue[0], 1.0f) << "the bomb is taught with its gauge full";

    // The next start of the level explains the cloud, and no booster again.
    player.Start(Level("OXXXX", {{4, kCloud}}));
    // -1 stands for no booster tutorial. Nothing was dismissed in between, so the stored bomb key
    // is enough to let the cloud have its turn.
    EXPECT_EQ(gm.itemTutorialNum, -1);
    EXPECT_FALSE(AnyBoosterPanel(gm));
    EXPECT_TRUE(player.ui().tutorialWindowShown);
    EXPECT_EQ(player.ui().bubbleTutorialList, 0);
    EXPECT_EQ(player.ui().bubbleTutorialBox, 4);
}

TEST(Tutorials, TheShooterIsLockedUntilTheTutorialIsDismissed) {
    Installation player;
    player.Run();
    player.Start(Level("XXXXX", {{4, kCloud}}));
    ASSERT_TRUE(player.ui().tutorialWindowShown);
    player.game().runtime.Step();
    EXPECT_FALSE(player.shooter().shootAble);
    player.game().Aim({0.0f, 1.0f});
    EXPECT_FALSE(player.game().Release()) << "no shot while the tutorial is up";

    // The confirm closes the window, stores the key and unlocks the shooter within this call; no
    // frame is stepped before the checks.
    player.ui().popups()->OnButton_Game_TutorialShowed();
    EXPECT_FALSE(player.ui().tutorialWindowShown);
    EXPECT_TRUE(player.store.Get(PrefKeys::Tutorial0(4)));
    EXPECT_TRUE(player.shooter().shootAble);
    EXPECT_TRUE(player.game().Shoot({0.0f, 1.0f}));
}

// Dismissal takes two presses: the first swaps the panel for a popup, and the shooter stays locked
// until the second closes that popup. The stock is read before the booster is taken, so an equal
// count after the shot shows that nothing was charged at either step.
TEST(Tutorials, TheBoosterTutorialLocksTheShooterThroughItsPopupAndTheBoosterIsFree) {
    Installation player;
    player.Run();
    player.Start(Level("XOXXX", {}));
    GameManager& gm = player.gm();
    ASSERT_EQ(gm.itemTutorialNum, 1);
    EXPECT_FALSE(player.shooter().shootAble);
    player.ui().popups()->OnButton_Game_TutorialOff();
    EXPECT_FALSE(AnyBoosterPanel(gm));
    EXPECT_TRUE(gm.isShowItemTutorialPopup);
    EXPECT_FALSE(player.shooter().shootAble);
    player.ui().popups()->OnButton_Game_ItemTutorialPopup();
    EXPECT_FALSE(gm.isShowItemTutorialPopup);
    EXPECT_TRUE(player.shooter().shootAble);
    ASSERT_TRUE(player.StepUntilReady());

    const int stock = player.shooter().specialBubbleCount[1];
    player.shooter().SpecialBubbleReady(1);
    EXPECT_FALSE(gm.tutorialHandShown[1]) << "the hand goes once the booster is taken";
    EXPECT_TRUE(player.game().Shoot({0.0f, 1.0f}));
    EXPECT_EQ(player.shooter().specialBubbleCount[1], stock) << "free during its tutorial";
}

TEST(Tutorials, TheHandPointsAgainAfterThreeShotsWithoutTheBooster) {
    Installation player;
    player.Run();
    player.Start(Level("XOXXX", {}));
    GameManager& gm = player.gm();
    // Sets the state by hand as if the booster had been taken up once, then counts shots without
    // firing any. Calls 1 to 3 leave the hand hidden and call 4 brings it back.
    gm.tutorialHandShown[1] = false;
    gm.tutorialShootCount = 0;
    for (int shot = 1; shot <= 4; ++shot) {
        gm.TutorialShotCounted();
        EXPECT_EQ(gm.tutorialHandShown[1], shot > 3) << "after shot " << shot;
    }
}

// Three sessions on one store: the first shows the bomb, the second the cloud, the third nothing.
// Only the cloud is confirmed with a button, since the bomb counts as explained once shown.
TEST(Tutorials, EachIsShownOncePerInstallationAcrossARestart) {
    Installation player;
    player.Run();
    player.Start(Level("OXXXX", {{4, kCloud}}));
    ASSERT_EQ(player.gm().itemTutorialNum, 0);
    player.Run();
    player.Start(Level("OXXXX", {{4, kCloud}}));
    EXPECT_EQ(player.gm().itemTutorialNum, -1) << "the bomb was explained in the last run";
    ASSERT_TRUE(player.ui().tutorialWindowShown);
    player.ui().popups()->OnButton_Game_TutorialShowed();

    player.Run();
    player.Start(Level("OXXXX", {{4, kCloud}}));
    EXPECT_EQ(player.gm().itemTutorialNum, -1);
    EXPECT_FALSE(player.ui().tutorialWindowShown);
    EXPECT_FALSE(AnyBoosterPanel(player.gm()));
    EXPECT_TRUE(player.shooter().shootAble);
}

TEST(Tutorials, ALevelWithoutSpecialsOrBoostersShowsNoTutorial) {
    Installation player;
    player.Run();
    // Level 3, because level 1 brings a box of its own even with a plain layout.
    player.Start(Level("XXXXX", {}), 3);
    EXPECT_FALSE(player.ui().tutorialWindowShown);
    EXPECT_FALSE(AnyBoosterPanel(player.gm()));
    EXPECT_EQ(player.gm().itemTutorialNum, -1);
    EXPECT_TRUE(player.shooter().shootAble);
    // Besides showing nothing, the start must not mark a tutorial as seen, or the player would
    // miss it later.
    for (const auto& key : PrefKeys::kTutorialBooster) {
        EXPECT_FALSE(player.store.Get(key)) << key.name;
    }
    for (int i = 0; i <= 7; ++i) {
        EXPECT_FALSE(player.store.Get(PrefKeys::Tutorial0(i))) << i;
    }
    for (int i = 0; i <= 14; ++i) {
        EXPECT_FALSE(player.store.Get(PrefKeys::Tutorial1(i))) << i;
    }
}

// One level and the box it should open. List 0 covers base specials and list 1 overlay specials,
// but the box is not always the special's number: base special 5 opens box 5 under mission 1 and
// box 6 under mission 2.
struct BoxCase {
    const char* name;
    LevelText level;
    int list;
    int box;
    // Keys the confirm sets besides the box's own.
    std::vector<int> alsoOverlay;
};

class TutorialBoxes : public ::testing::TestWithParam<BoxCase> {};

// Each case gets a fresh installation, so no earlier case has used up its box.
TEST_P(TutorialBoxes, TheLevelsFirstNewSpecialPicksItsBox) {
    const BoxCase& c = GetParam();
    Installation player;
    player.Run();
    player.Start(c.level);
    ASSERT_TRUE(player.ui().tutorialWindowShown);
    EXPECT_EQ(player.ui().bubbleTutorialList, c.list);
    EXPECT_EQ(player.ui().bubbleTutorialBox, c.box);
    player.ui().popups()->OnButton_Game_TutorialShowed();
    EXPECT_TRUE(player.store.Get(PrefKeys::Tutorial(c.list, c.box)));
    for (const int also : c.alsoOverlay) {
        EXPECT_TRUE(player.store.Get(PrefKeys::Tutorial1(also))) << also;
    }
}

// In the counter case the cells hold overlay specials 7 and 11, yet box 5 opens and the confirm
// stores keys 5 to 13, so no other count is explained again. The last argument turns the case name
// into the test's name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TutorialBoxes,
    ::testing::Values(
        BoxCase{"Cloud", Level("XXXXX", {{4, kCloud}}), 0, 4, {}},
        // The hard blocker waits for a plain level; the treasure is explained instead.
        BoxCase{"TreasureSkipsHardBlocker",
                Level("XXXXX", {{3, kHardBlocker}, {10, kTarget}}, 21, "2"),
                0,
                6,
                {}},
        BoxCase{"Boss", Level("XXXXX", {{10, kTarget}}, 21, "1"), 0, 5, {}},
        BoxCase{"ChainAlsoTeachesTheDoubleChain", Level("XXXXX", {{4, kChain}}), 1, 0, {1}},
        BoxCase{"OneCounterTeachesEveryCount",
                Level("XXXXX", {{2, kCounter3}, {6, kCounter7}}),
                1,
                5,
                {5, 6, 7, 8, 9, 10, 11, 12, 13}}),
    [](const ::testing::TestParamInfo<BoxCase>& param) { return std::string(param.param.name); });

TEST(Tutorials, TheFirstLevelsBoxGoesWithTheFirstTouch) {
    Installation player;
    player.Run();
    player.Start(Level("XXXXX", {}), 1);
    EXPECT_TRUE(player.gm().levelTutorialBoxShown[0]);
    player.game().Step(60);
    // Aiming alone, without a release, takes the box away.
    player.game().Aim({0.0f, 1.0f});
    EXPECT_FALSE(player.gm().levelTutorialBoxShown[0]);
}

// The first level's box and the bomb's tutorial come together: one note at a time, the box
// waits under the booster window and its popup and is read once they are gone.
TEST(Tutorials, TheFirstLevelsBoxWaitsUnderTheBoosterTutorial) {
    Installation player;
    player.Run();
    player.Start(Level("OXXXX", {}), 1);
    ASSERT_EQ(player.gm().itemTutorialNum, 0);
    ASSERT_TRUE(player.gm().levelTutorialBoxShown[0]);
    // levelTutorialBoxShown says that the box is due, while the node's activeInHierarchy says
    // whether it can be seen now. The test needs both, as the flag is already set while the box is
    // still hidden.
    const engine::Node* box =
        player.ui().hud()->bottom->Find("TutorialMarks/LevelTutorialBoxes/LevelTutorialBox_0");
    ASSERT_NE(box, nullptr);
    // Steps the runtime directly, since the harness's taps could close the window under test.
    player.game().runtime.StepFrames(60);
    EXPECT_FALSE(box->activeInHierarchy()) << "under the booster window";
    player.ui().popups()->OnButton_Game_TutorialOff();
    player.game().runtime.StepFrames(60);
    EXPECT_FALSE(box->activeInHierarchy()) << "under the booster popup";
    player.ui().popups()->OnButton_Game_ItemTutorialPopup();
    player.game().runtime.StepFrames(60);
    EXPECT_TRUE(box->activeInHierarchy());
}

// The boss's health panel stays under the tutorial window and its backdrop.
TEST(Tutorials, TheBossTutorialIsDrawnOverTheHealthPanel) {
    Installation player;
    player.Run();
    player.Start(Level("XXXXX", {{10, kTarget}}, 21, "1"));
    ASSERT_TRUE(player.ui().tutorialWindowShown);
    player.game().runtime.StepFrames(60);
    const engine::Node* panel = player.ui().hud()->hitTarget;
    const UIWindow* window = player.ui().Window("tutorial");
    ASSERT_TRUE(panel != nullptr && window != nullptr);
    ASSERT_TRUE(panel->activeInHierarchy() && window->root->activeInHierarchy());
    // Sibling indices can be compared only under one parent, so this has to hold before the order
    // below means anything.
    ASSERT_EQ(panel->parent(), window->root->parent());
    EXPECT_GT(window->root->siblingIndex(), panel->siblingIndex());
}

TEST(Tutorials, TheBoosterHintShowsOnItsFirstThreeUsesOnly) {
    Installation player;
    player.Run();
    // Marks the booster's tutorial as seen before the level starts; otherwise it would come up and
    // lock the shooter.
    player.store.Set(PrefKeys::kTutorialLightning, true);
    player.Start(Level("XXOXX", {}), 3);
    BubbleShooter& shooter = player.shooter();
    // Enough stock for all four uses.
    shooter.specialBubbleCount[2] = 9;
    for (int use = 1; use <= 4; ++use) {
        ASSERT_TRUE(player.StepUntilReady());
        shooter.SpecialBubbleReady(2);
        ASSERT_EQ(shooter.specialBubbleNumber, 2);
        ASSERT_NE(shooter.specialBubbleTutorial[2], nullptr);
        EXPECT_EQ(shooter.specialBubbleTutorial[2]->activeSelf(), use <= 3) << "use " << use;
        // The stored count rises 1, 2, 3 and then stays at 3. Taking the booster is what counts as
        // a use, as each round cancels it without a shot.
        EXPECT_EQ(player.store.Get(PrefKeys::SpecialBubbleTutorial(2)), std::min(use, 3));
        shooter.SpecialBubbleCancel();
    }
}

// Calls the two checks directly, without starting a level. All five boosters are usable and
// special 4 is present, so the daily mission type is what holds both back, and no key is stored
// either.
TEST(Tutorials, ADailyMissionLevelNeverShowsOne) {
    Installation player;
    player.Run();
    GameManager& gm = player.gm();
    gm.dailyMissionType = 1;
    gm.itemUseAble = {true, true, true, true, true};
    gm.usedSpecialNum_0 = {4};
    EXPECT_FALSE(gm.ItemTutorialCheck());
    EXPECT_FALSE(gm.BubbleTutorialCheck());
    EXPECT_FALSE(player.store.Get(PrefKeys::kTutorialBomb));
}

}  // namespace
}  // namespace orbalune::test
