/*
 * Measures what logging and number formatting add to a call. The macros run inside static methods
 * of a small helper class, and each loop hands the result to DoNotOptimize so the compiler cannot
 * drop the work.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "common/CExtension.h"
#include "common/CallChain.h"
#include "common/CodeManager.h"

namespace {

struct Traced {
    ORB_LOG_CLASS(GameManager);

    static std::string Prefix() { return ORB_PREFIX(); }

    static std::size_t Scope() {
        ORB_TRACE_SCOPE();
        return orbalune::CallChain::Depth();
    }

    static std::string MethodName(bool showParams) {
        ORB_TRACE_SCOPE();
        return orbalune::CodeManager::GetMethodName(false, false, true, showParams, 0);
    }
};

// The prefix every log line pays for.
void BM_LogPrefix(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(Traced::Prefix());
    }
}
BENCHMARK(BM_LogPrefix);

// What ORB_TRACE_SCOPE adds to a traced operation: one push and one pop.
void BM_TraceScope(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(Traced::Scope());
    }
}
BENCHMARK(BM_TraceScope);

void BM_GetMethodName(benchmark::State& state) {
    const bool showParams = state.range(0) != 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Traced::MethodName(showParams));
    }
}
BENCHMARK(BM_GetMethodName)->Arg(0)->Arg(1);

void BM_ExToNumStr(benchmark::State& state) {
    // Starts one above the smallest int64. At 7919 a pass it would take about 10^15 passes to fall
    // below 19 digits, so each conversion handles a new value with a sign and 19 digits.
    std::int64_t value = -9223372036854775807LL;
    for (auto _ : state) {
        benchmark::DoNotOptimize(orbalune::CExtension::ExToNumStr(value));
        value += 7919;
    }
}
BENCHMARK(BM_ExToNumStr);

}  // namespace
