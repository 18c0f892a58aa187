#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/Sequence.h"
#include "engine/SequenceRunner.h"
#include "engine/Time.h"

namespace orbalune::engine {
namespace {

// Records the frame of every step a sequence reaches.
struct Trace {
    std::vector<std::int64_t> frames;
};

Sequence WaitChain(const Time& time, Trace& trace, float seconds, int count) {
    trace.frames.push_back(time.frameCount());
    for (int i = 0; i < count; ++i) {
        co_await Wait(seconds);
        trace.frames.push_back(time.frameCount());
    }
}

Sequence RealtimeChain(const Time& time, Trace& trace, float seconds, int count) {
    for (int i = 0; i < count; ++i) {
        co_await WaitRealtime(seconds);
        trace.frames.push_back(time.frameCount());
    }
}

class SequenceTest : public ::testing::Test {
protected:
    Runtime rt;
    SequenceRunner& runner = rt.sequences();
    const Time& time = rt.time();
    int owner = 0;

    // Steps until no sequence runs (or a limit, so a broken wait fails instead of hanging).
    void RunOut(int limit = 1000) {
        for (int i = 0; i < limit && runner.RunningCount() > 0; ++i) {
            rt.Step();
        }
    }
};

struct WaitCase {
    float seconds;
    int count;
    std::vector<std::int64_t> frames;  // frame of the start, then of each resume
};

TEST_F(SequenceTest, GameTimeWaitsResumeOnPredictedFrames) {
    // Started in frame 1 (after one Step). At 60 Hz a wait of t resumes ceil(t * 60) frames
    // later (at least one); 0.05 is exactly 3 frames and must not become 4 by float rounding.
    const std::vector<WaitCase> cases = {
        {0.04f, 4, {1, 4, 7, 10, 13}},
        {0.05f, 2, {1, 4, 7}},
        {0.1f, 3, {1, 7, 13, 19}},
        {1.0f / 60.0f, 3, {1, 2, 3, 4}},
        {0.0f, 2, {1, 2, 3}},
        {-1.0f, 1, {1, 2}},
        {0.3f, 1, {1, 19}},
        {0.4f, 3, {1, 25, 49, 73}},
        {1.0f, 2, {1, 61, 121}},
    };
    for (const WaitCase& c : cases) {
        Runtime local;
        local.Step();
        Trace trace;
        local.sequences().StartSequence(&owner, WaitChain(local.time(), trace, c.seconds, c.count));
        for (int i = 0; i < 200 && local.sequences().RunningCount() > 0; ++i) {
            local.Step();
        }
        EXPECT_EQ(trace.frames, c.frames) << "Wait(" << c.seconds << ") x" << c.count;
    }
}

TEST_F(SequenceTest, TimeScaleZeroFreezesGameWaitsNotRealtimeWaits) {
    Trace game;
    Trace real;
    rt.Step();  // frame 1
    runner.StartSequence(&owner, WaitChain(time, game, 0.04f, 2));
    runner.StartSequence(&owner, RealtimeChain(time, real, 0.04f, 2));
    rt.time().timeScale = 0.0f;
    rt.StepFrames(30);  // frames 2..31
    EXPECT_EQ(game.frames, (std::vector<std::int64_t>{1}));
    EXPECT_EQ(real.frames, (std::vector<std::int64_t>{4, 7}));
    rt.time().timeScale = 1.0f;
    RunOut();
    EXPECT_EQ(game.frames, (std::vector<std::int64_t>{1, 34, 37}));
}

}  // namespace
}  // namespace orbalune::engine
