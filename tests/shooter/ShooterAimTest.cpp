/*
 * Drives a launcher through pointer presses, moves and releases, and checks what the guide shows,
 * what a release fires and where the bubble ends up. A press or a frame step searches along the
 * guide's straight parts for a landing cell and leaves it in targetCellControl; a release then
 * fires at that cell or is refused. The order press, step, release, flight therefore matters,
 * since the tests read the state left between those calls. The flight tests alter the target after
 * the release to see how a bubble with no landing place still ends its turn.
 */
#include <gtest/gtest.h>

#include "ShooterRig.h"
#include "board/IBoardAudio.h"
#include "engine/input/InputState.h"
#include "engine/scene/PointerPanel.h"
#include "shooter/GuideGeometry.h"

using orbalune::CellControl;
using orbalune::GuideGeometry;
using orbalune::engine::LogLevel;
using orbalune::engine::ScopedLogSink;
using orbalune::engine::Vec2;
using orbalune::testing::LogLines;
using orbalune::testing::ShooterRig;

namespace {

// Four full rows hanging from the top of an 11-wide board.
const std::vector<std::string> kFourRows = {
    "01234501234",
    "12345012345",
    "23450123450",
    "34501234501",
};

// Counts the refusals; every other sound of play is silent here.
struct RefusalSounds final : orbalune::IBoardAudio {
    // Stays at 1 across the later good shot, which shows that the sound belongs to the refusal and
    // not to releases in general.
    int errors = 0;
    void PopSoundPlay() override {}
    void ChainSoundPlay() override {}
    void IceSoundPlay() override {}
    void GlueSoundPlay() override {}
    void BubbleSoundPlay() override {}
    void CloudSoundPlay() override {}
    void BlackHoleSoundPlay() override {}
    void BS3_SoundPlay(int /*index*/) override {}
    void SpeCialBubbleSoundPlay(int /*index*/) override {}
    void ShootSoundSoundPlay() override {}
    void BubbleRotateSoundSoundPlay() override {}
    void StarSoundPlay(int /*index*/) override {}
    void ErrorSoundPlay() override { ++errors; }
};

}  // namespace

TEST(ShooterAim, AReleaseWithNowhereToLandIsRefusedWithTheErrorSound) {
    ShooterRig rig(11, {"00000000000"});
    RefusalSounds sounds;
    rig.cellManager.audioManager = &sounds;
    auto& shooter = rig.shooter;
    rig.Press(rig.PointerAt(90.0f));
    ASSERT_TRUE(shooter.targetOutline->activeSelf());
    // Swung low: the guide's four straight parts zigzag up less than the way to the row.
    shooter.SetPointer(rig.PointerAt(8.0f), true);
    // SetPointer only moves the pointer here; the frame step repeats the search from the new
    // position and drops the target found at 90 degrees.
    rig.runtime.Step();
    ASSERT_EQ(shooter.targetCellControl, nullptr);
    // The guide is still visible, so the aim itself is valid. That separates this refusal from a
    // pointer under the height limit, which hides the guide and is tested further down.
    ASSERT_TRUE(shooter.guideLineEnableBox->activeSelf());
    // Taken after the search and before the release, so the later comparison covers the refused
    // release alone.
    const int shots = shooter.leftBubbleCount;

    EXPECT_EQ(rig.Release(rig.PointerAt(8.0f)), nullptr);
    EXPECT_EQ(shooter.FlyingBubble(), nullptr);
    EXPECT_FALSE(shooter.guideLineEnableBox->activeSelf());
    EXPECT_FALSE(shooter.targetOutline->activeSelf());
    EXPECT_EQ(sounds.errors, 1);
    EXPECT_EQ(shooter.leftBubbleCount, shots) << "a refused shot costs nothing";

    // A refusal must not leave the launcher blocked: the same rig, with no reset between, has to
    // accept the next press and fire.
    rig.Press(rig.PointerAt(90.0f));
    EXPECT_NE(rig.Release(rig.PointerAt(90.0f)), nullptr) << "the next good aim fires";
    EXPECT_EQ(sounds.errors, 1);
}

TEST(ShooterAim, StraightUpEndsAtTheFirstBubble) {
    ShooterRig rig(11, kFourRows);
    // Column 5 of row 3 sits at x = -0.25 + 0.5; aim at it from straight below.
    const CellControl* above = rig.Cell(3 * 11 + 5);
    // Moving the launcher under the cell makes the path exactly vertical, so the guide vector can
    // be checked as (0, 1) and no wall comes into play.
    rig.shooter.bubbleShooterTransform->localPosition.x = above->Position().x;
    rig.Press(rig.PointerAt(90.0f));
    ASSERT_NE(rig.shooter.targetCellControl, nullptr);
    EXPECT_EQ(rig.shooter.targetSegmentIndex, 0);
    EXPECT_NEAR(rig.shooter.lastGuideVector.x, 0.0f, 1e-6f);
    EXPECT_NEAR(rig.shooter.lastGuideVector.y, 1.0f, 1e-6f);
    EXPECT_TRUE(rig.shooter.guideLinebox[0]->activeSelf());
    // The target is on segment 0, so the guide parts after it have nothing to show and must be
    // hidden.
    for (std::size_t i = 1; i < rig.shooter.guideLinebox.size(); ++i) {
        EXPECT_FALSE(rig.shooter.guideLinebox[i]->activeSelf()) << i;
    }
    CellControl* target = rig.shooter.targetCellControl;
    // Rows count from 0 at the top. The four filled rows are 0 to 3, so the first free cell under
    // them is in row 4.
    EXPECT_EQ(target->row, 4);
    EXPECT_FALSE(target->BubbleOn);
    EXPECT_TRUE(rig.shooter.targetOutline->activeSelf());
    EXPECT_EQ(rig.Release(rig.PointerAt(90.0f)), target);
    // Released: the ring leaves with the guide line instead of staying on the landed cell.
    EXPECT_FALSE(rig.shooter.targetOutline->activeSelf());
    ASSERT_TRUE(rig.Fly());
    // The cell returned by the release, the one shown while aiming and the one landed in must be
    // the same object, so pointers are compared rather than positions.
    EXPECT_EQ(rig.cellManager.lastLandCellControl, target);
    EXPECT_TRUE(target->BubbleOn);
    EXPECT_FALSE(rig.shooter.targetOutline->activeSelf());
}

TEST(ShooterAim, BankShotFindsItsTargetOnTheReflectedSegment) {
    ShooterRig rig(11, {"00000000000", "11111111111"});
    rig.Press(rig.PointerAt(45.0f));
    const auto& shooter = rig.shooter;
    ASSERT_NE(shooter.targetCellControl, nullptr);
    EXPECT_EQ(shooter.targetSegmentIndex, 1);
    // The second segment starts on the right guide wall and runs mirrored.
    EXPECT_NEAR(shooter.SegmentStart(1).x, 5.75f, 1e-4f);
    // A 45 degree shot has direction (0.707, 0.707). The target is on segment 1, an odd one, so
    // the guide vector ends with its x negated: (-0.707, 0.707).
    EXPECT_NEAR(shooter.lastGuideVector.x, -std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(shooter.lastGuideVector.y, std::sqrt(0.5f), 1e-5f);
    EXPECT_TRUE(shooter.guideLinebox[0]->activeSelf());
    EXPECT_TRUE(shooter.guideLinebox[1]->activeSelf());
    EXPECT_TRUE(shooter.targetOutline->activeSelf());
    EXPECT_EQ(shooter.targetOutline->WorldPosition(), shooter.targetCellControl->Position());
    // Read before the release, so the flight is measured against the bounce point that the player
    // saw.
    const Vec2 bounce = shooter.SegmentStart(1);
    CellControl* target = rig.Release(rig.PointerAt(45.0f));
    ASSERT_NE(target, nullptr);
    // The bubble follows the guide: every frame finds it on the first straight part or on the
    // mirrored one that starts where the guide line met the wall.
    const Vec2 launcher = rig.Launcher();
    // The mirrored part has no fixed end here, so it is extended 50 units, well past the two-row
    // board, to let one segment distance cover the rest of the flight.
    const Vec2 far = bounce + shooter.lastGuideVector * 50.0f;
    // Takes the smaller distance to the two straight parts. A bubble exactly on either gives 0,
    // while one that turns too early or too late is off both and gives a larger value.
    const auto offPath = [&](Vec2 p) {
        using orbalune::engine::geometry::ClosestOnSegment;
        return std::min(orbalune::engine::Distance(p, ClosestOnSegment(launcher, bounce, p)),
                        orbalune::engine::Distance(p, ClosestOnSegment(bounce, far, p)));
    };
    // Starts far left of the board so that the first sampled position replaces it.
    float rightmost = -100.0f;
    float worst = 0.0f;
    int frames = 0;
    // The position is sampled before each step, so the first frame after the release counts too.
    // The cap of 600 turns a bubble that never lands into a failed check below instead of an
    // endless loop.
    for (; frames < 600 && shooter.FlyingBubble() != nullptr; ++frames) {
        const Vec2 p = shooter.FlyingBubble()->Position();
        rightmost = std::max(rightmost, p.x);
        worst = std::max(worst, offPath(p));
        rig.runtime.Step();
    }
    // Without a minimum number of samples, the path checks below could pass on an almost empty
    // flight.
    EXPECT_GT(frames, 10);
    // The bubble's centre turns at x = 5.75, the same wall that the guide's second segment starts
    // from. It may not pass it even for one frame.
    EXPECT_LE(rightmost, 5.75f);
    EXPECT_LT(worst, 1e-3f);
    EXPECT_EQ(shooter.FlyingBubble(), nullptr);
    EXPECT_EQ(rig.cellManager.lastLandCellControl, target);
    EXPECT_TRUE(target->BubbleOn);
}

TEST(ShooterAim, DotsFollowTheDistanceAndTheGuideLineSwitch) {
    ShooterRig rig(11, {"00000000000", "11111111111"}, 12);
    rig.Press(rig.PointerAt(45.0f));
    auto& shooter = rig.shooter;
    // Segment 0 ends on the wall after 5.75 * sqrt(2) units: 13 dots at spacing 0.6.
    const int expected0 = GuideGeometry::DotCount(5.75f * std::sqrt(2.0f), 0.6f, 1.0f);
    EXPECT_EQ(shooter.ShownDotCount(0), expected0);
    // Dots are shown from index 0 up. With 13 dots, index 12 is the last visible one and index 13
    // the first hidden one.
    EXPECT_TRUE(shooter.circleDot[0][static_cast<std::size_t>(expected0 - 1)]->activeSelf());
    EXPECT_FALSE(shooter.circleDot[0][static_cast<std::size_t>(expected0)]->activeSelf());
    // More than 3 dots must be visible first, or the cut to 3 after switching the guide line off
    // would prove nothing.
    EXPECT_GT(shooter.ShownDotCount(1), 3);

    shooter.GuideLineOnOff();
    EXPECT_FALSE(shooter.guideLineOn);
    // No button node is attached in this rig, so the switch has to work without one.
    EXPECT_FALSE(shooter.guideLineOnOffButton[0] != nullptr);
    // The dots and the target ring are checked after another frame, once the aim has been redrawn
    // with the switch off. The second guide part stays visible, shortened to 3 dots.
    rig.runtime.Step();
    EXPECT_EQ(shooter.ShownDotCount(1), 3);
    EXPECT_FALSE(shooter.targetOutline->activeSelf());
    EXPECT_TRUE(shooter.guideLinebox[1]->activeSelf());
    shooter.GuideLineOnOff();
    EXPECT_TRUE(shooter.guideLineOn);
}

TEST(ShooterAim, PointerBelowTheLimitShowsNothingAndFiresNothing) {
    ShooterRig rig(11, kFourRows);
    LogLines log;
    ScopedLogSink sink(log);
    // Aim properly once, so a target is left from an earlier frame.
    rig.Press(rig.PointerAt(80.0f));
    ASSERT_NE(rig.shooter.targetCellControl, nullptr);
    EXPECT_TRUE(rig.shooter.guideLineEnableBox->activeSelf());
    // 0.5 units straight above the launcher: 0.0499 up, under the limit.
    const Vec2 low = rig.Launcher() + Vec2{0.0f, 0.5f};
    rig.shooter.SetPointer(low, true);
    rig.runtime.Step();
    // The limit hides the whole guide, and the release must not fall back on the target found at
    // 80 degrees.
    EXPECT_FALSE(rig.shooter.guideLineEnableBox->activeSelf());
    EXPECT_EQ(rig.Release(low), nullptr);
    EXPECT_EQ(rig.shooter.shootCount, 0);
    // The count is still the 1000 shots the rig started with, so an aim under the limit costs
    // nothing.
    EXPECT_EQ(rig.shooter.leftBubbleCount, 1000);
    EXPECT_TRUE(rig.shooter.shootAble);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(ShooterAim, ShotsAreRefusedWhileTheGameCannotShoot) {
    // Each entry applies one condition to a launcher that is otherwise ready to fire, so a refusal
    // can be traced to that condition by its name.
    struct Case {
        const char* name;
        std::function<void(ShooterRig&)> block;
    };
    const std::vector<Case> cases = {
        {"paused", [](ShooterRig& r) { r.runtime.time().timeScale = 0.0f; }},
        {"slowed", [](ShooterRig& r) { r.runtime.time().timeScale = 0.5f; }},
        {"scrolling", [](ShooterRig& r) { r.cellManager.cellMove = true; }},
        {"swapping", [](ShooterRig& r) { r.shooter.bubbleColorChanging = true; }},
        {"no shots left", [](ShooterRig& r) { r.shooter.leftBubbleCount = 0; }},
        {"cleared", [](ShooterRig& r) { r.gameManager.clear = true; }},
        {"turn running", [](ShooterRig& r) { r.gameManager.nextTurning = true; }},
        {"not in game", [](ShooterRig& r) { r.gameManager.inGame = false; }},
        {"already shooting", [](ShooterRig& r) { r.shooter.isShooting = true; }},
        {"pointer outside the window",
         [](ShooterRig& r) { r.shooter.SetPointer(r.PointerAt(80.0f), false); }},
    };
    for (const Case& c : cases) {
        // A fresh rig for each case keeps one blocking condition from hiding the next.
        ShooterRig rig(11, kFourRows);
        LogLines log;
        ScopedLogSink sink(log);
        rig.Press(rig.PointerAt(80.0f));
        ASSERT_NE(rig.shooter.targetCellControl, nullptr) << c.name;
        // Applied after the press has found a target. Otherwise the shot could be refused for want
        // of a target and the condition would go untested.
        c.block(rig);
        // Read after the condition is applied, because "no shots left" sets the count to 0 itself:
        // that case expects 0 afterwards, not the starting count.
        const int left = rig.shooter.leftBubbleCount;
        // Sets the window flag explicitly for every case: true for all but the last one, which
        // must keep it false until the release.
        rig.shooter.pointerInWindow = std::string_view(c.name) != "pointer outside the window";
        // Called on the shooter directly, so no new pointer position is set between the condition
        // and the release.
        rig.shooter.PointerUp();
        EXPECT_EQ(rig.shooter.FlyingBubble(), nullptr) << c.name;
        EXPECT_EQ(rig.shooter.shootCount, 0) << c.name;
        EXPECT_EQ(rig.shooter.leftBubbleCount, left) << c.name;
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << c.name;
    }
}

TEST(ShooterAim, ReleaseWithoutTargetFiresNothing) {
    ShooterRig rig(11, kFourRows);
    LogLines log;
    ScopedLogSink sink(log);
    // Clears any earlier target first, so a shot could come only from the presses below.
    rig.shooter.SetTargetCellNull(false);
    // Straight down never meets a cell or the ceiling: no target, no shot, one warning a frame.
    rig.shooter.SetPointer(rig.Launcher() + Vec2{0.0f, -5.0f}, true);
    rig.shooter.PointerDown();
    rig.shooter.PointerUp();
    EXPECT_EQ(rig.shooter.FlyingBubble(), nullptr);
    EXPECT_EQ(rig.shooter.shootCount, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // A zero-length aim, pointer exactly on the launcher.
    rig.shooter.SetPointer(rig.Launcher(), true);
    rig.shooter.PointerDown();
    rig.shooter.PointerUp();
    EXPECT_EQ(rig.shooter.FlyingBubble(), nullptr);
    EXPECT_EQ(rig.shooter.shootCount, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(ShooterAim, FiringCountsTheShotAndBlocksTheNext) {
    ShooterRig rig(11, kFourRows);
    // These counters and flags start away from the values that firing should leave, so a skipped
    // update would show: the pop count falls from 9 to 0 and the combo flag from true to false.
    rig.gameManager.m_nMaxLeftRegenCount = 3;
    rig.gameManager.m_nLeftRegenCount = 0;
    rig.gameManager.comboCountUp = true;
    rig.gameManager.itemGaugeValue[0] = 0.4f;
    rig.cellManager.cellPopCount = 9;
    // The first entry is the bubble to fire and the second the one waiting, so the shot must carry
    // colour 4.
    rig.shooter.bubbleColorNum = {4, 2};
    rig.Press(rig.PointerAt(70.0f));
    ASSERT_NE(rig.Release(rig.PointerAt(70.0f)), nullptr);
    const auto& s = rig.shooter;
    EXPECT_FALSE(s.shootAble);
    EXPECT_TRUE(s.isShooting);
    EXPECT_FALSE(s.shootTargetSet);  // spent by the search right after the shot
    EXPECT_EQ(s.shootCount, 1);
    EXPECT_EQ(s.leftBubbleCount, 999);
    EXPECT_EQ(s.shootBubbleColor, 4);
    EXPECT_EQ(rig.cellManager.cellPopCount, 0);
    EXPECT_FALSE(rig.gameManager.comboCountUp);
    // Firing keeps a copy of the gauge as it was at the shot.
    EXPECT_FLOAT_EQ(rig.gameManager.previousBoomGauge, 0.4f);
    EXPECT_EQ(rig.gameManager.m_nLeftRegenCount, 0);  // clamped at 0
    EXPECT_EQ(s.FlyingBubble()->bubbleNum, 4);
    EXPECT_FALSE(s.guideLineEnableBox->activeSelf());
    // A second release while the first flies does nothing.
    rig.Press(rig.PointerAt(100.0f));
    rig.Release(rig.PointerAt(100.0f));
    EXPECT_EQ(s.shootCount, 1);
    ASSERT_TRUE(rig.Fly());
}

TEST(ShooterFlight, ALostBubbleEndsTheTurn) {
    // Target cleared in flight: dropped once it passes the top cell by 2 units.
    {
        ShooterRig rig(11, kFourRows);
        LogLines log;
        ScopedLogSink sink(log);
        rig.Press(rig.PointerAt(80.0f));
        ASSERT_NE(rig.Release(rig.PointerAt(80.0f)), nullptr);
        // Done after the release, so the bubble is already in flight when it loses its target.
        rig.shooter.SetTargetCellNull(false);
        ASSERT_TRUE(rig.Fly());
        // Exactly one warning: the bubble is dropped in the frame that notices the loss. The taken
        // target further down warns repeatedly, because that bubble keeps flying.
        EXPECT_EQ(log.Count(LogLevel::Warning, "Unexpected : targetCellControl : null"), 1);
        // The turn has to advance once although nothing landed, or play would wait for a landing
        // that cannot come.
        EXPECT_EQ(rig.gameManager.nextTurnCount, 1);
        EXPECT_EQ(rig.cellManager.lastLandCellControl, nullptr);
        EXPECT_EQ(rig.shooter.shootCount, 1);
    }
    // Target taken in flight: warned every frame, flies on, rebounding off the side walls,
    // until the roof.
    {
        ShooterRig rig(11, kFourRows);
        LogLines log;
        ScopedLogSink sink(log);
        rig.Press(rig.PointerAt(62.0f));
        CellControl* target = rig.Release(rig.PointerAt(62.0f));
        ASSERT_NE(target, nullptr);
        // Fills the chosen cell while the bubble is on its way, so it cannot land there.
        rig.SetBubble(target->cellNumber, true, 3);
        float widest = 0.0f;
        bool turned = false;
        for (int f = 0; f < 600 && rig.shooter.FlyingBubble() != nullptr; ++f) {
            const auto* bubble = rig.shooter.FlyingBubble();
            widest = std::max(widest, std::abs(bubble->Position().x));
            // At 62 degrees the shot leaves to the right, so a negative x velocity proves that it
            // bounced off the right wall.
            turned = turned || bubble->Velocity().x < 0.0f;
            rig.runtime.Step();
        }
        EXPECT_EQ(rig.shooter.FlyingBubble(), nullptr);
        EXPECT_TRUE(turned);
        EXPECT_LE(widest, 5.75f + 1e-4f);
        EXPECT_GT(log.Count(LogLevel::Warning, "Unexpected : targetCellControl : BubbleOn (" +
                                                   std::to_string(target->cellNumber) + ")"),
                  1);
        EXPECT_EQ(rig.gameManager.nextTurnCount, 1);
        EXPECT_EQ(rig.cellManager.lastLandCellControl, nullptr);
    }
}

TEST(ShooterFlight, ABubbleWhoseTargetWasTakenAlwaysLeavesThroughTheRoof) {
    ShooterRig rig(11, {"0.2.4.0.2.4", "11..33..55.", "2...4...0.."});
    // From 20 to 160 degrees in steps of 2.5 gives 57 aims, covering steep shots and shots that
    // bounce off either wall.
    for (float angle = 20.0f; angle <= 160.0f; angle += 2.5f) {
        // Removes the bubble put into the previous target, so each angle starts from the same
        // board.
        rig.RestoreBoard();
        rig.ReadyToShoot();
        // Set back for each angle, so the check for 1 below means that this shot ended its turn
        // exactly once.
        rig.gameManager.nextTurnCount = 0;
        rig.Press(rig.PointerAt(angle));
        CellControl* target = rig.Release(rig.PointerAt(angle));
        // An aim that finds no cell fires nothing, so there is no flight to check.
        if (target == nullptr) {
            continue;
        }
        rig.SetBubble(target->cellNumber, true, 3);
        ASSERT_TRUE(rig.Fly()) << angle;
        EXPECT_EQ(rig.gameManager.nextTurnCount, 1) << angle;
        EXPECT_EQ(rig.cellManager.lastLandCellControl, nullptr) << angle;
    }
}

TEST(ShooterFlight, EveryShotReusesThePool) {
    ShooterRig rig(11, kFourRows);
    // 25 shots against a pool of 10 bodies, so bodies have to be used again after they land. The
    // aim moves from 60 to 108 degrees in steps of 2.
    for (int shot = 0; shot < 25; ++shot) {
        rig.ReadyToShoot();
        rig.Press(rig.PointerAt(60.0f + static_cast<float>(shot) * 2.0f));
        ASSERT_NE(rig.Release(rig.PointerAt(60.0f + static_cast<float>(shot) * 2.0f)), nullptr);
        int flying = 0;
        // Counted between release and landing: one active body means that earlier ones went back
        // to rest.
        for (const auto& b : rig.shooter.bubbleRighdbodyPool) {
            flying += b->IsActive() ? 1 : 0;
        }
        EXPECT_EQ(flying, 1);
        ASSERT_TRUE(rig.Fly());
        ASSERT_NE(rig.cellManager.lastLandCellControl, nullptr);
        // The landed cell stays filled, so the following shots meet a board that has grown.
        rig.SetBubble(rig.cellManager.lastLandCellControl->cellNumber, true);
    }
    EXPECT_EQ(rig.shooter.bubbleRighdbodyPool.size(), 10u);
}

TEST(ShooterAim, ScreenScaleSetsTheDotCorrection) {
    ShooterRig rig(11, kFourRows);
    auto& s = rig.shooter;
    // The scale is the size divided by 10.4: 13 / 10.4 = 1.25. The dot correction is its inverse,
    // 1 / 1.25 = 0.8, and the guide box takes the scale itself.
    s.SetShooterScale(10.4f * 1.25f, orbalune::EMission::NORMAL);
    EXPECT_FLOAT_EQ(s.shooterScale, 1.25f);
    EXPECT_FLOAT_EQ(s.magnitudeAdjust, 0.8f);
    EXPECT_FLOAT_EQ(s.guideLineEnableBox->localScale.x, 1.25f);
    // A boss mission does not follow that ratio: 8 / 10.4 would be 0.77, yet the scale stays 1,
    // the correction is 1.75 and the guide box is halved.
    s.SetShooterScale(8.0f, orbalune::EMission::BOSS);
    EXPECT_FLOAT_EQ(s.shooterScale, 1.0f);
    EXPECT_FLOAT_EQ(s.magnitudeAdjust, 1.75f);
    EXPECT_FLOAT_EQ(s.guideLineEnableBox->localScale.x, 0.5f);
    // Aiming at the scaled guide still starts on the launcher and lands where it promised.
    rig.Press(rig.PointerAt(70.0f));
    // The guide box is now scaled by 0.5, so both the computed start and the drawn node are
    // compared with the launcher in world units.
    EXPECT_EQ(s.SegmentStart(0), rig.Launcher());
    EXPECT_NEAR(s.guideLineTransform[0]->WorldPosition().x, rig.Launcher().x, 1e-4f);
    EXPECT_NEAR(s.guideLineTransform[0]->WorldPosition().y, rig.Launcher().y, 1e-4f);
    CellControl* target = rig.Release(rig.PointerAt(70.0f));
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(rig.Fly());
    EXPECT_EQ(rig.cellManager.lastLandCellControl, target);
}

TEST(ShooterAim, PlayAreaPressesAimThroughTheScreenMapping) {
    ShooterRig rig(11, kFourRows);
    LogLines log;
    ScopedLogSink sink(log);
    // A 1080 x 1920 window showing world x -6..6 and 12 * 16/9 units up from the launcher.
    const Vec2 origin = rig.Launcher() - Vec2{6.0f, 2.0f};
    const float pixelsPerUnit = 1080.0f / 12.0f;
    // Writes the world position even for a point outside and reports through the return value
    // whether it lies in the window. With 90 pixels per unit the launcher is at pixel (540, 180).
    rig.shooter.screenToWorld = [origin, pixelsPerUnit](Vec2 screen, Vec2& world) {
        world = origin + screen / pixelsPerUnit;
        return screen.x >= 0.0f && screen.y >= 0.0f && screen.x <= 1080.0f && screen.y <= 1920.0f;
    };
    orbalune::engine::InputState input;
    rig.shooter.input = &input;
    orbalune::engine::PointerPanel panel;
    rig.shooter.BindPlayArea(panel);
    // The inverse of the mapping above: a point 2 left of the launcher and 6 above it becomes
    // pixel (360, 720).
    const auto toScreen = [&](Vec2 world) { return (world - origin) * pixelsPerUnit; };
    orbalune::engine::PointerEvent press;
    press.position = toScreen(rig.Launcher() + Vec2{-2.0f, 6.0f});
    // The event carries the press position, while the aim in later frames follows the input state,
    // so both are given the same point.
    input.SetPointer(press.position, true);
    panel.OnPointerDown(press);
    ASSERT_NE(rig.shooter.targetCellControl, nullptr);
    // The finger moves; the aim follows it every frame.
    const Vec2 moved = rig.Launcher() + Vec2{3.0f, 6.0f};
    input.MovePointer(toScreen(moved));
    rig.runtime.Step();
    // The press was left of the launcher, so a positive x can come only from the moved pointer.
    EXPECT_GT(rig.shooter.shootAngle.x, 0.0f);
    // Released outside the window: nothing fires.
    orbalune::engine::PointerEvent outside;
    outside.position = {-50.0f, 900.0f};
    panel.OnPointerUp(outside);
    EXPECT_EQ(rig.shooter.FlyingBubble(), nullptr);
    EXPECT_EQ(rig.shooter.shootCount, 0);
    EXPECT_FALSE(rig.shooter.guideLineEnableBox->activeSelf());
    // Pressed and released inside: the shot flies to the target it showed.
    press.position = toScreen(moved);
    panel.OnPointerDown(press);
    // Kept from the press itself, with no frame step between, because this is the cell that the
    // landing is compared with.
    CellControl* shown = rig.shooter.targetCellControl;
    panel.OnPointerUp(press);
    ASSERT_NE(rig.shooter.FlyingBubble(), nullptr);
    ASSERT_TRUE(rig.Fly());
    EXPECT_EQ(rig.cellManager.lastLandCellControl, shown);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}
