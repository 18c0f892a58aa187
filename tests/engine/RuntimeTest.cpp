/*
 * Checks how the runtime carries out a frame: the order of phases and callbacks, changes to the
 * registrations during a frame, waits, real-time stepping and exceptions. Callbacks, sequences and
 * tweens append to local logs or counters, which are compared after stepping. These locals are
 * captured by reference, so they must outlive the last step that can touch them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace orbalune::engine {
namespace {

TEST(Runtime, RunsThePhasesOfAFrameInOrder) {
    Runtime rt;
    std::vector<std::string> log;
    int owner = 0;
    // Registered out of phase order, so the log shows the order of the phases and not that of
    // registration.
    rt.Register(FramePhase::LateUpdate, [&](const Time&) { log.emplace_back("late"); });
    rt.Register(FramePhase::Physics, [&](const Time&) { log.emplace_back("physics"); });
    rt.Register(FramePhase::Update, [&](const Time&) { log.emplace_back("update"); });
    rt.Register(FramePhase::Input, [&](const Time& t) {
        log.emplace_back("input " + std::to_string(t.frameCount()));
    });
    // The coroutine reads its captures through this lambda object, so the lambda must outlive the
    // running sequence.
    auto seq = [&]() -> Sequence {
        for (;;) {
            co_await NextFrame();
            log.emplace_back("sequence");
        }
    };
    rt.sequences().StartSequence(&owner, seq());
    rt.tweens().TweenFloat(&owner, 0.0f, 1.0f, 1.0f, [&](float) { log.emplace_back("tween"); });
    log.clear();  // the tween's start value and the sequence's first step ran at once
    rt.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"input 1", "update", "sequence", "tween", "physics",
                                             "late"}));
    // The loop never ends by itself; it is stopped here, while seq and log still exist, because rt
    // is destroyed after them.
    rt.sequences().StopAll(&owner);
}

TEST(Runtime, OrdersWithinAPhaseAndRegistersAndUnregistersSafelyMidFrame) {
    Runtime rt;
    std::vector<std::string> log;
    FrameCallbackHandle b;
    // Declared before its callback so the lambda can capture it by reference; it is assigned by
    // the time the callback first runs.
    FrameCallbackHandle self;
    rt.Register(FramePhase::Update, [&](const Time&) { log.emplace_back("a0"); });
    b = rt.Register(FramePhase::Update, [&](const Time&) { log.emplace_back("b0"); });
    // Lower order values run earlier, so this goes ahead of a0 although registered later. Equal
    // values keep registration order, which puts "first" before "new".
    rt.Register(
        FramePhase::Update, [&](const Time&) { log.emplace_back("first"); }, -5);
    self = rt.Register(
        FramePhase::Input,
        [&](const Time&) {
            log.emplace_back("once");
            rt.Unregister(self);  // unregisters itself while running
            rt.Unregister(b);     // later in the frame: does not run
            // Registered mid-frame: runs from the next run of its phase, this frame's Update.
            rt.Register(
                FramePhase::Update, [&](const Time&) { log.emplace_back("new"); }, -5);
        },
        0);
    rt.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"once", "first", "new", "a0"}));
    log.clear();
    rt.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "new", "a0"}));
    rt.Unregister(FrameCallbackHandle{});  // no effect
    {
        const ScopedFrameCallback scoped =
            rt.RegisterScoped(FramePhase::LateUpdate, [&](const Time&) { log.emplace_back("s"); });
        rt.Step();
    }
    rt.Step();
    // Two steps ran but only one inside the block; leaving it unregistered the callback.
    EXPECT_EQ(std::count(log.begin(), log.end(), "s"), 1);
    EXPECT_FALSE(rt.Register(FramePhase::Update, nullptr).Valid());
}

TEST(Runtime, AWaitBegunInAnyPhaseCountsFromTheNextFrame) {
    // Started from an Update callback (before the sequence phase) or a LateUpdate callback
    // (after it), one frame's wait resumes in the next frame, not in the frame it began in.
    for (const FramePhase phase : {FramePhase::Input, FramePhase::Update, FramePhase::LateUpdate}) {
        Runtime rt;
        int owner = 0;
        std::vector<std::int64_t> resumed;
        auto oneFrame = [&]() -> Sequence {
            co_await Wait(1.0f / 60.0f);
            resumed.push_back(rt.time().frameCount());
        };
        FrameCallbackHandle h;
        // Starts the wait in frame 3 whatever the phase, so each pass must resume in frame 4.
        h = rt.Register(phase, [&](const Time& t) {
            if (t.frameCount() == 3) {
                rt.sequences().StartSequence(&owner, oneFrame());
                rt.Unregister(h);
            }
        });
        rt.StepFrames(6);
        EXPECT_EQ(resumed, (std::vector<std::int64_t>{4})) << static_cast<int>(phase);
    }
}

TEST(Runtime, RunRealTimeRunsTheDueFrames) {
    Runtime rt;
    int frames = 0;
    rt.Register(FramePhase::Update, [&](const Time&) { ++frames; });
    EXPECT_EQ(rt.RunRealTime(0.01), 0);
    // A frame lasts 1/60 s, about 0.0167: the first 0.01 s is too short but is kept, and 0.04 s
    // holds two frames with about 0.0067 s left over.
    EXPECT_EQ(rt.RunRealTime(0.03), 2);  // 0.04 s in all
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(rt.time().frameCount(), 2);
}

TEST(Runtime, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    struct Sink : ILogSink {
        std::vector<std::string> lines;
        void Write(LogLevel, std::string_view line) override { lines.emplace_back(line); }
    } sink;
    ScopedLogSink scoped(sink);
    Runtime rt;
    int later = 0;
    float tweened = 0.0f;
    int owner = 0;
    rt.Register(FramePhase::Update, [](const Time&) { throw std::runtime_error("boom"); });
    rt.Register(FramePhase::Update, [&](const Time&) { ++later; });
    rt.tweens().TweenFloat(&owner, 0.0f, 1.0f, 1.0f, [&](float v) {
        tweened = v;
        // The start value 0 is delivered during the TweenFloat call itself, outside any frame, so
        // the throw waits for the first stepped value.
        if (v > 0.0f) {
            throw std::runtime_error("bad node");
        }
    });
    rt.StepFrames(2);
    EXPECT_EQ(later, 2);
    EXPECT_EQ(rt.time().frameCount(), 2);
    EXPECT_EQ(rt.tweens().ActiveCount(), 0u);  // killed by its throw in frame 1
    EXPECT_FLOAT_EQ(tweened, 1.0f / 60.0f);
    // Frame 1 logs "boom" and "bad node"; frame 2 logs "boom" again, as a throwing callback stays
    // registered while a throwing tween is dropped.
    ASSERT_EQ(sink.lines.size(), 3u);
    EXPECT_NE(sink.lines[0].find("boom"), std::string::npos);
    EXPECT_NE(sink.lines[1].find("bad node"), std::string::npos);
}

TEST(Runtime, StepInsideAFrameIsRefused) {
    Runtime rt;
    // The nested call must return without starting a frame; otherwise it would run this callback
    // again without end.
    rt.Register(FramePhase::Update, [&](const Time&) { rt.Step(); });
    rt.Step();
    EXPECT_EQ(rt.time().frameCount(), 1);
}

}  // namespace
}  // namespace orbalune::engine
