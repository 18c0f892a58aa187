#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "board/CellControl.h"
#include "engine/Time.h"
#include "engine/input/InputRouter.h"
#include "engine/scene/SceneManager.h"
#include "game/HeadlessGame.h"
#include "ui/KeyControls.h"
#include "ui/MainScreen.h"
#include "ui/PlayScreenFixture.h"
#include "ui/UIWindow.h"

namespace orbalune::test {
namespace {

using engine::Key;

// A red row over a yellow row whose left three cells are open: the red shot must be turned to
// the left to pass the gap, and then pops the reds and drops the yellows, clearing the level.
LevelText GapLevel() {
    LevelText level;
    level.rows = {CodeRow(11, kRed),
                  CodeRow(11, kYellow, {{0, "X-1-10x"}, {1, "X-1-10x"}, {2, "X-1-10x"}})};
    level.Set("BUBBLE_COUNT", "3").Set("BUBBLE_COLOR", "x000");
    return level;
}

// The campaign's map over the real game scene, with the keys fed through the input router the
// platform feeds; frames run without the harness's own taps, so only the keys move the game.
class KeysAlone : public ::testing::Test {
public:
    KeysAlone() : levelFile_(WriteLevel()), game_(Options(levelFile_)), router_(scenes_) {
        scenes_.AttachTo(game_.runtime);
        router_.AttachTo(game_.runtime);
        engine::Node& root = scenes_.persistentScene().AddRoot("MainScreenCanvas");
        root.rect.emplace();
        root.rect->Stretch();
        screen_ = &root.AddComponent<MainScreen>();
        GameScene& scene = *game_.scene;
        screen_->gameManager = &scene.gameManager;
        screen_->uiManager = &scene.uiManager;
        screen_->resourceManager = &scene.resourceManager;
        screen_->tweens = &game_.runtime.tweens();
        scene.uiManager.input = &router_.state();
        scene.bubbleShooter.input = &router_.state();
    }
    ~KeysAlone() override {
        std::error_code ignored;
        std::filesystem::remove(levelFile_, ignored);
    }
    KeysAlone(const KeysAlone&) = delete;
    KeysAlone& operator=(const KeysAlone&) = delete;
    KeysAlone(KeysAlone&&) = delete;
    KeysAlone& operator=(KeysAlone&&) = delete;

protected:
    static std::filesystem::path WriteLevel() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::filesystem::path path =
            std::filesystem::temp_directory_path() /
            ("orbalune_keys_" + std::to_string(getpid()) + "_" + info->name() + ".csv");
        std::ofstream(path) << GapLevel().Csv();
        return path;
    }
    static HeadlessGameOptions Options(const std::filesystem::path& levelFile) {
        HeadlessGameOptions o;
        o.seed = 5;
        o.dataDir = std::filesystem::path(ORBALUNE_SOURCE_DIR) / "data";
        o.levelFile = levelFile;
        return o;
    }

    bool Boot() {
        if (!game_.Boot()) {
            return false;
        }
        screen_->Build({1080.0f, 1920.0f});
        Frame();
        return true;
    }
    void Frame(int frames = 1) {
        for (int f = 0; f < frames; ++f) {
            game_.clock.AdvanceSeconds(static_cast<double>(engine::Time::kFixedStep));
            game_.runtime.Step();
        }
    }
    void Tap(Key key, engine::KeyModifiers modifiers = {}) {
        router_.KeyDown(key, modifiers);
        Frame();
        router_.KeyUp(key);
        Frame();
    }
    UIManager& ui() { return game_.scene->uiManager; }
    BubbleShooter& shooter() { return game_.scene->bubbleShooter; }
    KeyControls& keys() { return *ui().keyControls(); }
    [[nodiscard]] int TargetCell() const {
        const CellControl* t = game_.scene->bubbleShooter.targetCellControl;
        return t != nullptr ? t->cellNumber : -1;
    }

    std::filesystem::path levelFile_;
    HeadlessGame game_;
    engine::SceneManager scenes_;
    engine::InputRouter router_;
    MainScreen* screen_ = nullptr;
};

TEST_F(KeysAlone, ALevelIsPlayedFromTheMapToItsClearWithKeysOnly) {
    ASSERT_TRUE(Boot());
    // The map: the first key shows the focus ring on the level to play next, Enter opens it.
    Tap(Key::Enter);
    ASSERT_NE(keys().navigator.ring(), nullptr);
    ASSERT_NE(screen_->context.currentLevelButton, nullptr);
    EXPECT_EQ(keys().navigator.focused()->node().GetComponent<LevelButtonManager>(),
              screen_->context.currentLevelButton);
    Tap(Key::Enter);
    ASSERT_TRUE(screen_->missionWindow.shown()) << "Enter opened the level start window";
    EXPECT_EQ(keys().navigator.focused(), screen_->missionWindow.playButton);

    // Enter through the start window, the start popup and any tutorial, until a shot is ready.
    bool played = false;
    for (int frame = 0; frame < 3000 && !game_.ReadyToShoot(); frame += 2) {
        if (frame % 40 == 0) {
            Tap(Key::Enter);
        } else {
            Frame(2);
        }
        played = played || game_.scene->gameManager.inGame;
    }
    ASSERT_TRUE(played);
    ASSERT_TRUE(game_.ReadyToShoot());

    // Left until the guide line runs through the gap, as a player turns until it does.
    router_.KeyDown(Key::Left);
    int frames = 0;
    while ((TargetCell() < 11 || TargetCell() > 13) && frames < 120) {
        Frame();
        ++frames;
    }
    router_.KeyUp(Key::Left);
    Frame();
    ASSERT_GE(TargetCell(), 11) << "turned " << keys().aimDegrees << " degrees";
    ASSERT_LE(TargetCell(), 13);
    EXPECT_LT(keys().aimDegrees, 0.0f);
    EXPECT_TRUE(shooter().guideLineEnableBox->activeSelf());
    EXPECT_GT(shooter().ShownDotCount(0), 0);

    Tap(Key::Space);
    for (int frame = 0; frame < 1200 && !ui().clearWindowShown; ++frame) {
        Frame();
    }
    ASSERT_TRUE(ui().clearWindowShown) << "the level is cleared";
    Frame(kOpenFrames);
    // The clear window answers Enter on its focused button.
    Tap(Key::Enter);
    Frame(kOpenFrames);
    EXPECT_FALSE(ui().clearWindowShown);
}

TEST_F(KeysAlone, TheGuideFollowsTheKeysAsItFollowsTheMouseAndShiftTurnsFinely) {
    ASSERT_TRUE(Boot());
    game_.scene->gameManager.level = 1;
    game_.scene->gameManager.GameStart();
    for (int frame = 0; frame < 3000 && !game_.ReadyToShoot(); frame += 2) {
        if (ui().startPopupShown && game_.scene->gameManager.inGame &&
            !game_.scene->gameManager.isGameStarting) {
            ui().popups()->OnButton_Game_Play();
        }
        if (ui().tutorialWindowShown) {
            ui().tutorialWindowShown = false;
            ui().OpenWindow("in_game");
        }
        Frame(2);
    }
    ASSERT_TRUE(game_.ReadyToShoot());

    // A second of Right turns 90 degrees capped at the limit; with Shift a second is 15.
    struct Case {
        Key key;
        bool shift;
        int frames;
        float degrees;
    };
    for (const Case& c : {Case{Key::Right, false, 30, 45.0f}, Case{Key::Left, true, 60, 30.0f},
                          Case{Key::Right, false, 120, KeyControls::kMaxAimDegrees}}) {
        router_.KeyDown(Key::Shift);
        if (!c.shift) {
            router_.KeyUp(Key::Shift);
        }
        router_.KeyDown(c.key);
        Frame(c.frames);
        router_.KeyUp(c.key);
        router_.KeyUp(Key::Shift);
        Frame();
        EXPECT_NEAR(keys().aimDegrees, c.degrees, 1.0f);
    }

    // The mouse moving over the window does not take the aim while the keys hold it...
    const float degrees = keys().aimDegrees;
    router_.PointerMove({10.0f, 10.0f});
    Frame(5);
    const engine::Vec2 keyAngle = shooter().shootAngle;
    EXPECT_NEAR(keyAngle.x, std::sin(degrees * 3.14159265f / 180.0f), 1e-3f);
    const int keyTarget = TargetCell();
    const int keyDots = shooter().ShownDotCount(0);
    ASSERT_GE(keyTarget, 0);

    // ... and the mouse held at the same point draws the same guide and target.
    shooter().keyAim = false;
    shooter().SetPointer(
        shooter().ShooterPosition() + keys().AimDirection() * KeyControls::kAimReach, true);
    shooter().DrawGuideLine();
    EXPECT_EQ(TargetCell(), keyTarget);
    EXPECT_EQ(shooter().ShownDotCount(0), keyDots);
}

}  // namespace
}  // namespace orbalune::test
