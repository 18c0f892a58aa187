/*
 * Measures what the runtime costs per frame for waiting sequences and tweens, and what a random
 * draw costs. The frame benchmarks start their sequences or tweens before the timed loop, so an
 * iteration times just one Step over work already in place, while the start and stop benchmark
 * does both inside the loop. Each benchmark hands its total to DoNotOptimize at the end, so that
 * the compiler cannot drop the work as unused.
 */
#include <benchmark/benchmark.h>

#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Sequence.h"

namespace {

using orbalune::engine::NextFrame;
using orbalune::engine::Random;
using orbalune::engine::Runtime;
using orbalune::engine::Sequence;
using orbalune::engine::Wait;

// The coroutine keeps a reference to the counter, not a copy, so the counter must outlive every
// resume of the sequence.
Sequence WaitForever(int& steps) {
    for (;;) {
        co_await Wait(0.04f);
        ++steps;
    }
}

Sequence EveryFrame(int& steps) {
    for (;;) {
        co_await NextFrame();
        ++steps;
    }
}

// One frame with N sequences in game-time waits (most not due): the per-frame cost of the pop
// rings, turn steps and window animations all waiting at once.
void BM_FrameWithWaitingSequences(benchmark::State& state) {
    Runtime rt;
    int owner = 0;
    int steps = 0;
    for (int i = 0; i < state.range(0); ++i) {
        rt.sequences().StartSequence(&owner, WaitForever(steps));
    }
    for (auto _ : state) {
        rt.Step();
    }
    benchmark::DoNotOptimize(steps);
    // Counts one item per waiting sequence, which makes the sizes comparable: 50 iterations at
    // Arg(100) report 5000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithWaitingSequences)->Arg(10)->Arg(100)->Arg(1000);

// A resume and a new suspension of a sequence every frame.
void BM_ResumeEveryFrame(benchmark::State& state) {
    Runtime rt;
    int owner = 0;
    int steps = 0;
    rt.sequences().StartSequence(&owner, EveryFrame(steps));
    for (auto _ : state) {
        rt.Step();
    }
    benchmark::DoNotOptimize(steps);
}
BENCHMARK(BM_ResumeEveryFrame);

// Start (frame allocation, first step) and stop (frame destruction).
void BM_StartStopSequence(benchmark::State& state) {
    Runtime rt;
    int owner = 0;
    int steps = 0;
    for (auto _ : state) {
        const auto h = rt.sequences().StartSequence(&owner, WaitForever(steps));
        rt.sequences().StopSequence(h);
    }
    benchmark::DoNotOptimize(steps);
}
BENCHMARK(BM_StartStopSequence);

void BM_TweenFrame(benchmark::State& state) {
    Runtime rt;
    int owner = 0;
    float sink = 0.0f;
    for (int i = 0; i < state.range(0); ++i) {
        // The huge duration keeps the tweens from finishing, so later frames have as many to
        // update as the first.
        rt.tweens().TweenFloat(&owner, 0.0f, 1.0f, 1e9f, [&sink](float v) { sink += v; });
    }
    for (auto _ : state) {
        rt.Step();
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenFrame)->Arg(10)->Arg(100);

void BM_RandomRangeInt(benchmark::State& state) {
    Random r(1);
    int sum = 0;
    for (auto _ : state) {
        sum += r.Range(0, 6);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RandomRangeInt);

void BM_RandomRangeFloat(benchmark::State& state) {
    Random r(1);
    float sum = 0.0f;
    for (auto _ : state) {
        sum += r.Range(0.0f, 100.0f);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RandomRangeFloat);

}  // namespace
