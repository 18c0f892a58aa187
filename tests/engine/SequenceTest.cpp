#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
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
    // Declared before the runtime: sequences still running at the end refer to them.
    int alive = 0;
    int owner = 0;
    int other = 0;
    Runtime rt;
    SequenceRunner& runner = rt.sequences();
    const Time& time = rt.time();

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

TEST_F(SequenceTest, UntilTestsAtOnceThenOncePerFrame) {
    bool flag = true;
    int tests = 0;
    Trace trace;
    auto body = [&]() -> Sequence {
        co_await Until([&] {
            ++tests;
            return flag;
        });
        trace.frames.push_back(time.frameCount());  // true at once: no wait
        flag = false;
        co_await Until([&] {
            ++tests;
            return flag;
        });
        trace.frames.push_back(time.frameCount());
    };
    rt.Step();  // frame 1
    runner.StartSequence(&owner, body());
    EXPECT_EQ(trace.frames, (std::vector<std::int64_t>{1}));
    rt.StepFrames(3);  // frames 2..4: tested each frame
    EXPECT_EQ(tests, 2 + 3);
    flag = true;
    rt.Step();  // frame 5
    EXPECT_EQ(trace.frames, (std::vector<std::int64_t>{1, 5}));
    EXPECT_EQ(runner.RunningCount(), 0u);
}

Sequence Child(const Time& time, Trace& trace, int id) {
    trace.frames.push_back(id * 1000 + time.frameCount());
    co_await Wait(0.04f);
    trace.frames.push_back(id * 1000 + time.frameCount());
}

Sequence Instant(Trace& trace) {
    trace.frames.push_back(-1);
    co_return;
}

Sequence Parent(const Time& time, Trace& trace) {
    trace.frames.push_back(time.frameCount());
    co_await Child(time, trace, 1);
    trace.frames.push_back(time.frameCount());  // same frame the child ended in
    co_await Instant(trace);                    // ends at once: no frame passes
    Sequence kept = Child(time, trace, 2);      // an lvalue child works the same
    co_await kept;
    co_await kept;  // a finished child is not awaited again
    trace.frames.push_back(time.frameCount());
}

TEST_F(SequenceTest, NestedSequencesRunInlineAndHandBackInTheSameFrame) {
    Trace trace;
    rt.Step();  // frame 1
    runner.StartSequence(&owner, Parent(time, trace));
    RunOut();
    EXPECT_EQ(trace.frames, (std::vector<std::int64_t>{1, 1001, 1004, 4, -1, 2004, 2007, 7}));
}

// Counts its live instances, so a test sees whether coroutine frames were destroyed.
struct Alive {
    int& count;
    explicit Alive(int& c) : count(c) { ++count; }
    ~Alive() { --count; }
    Alive(const Alive&) = delete;
    Alive& operator=(const Alive&) = delete;
};

Sequence Deep(int& alive, int depth) {
    Alive a(alive);
    if (depth > 0) {
        co_await Deep(alive, depth - 1);
    }
    co_await Wait(100.0f);
}

TEST_F(SequenceTest, StopMidWaitDestroysEveryNestedFrame) {
    const SequenceHandle h = runner.StartSequence(&owner, Deep(alive, 3));
    rt.StepFrames(5);
    EXPECT_EQ(alive, 4);
    EXPECT_TRUE(runner.IsRunning(h));
    runner.StopSequence(h);
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(runner.IsRunning(h));
    runner.StopSequence(h);  // again: no effect
    rt.StepFrames(2);
}

TEST_F(SequenceTest, StopAllStopsOnlyThatOwner) {
    const SequenceHandle a = runner.StartSequence(&owner, Deep(alive, 0));
    const SequenceHandle b = runner.StartSequence(&owner, Deep(alive, 1));
    const SequenceHandle c = runner.StartSequence(&other, Deep(alive, 0));
    EXPECT_EQ(runner.RunningCount(&owner), 2u);
    runner.StopAll(&owner);
    EXPECT_FALSE(runner.IsRunning(a));
    EXPECT_FALSE(runner.IsRunning(b));
    EXPECT_TRUE(runner.IsRunning(c));
    EXPECT_EQ(alive, 1);
    // The freed slot is reused, and the old handle does not name the new sequence.
    const SequenceHandle d = runner.StartSequence(&owner, Deep(alive, 0));
    EXPECT_TRUE(runner.IsRunning(d));
    EXPECT_FALSE(runner.IsRunning(a));
    runner.StopSequence(a);
    EXPECT_TRUE(runner.IsRunning(d));
}

TEST_F(SequenceTest, SelfStopEndsAtTheNextAwait) {
    SequenceHandle self;
    std::vector<int> steps;
    Trace unused;
    auto body = [&]() -> Sequence {
        Alive a(alive);
        steps.push_back(1);
        co_await NextFrame();
        steps.push_back(2);
        runner.StopSequence(self);
        EXPECT_FALSE(runner.IsRunning(self));
        steps.push_back(3);  // runs: the stop takes effect at the next co_await
        co_await Child(time, unused, 0);
        steps.push_back(4);
    };
    self = runner.StartSequence(&owner, body());
    rt.StepFrames(3);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(runner.RunningCount(), 0u);
}

TEST_F(SequenceTest, SequencesStopEachOtherAndStartOthersSafely) {
    SequenceHandle victim = runner.StartSequence(&owner, Deep(alive, 2));
    SequenceHandle started;
    Trace trace;
    auto killer = [&]() -> Sequence {
        co_await NextFrame();
        runner.StopSequence(victim);  // suspended elsewhere: destroyed at once
        EXPECT_EQ(alive, 0);
        // Started inside the tick: its first step runs now, its wait counts from next frame.
        started = runner.StartSequence(&owner, WaitChain(time, trace, 1.0f / 60.0f, 1));
        EXPECT_EQ(trace.frames, (std::vector<std::int64_t>{time.frameCount()}));
        runner.StopAll(&owner);  // includes this sequence: it ends at its next co_await
        co_await NextFrame();
        ADD_FAILURE() << "ran past its stop";
    };
    runner.StartSequence(&owner, killer());
    rt.StepFrames(3);
    EXPECT_FALSE(runner.IsRunning(started));
    EXPECT_EQ(trace.frames.size(), 1u);
    EXPECT_EQ(runner.RunningCount(), 0u);
}

TEST_F(SequenceTest, ResumesInStartOrderAndFinishedHandlesAreNotRunning) {
    std::vector<int> order;
    auto step = [&](int id) -> Sequence {
        co_await NextFrame();
        order.push_back(id);
        co_await NextFrame();
        order.push_back(id);
    };
    for (int id = 1; id <= 3; ++id) {
        runner.StartSequence(&owner, step(id));
    }
    Trace trace;
    const SequenceHandle instant = runner.StartSequence(&owner, Instant(trace));
    EXPECT_TRUE(instant.Valid());
    EXPECT_FALSE(runner.IsRunning(instant));
    EXPECT_FALSE(runner.StartSequence(&owner, Sequence{}).Valid());
    rt.StepFrames(3);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 1, 2, 3}));
}

TEST_F(SequenceTest, ExceptionEndsTheSequenceWithALogLine) {
    struct Sink : ILogSink {
        std::vector<std::string> lines;
        void Write(LogLevel, std::string_view line) override { lines.emplace_back(line); }
    } sink;
    ScopedLogSink scoped(sink);
    auto thrower = [&]() -> Sequence {
        Alive a(alive);
        co_await NextFrame();
        throw std::runtime_error("bad row");
    };
    auto parent = [&]() -> Sequence {
        co_await thrower();
        ADD_FAILURE() << "parent went on after the child threw";
    };
    const SequenceHandle h = runner.StartSequence(&owner, parent());
    // A throwing Until predicate runs in the runner's tick, outside the body: same outcome.
    int tests = 0;
    auto waiter = [&]() -> Sequence {
        Alive a(alive);
        co_await Until([&]() -> bool {
            if (++tests == 2) {
                throw std::out_of_range("no cell 99");
            }
            return false;
        });
    };
    const SequenceHandle u = runner.StartSequence(&owner, waiter());
    rt.StepFrames(2);
    EXPECT_FALSE(runner.IsRunning(h));
    EXPECT_FALSE(runner.IsRunning(u));
    EXPECT_EQ(alive, 0);
    ASSERT_EQ(sink.lines.size(), 2u);
    EXPECT_NE(sink.lines[0].find("bad row"), std::string::npos);
    EXPECT_NE(sink.lines[1].find("no cell 99"), std::string::npos);
}

TEST_F(SequenceTest, DestroyingTheRuntimeEndsRunningSequences) {
    int count = 0;
    {
        Runtime local;
        local.sequences().StartSequence(&owner, Deep(count, 2));
        local.Step();
        EXPECT_EQ(count, 3);
    }
    EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace orbalune::engine
