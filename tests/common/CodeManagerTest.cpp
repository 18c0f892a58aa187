/*
 * Checks the log prefixes that CodeManager builds from the traced call chain. ORB_TRACE_SCOPE adds
 * a frame for as long as its scope lasts, and the getters read the frames of the calling thread,
 * with index 0 as the innermost. The helper structs set up small chains and hand back the text;
 * the tests compare it with fixed strings. The clock is process-wide state, so the test that
 * replaces it also puts it back.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "common/CallChain.h"
#include "common/CodeManager.h"

namespace orbalune::testing_chain {

// A small traced call chain: Outer → Middle → Inner, Inner records what CodeManager reports.
struct Recorder {
    // The name given here is the one reported, so the frames of Recorder read as GameManager.
    ORB_LOG_CLASS(GameManager);

    std::vector<std::string> seen;

    void GameStart(int level) {
        ORB_TRACE_SCOPE();
        LevelSet(level, 0.5f);
    }
    void LevelSet(int level, float delay) {
        ORB_TRACE_SCOPE();
        seen.push_back(ORB_PREFIX());
        // The flags stand for time, namespace, class and parameters, in that order, followed by
        // the frame index.
        seen.push_back(CodeManager::GetMethodName(false, false, true, false, 0));
        seen.push_back(CodeManager::GetMethodName(false, false, true, false, 1));
        seen.push_back(CodeManager::GetMethodName(false, true, true, true, 0));
        seen.push_back(CodeManager::GetMethodName(false, false, false, false, 0));
        // Two frames are open, so 0 and 1 are valid and 2 gives the warning with the depth; a
        // negative index gives a different text.
        seen.push_back(CodeManager::GetMethodName(false, false, true, false, 2));
        seen.push_back(CodeManager::GetMethodName(false, false, true, false, -1));
        seen.push_back(CodeManager::GetClassName(false, false, 0));
        seen.push_back(CodeManager::GetClassName(false, true, 1));
        // GetFunctionName and GetSequenceName count from the caller: index 0 is GameStart, and
        // index 1 is already past the end of this chain.
        seen.push_back(CodeManager::GetFunctionName(false, false, true, false, 0));
        seen.push_back(CodeManager::GetSequenceName(false, false, true, true, 0));
        seen.push_back(CodeManager::GetFunctionName(false, false, true, false, 1));
        // With true first the chain runs from the outermost call inwards with a right arrow; with
        // false, as below, it starts at the innermost and the arrow points left.
        seen.push_back(CodeManager::GetMethodCall(true, false, false));
        seen.push_back(CodeManager::GetFunctionCall(false, true, true));
    }
};

// A traced wrapper named like the helper itself does not show up in the chain it reports.
struct Wrapper {
    ORB_LOG_CLASS(Utility);
    static std::string GetFunctionCall() {
        // The frame has to be traced for the case to mean anything, since it is this entry that
        // the report must leave out.
        ORB_TRACE_SCOPE();
        return CodeManager::GetFunctionCall(true, false, false);
    }
    static std::string Report() {
        ORB_TRACE_SCOPE();
        return GetFunctionCall();
    }
};

struct Timed {
    ORB_LOG_CLASS(UIManager);
    static std::string OpenWindow() {
        ORB_TRACE_SCOPE();
        return CodeManager::GetMethodName(true, false, true, false, 0) +
               CodeManager::GetClassName(true, false, 0);
    }
};

struct Worker {
    ORB_LOG_CLASS(SDKManager);
    static std::string Callback() {
        ORB_TRACE_SCOPE();
        return CodeManager::GetMethodCall(true, false, true);
    }
};

struct Main {
    ORB_LOG_CLASS(GameManager);
    static std::string Run() {
        ORB_TRACE_SCOPE();
        std::string fromThread;
        // join comes before the return, so the string is complete when read and the captured
        // reference stays valid while the thread runs.
        std::thread([&] { fromThread = Worker::Callback(); }).join();
        return fromThread;
    }
};

}  // namespace orbalune::testing_chain

namespace {

using orbalune::CodeManager;
using orbalune::LocalTimeOfDay;

LocalTimeOfDay FixedAfternoon() {
    return {15, 4, 5, 6};
}

TEST(CodeManager, ReadsTheTracedCallChain) {
    orbalune::testing_chain::Recorder recorder;
    recorder.GameStart(12);
    const std::vector<std::string> expected = {
        "[GameManager.LevelSet] ",
        "[GameManager.LevelSet] ",  // the standard form matches ORB_PREFIX
        "[GameManager.GameStart] ",
        "[orbalune::testing_chain::GameManager.LevelSet(int, float)] ",
        "[LevelSet] ",
        "[Warning] StackTrace.FrameCount = 2",
        "[CodeManager] [GetMethodName] Failed. (The index is unvaliable.)",
        "[GameManager] ",
        "[orbalune::testing_chain::GameManager] ",
        "[GameManager.GameStart] ",
        "[GameManager.GameStart(int)] ",
        "[Warning] StackTrace.FrameCount = 2",
        "[GameManager.GameStart] \u2192 [GameManager.LevelSet]",
        "[LevelSet(int, float)] \u2190 [GameStart(int)]",
    };
    ASSERT_EQ(recorder.seen.size(), expected.size());
    // Entries are matched by position, so the order of the calls in LevelSet and the order of this
    // list must change together.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(recorder.seen[i], expected[i]) << "case " << i;
    }
    EXPECT_EQ(orbalune::CallChain::Depth(), 0U);  // scopes unwound
}

TEST(CodeManager, EmptyChainGivesTheWarningText) {
    EXPECT_EQ(CodeManager::GetMethodName(false, false, true, false, 0),
              "[Warning] StackTrace.FrameCount = 0");
    EXPECT_EQ(CodeManager::GetClassName(true, true, 0), "[Warning] StackTrace.FrameCount = 0");
    EXPECT_EQ(CodeManager::GetMethodCall(true, true, true), "[Warning] StackTrace.FrameCount = 0");
    // The chain is empty here too, yet the text is the one for a bad index: a negative index is
    // checked before the depth.
    EXPECT_EQ(CodeManager::GetClassName(false, false, -3),
              "[CodeManager] [GetClassName] Failed. (The index is unvaliable.)");
}

TEST(CodeManager, TimeFormUsesATwelveHourClock) {
    struct Case {
        LocalTimeOfDay time;
        const char* text;
    };
    // Hours 0 and 12 both show as 12, told apart by AM and PM, and 13 shows as 01. Milliseconds
    // are padded to three digits, so 4 becomes 004.
    const Case cases[] = {
        {{0, 0, 0, 0}, "<AM 12:00:00.000> "},      {{0, 59, 59, 999}, "<AM 12:59:59.999> "},
        {{1, 2, 3, 4}, "<AM 01:02:03.004> "},      {{11, 59, 59, 999}, "<AM 11:59:59.999> "},
        {{12, 0, 0, 0}, "<PM 12:00:00.000> "},     {{13, 5, 6, 70}, "<PM 01:05:06.070> "},
        {{23, 59, 59, 999}, "<PM 11:59:59.999> "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CodeManager::FormatTime(c.time), c.text);
    }
}

TEST(CodeManager, TimedPrefixReadsTheInjectedClock) {
    // The fixed time 15:04:05.006 makes the prefix predictable. SetClock hands back the clock it
    // replaces, which is restored at the end so that other tests do not see this one.
    const auto previous = CodeManager::SetClock(&FixedAfternoon);
    EXPECT_EQ(orbalune::testing_chain::Timed::OpenWindow(),
              "<PM 03:04:05.006> [UIManager.OpenWindow] "
              "<PM 03:04:05.006> [UIManager] ");
    CodeManager::SetClock(previous);
}

void FreeHelper(std::string& out) {
    // A free function has no ORB_LOG_CLASS to take a name from, so the scope is given one.
    ORB_TRACE_SCOPE_AS(Helpers);
    out = CodeManager::GetMethodName(false, true, true, true, 0);
}

TEST(CodeManager, FreeFunctionsTraceUnderTheirGivenName) {
    std::string out;
    FreeHelper(out);
    // How the compiler spells the anonymous namespace and std::string varies; the rest is fixed.
    EXPECT_TRUE(out.starts_with("[")) << out;
    EXPECT_NE(out.find("::Helpers.FreeHelper("), std::string::npos) << out;
    EXPECT_TRUE(out.ends_with("&)] ")) << out;
    EXPECT_TRUE(out.ends_with("::Helpers.FreeHelper(std::string&)] ") ||
                out.ends_with("::Helpers.FreeHelper(std::__cxx11::string&)] ") ||
                out.ends_with("::Helpers.FreeHelper(std::__cxx11::basic_string<char>&)] "))
        << out;
}

TEST(CodeManager, CallChainSkipsGetFunctionCallEntries) {
    // Two frames are open, Report and GetFunctionCall. The second is dropped by its method name,
    // and with one frame left there is no arrow.
    EXPECT_EQ(orbalune::testing_chain::Wrapper::Report(), "[Utility.Report]");
}

TEST(CodeManager, EachThreadHasItsOwnChain) {
    // Run has a frame open on its own thread while the callback reports, yet that frame does not
    // appear in the worker's chain.
    EXPECT_EQ(orbalune::testing_chain::Main::Run(), "[SDKManager.Callback]");
}

}  // namespace
