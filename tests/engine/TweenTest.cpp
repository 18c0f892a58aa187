/*
 * Checks the easing curves on their own, then the tween runner inside a Runtime stepped by hand at
 * 60 Hz. A tween without a delay calls its setter with the start value inside the starting call,
 * then once per step until it reaches the end value and runs its completion. Tests collect the
 * setter's values and compare them with hand-computed frames, so they depend on exactly how many
 * steps are taken and in what order tweens are started.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Easing.h"
#include "engine/Runtime.h"

namespace orbalune::engine {
namespace {

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The loop takes OutElastic as the last enumerator; a curve declared after it would not be
    // tested.
    for (int e = 0; e <= static_cast<int>(Ease::OutElastic); ++e) {
        const auto ease = static_cast<Ease>(e);
        EXPECT_NEAR(Evaluate(ease, 0.0f), 0.0f, 1e-6f) << e;
        EXPECT_NEAR(Evaluate(ease, 1.0f), 1.0f, 1e-6f) << e;
        EXPECT_NEAR(Evaluate(ease, -3.0f), 0.0f, 1e-6f) << "clamped " << e;
        EXPECT_NEAR(Evaluate(ease, 7.0f), 1.0f, 1e-6f) << "clamped " << e;
    }
    // Worked by hand at the midpoint: 0.5 squared is 0.25, and 1 minus 0.5 cubed is 0.875.
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutCubic, 0.5f), 0.875f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.5f), 0.5f);
    // Back-out overshoots about 10 % before it settles; no overshoot is plain out-cubic.
    float peak = 0.0f;
    for (int i = 0; i <= 100; ++i) {
        peak = std::max(peak, Evaluate(Ease::OutBack, static_cast<float>(i) / 100.0f));
    }
    EXPECT_NEAR(peak, 1.1f, 0.005f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutBack, 0.5f, 0.0f), Evaluate(Ease::OutCubic, 0.5f));
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1.0f);
}

class TweenTest : public ::testing::Test {
protected:
    int owner = 0;
    std::vector<float> values;
    // Declared after values and owner so that it is destroyed before them; tweens still active at
    // the end hold callbacks that refer to values.
    Runtime rt;
    TweenRunner& tweens = rt.tweens();
};

TEST_F(TweenTest, FloatTweenHitsTheEndValueOnThePredictedFrame) {
    int completedAt = -1;
    TweenOptions options;
    options.onComplete = [&] { completedAt = static_cast<int>(rt.time().frameCount()); };
    // 0.05 s at 60 Hz: the start value now, two steps, the exact end value in the 3rd frame.
    const TweenHandle h = tweens.TweenFloat(
        &owner, 0.1f, 0.7f, 0.05f, [&](float v) { values.push_back(v); }, std::move(options));
    ASSERT_EQ(values.size(), 1u);
    EXPECT_FLOAT_EQ(values[0], 0.1f);
    rt.StepFrames(2);
    EXPECT_TRUE(tweens.IsActive(h));
    // Each step covers a third of the way from 0.1 to 0.7, so the values run 0.1, 0.3, 0.5, 0.7.
    EXPECT_NEAR(values[1], 0.3f, 1e-5f);
    EXPECT_NEAR(values[2], 0.5f, 1e-5f);
    rt.Step();
    EXPECT_EQ(values.back(), 0.7f);
    EXPECT_EQ(completedAt, 3);
    EXPECT_FALSE(tweens.IsActive(h));
    rt.StepFrames(3);
    // One start value and three steps: a finished tween must not call its setter again.
    EXPECT_EQ(values.size(), 4u);
}

TEST_F(TweenTest, DelayGameAndUnscaledTime) {
    std::vector<Vec2> moves;
    TweenOptions delayed;
    delayed.delay = 0.05f;
    delayed.ease = Ease::OutBack;
    tweens.TweenVec2(
        &owner, {0, 0}, {2, 4}, 0.1f, [&](Vec2 v) { moves.push_back(v); }, std::move(delayed));
    EXPECT_TRUE(moves.empty());  // untouched until the delay passes
    TweenOptions unscaled;
    unscaled.timeMode = TimeMode::Unscaled;
    tweens.TweenFloat(
        &owner, 0, 1, 0.05f, [&](float v) { values.push_back(v); }, std::move(unscaled));
    rt.time().timeScale = 0.0f;
    // The unscaled tween needs 3 of these frames to finish. The delayed one runs on game time, so
    // none of them count towards its delay, and it is the one still active.
    rt.StepFrames(10);
    EXPECT_TRUE(moves.empty());
    EXPECT_EQ(values.back(), 1.0f);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    rt.time().timeScale = 1.0f;
    rt.StepFrames(2);
    EXPECT_TRUE(moves.empty());
    rt.Step();  // delay over: first move, at progress 0
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], Vec2(0, 0));
    // The 0.1 s duration is 6 frames, counted from the frame of the first move.
    rt.StepFrames(6);
    EXPECT_EQ(moves.back(), Vec2(2, 4));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, KillByHandleAndOwnerWithOrWithoutCompleting) {
    int completed = 0;
    int other = 0;
    auto opts = [&] {
        TweenOptions o;
        o.onComplete = [&] { ++completed; };
        return o;
    };
    auto set = [&](float v) { values.push_back(v); };
    const TweenHandle a = tweens.TweenFloat(&owner, 0, 1, 1.0f, set, opts());
    tweens.TweenFloat(&owner, 0, 5, 1.0f, set, opts());
    const TweenHandle c = tweens.TweenFloat(&other, 0, 9, 1.0f, set, opts());
    rt.Step();
    // Without the complete flag a kill just drops the tween: no jump to the end value and no
    // completion callback.
    tweens.Kill(a);
    EXPECT_FALSE(tweens.IsActive(a));
    EXPECT_EQ(completed, 0);
    values.clear();
    // The first tween is already dead and the third has another owner, so only the 0 to 5 tween is
    // finished here.
    tweens.KillAll(&owner, true);  // jumps to the end and completes
    EXPECT_EQ(values, (std::vector<float>{5.0f}));
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(tweens.IsActive(c));
    tweens.Kill(c, true);
    tweens.Kill(c, true);  // already over
    EXPECT_EQ(completed, 2);
    // No duration and no delay: the end value and the completion happen inside the call.
    const TweenHandle instant = tweens.TweenFloat(&owner, 0, 3, 0.0f, set, opts());
    EXPECT_FALSE(tweens.IsActive(instant));
    EXPECT_EQ(values.back(), 3.0f);
    EXPECT_EQ(completed, 3);
}

TEST_F(TweenTest, CallbacksMayKillAndChainTweens) {
    TweenHandle self;
    // The setter kills its own tween on its second call; the completion starts a follow-up.
    self = tweens.TweenFloat(&owner, 0, 1, 1.0f, [&](float v) {
        values.push_back(v);
        if (values.size() == 2) {
            tweens.Kill(self);
        }
    });
    TweenOptions chain;
    chain.onComplete = [&] {
        tweens.TweenFloat(&owner, 10, 20, 1.0f / 60.0f, [&](float v) { values.push_back(v); });
    };
    tweens.TweenFloat(
        &owner, 0, 0, 1.0f / 60.0f, [](float) {}, std::move(chain));
    rt.StepFrames(4);
    // The killed tween adds two values and no more, although its full second would have lasted 60
    // frames.
    EXPECT_EQ(values.size(), 4u);  // 0, one step, then the follow-up's 10 and 20
    EXPECT_EQ(values[2], 10.0f);
    EXPECT_EQ(values[3], 20.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
}  // namespace orbalune::engine
