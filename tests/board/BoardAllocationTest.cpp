#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "BoardHarness.h"
#include "board/BombControl.h"

// A counting allocator for this test binary: counts only while a test switches it on. Left out
// under the sanitizers, which bring their own allocator.
#if defined(__SANITIZE_ADDRESS__)
#define ORB_COUNTING_NEW 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORB_COUNTING_NEW 0
#endif
#endif
#ifndef ORB_COUNTING_NEW
#define ORB_COUNTING_NEW 1
#endif

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

#if ORB_COUNTING_NEW
// The replacement pairs malloc with free; the compiler cannot see that and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    }
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace orbalune::test {
namespace {

constexpr const char* kRed = "O-1-10x";
constexpr const char* kBlue = "O-1-14x";

// A turn that pops a group of three and drops the five bubbles hanging from it, with their
// falling copies, labels, collected bubbles, effects and the camera glide.
void PlayTurn(BoardHarness& h) {
    h.Level(11, EMission::NORMAL);
    h.Write({Row(11, {{0, kRed}, {1, kRed}}), Row(11, {{1, kBlue}}), Row(11, {{1, kBlue}}),
             Row(11, {{1, kBlue}, {2, "O-1052x"}}), Row(11, {{1, "O02-134"}})});
    h.Shoot(2, 0);
    h.StepUntilTurn();
    h.EndTurn();
    h.Step(120);
}

TEST(BoardAllocation, AFullPopAndDropTurnAllocatesNothing) {
#if !ORB_COUNTING_NEW
    GTEST_SKIP() << "the sanitizers replace the allocator";
#else
    BoardHarness h;
    h.camera.localPosition = {0.0f, 0.0f};
    PlayTurn(h);  // first writes of the store's keys and the like
    const int scoreAfterFirst = h.Score();
    ASSERT_GT(scoreAfterFirst, 30 + 5 * 200 - 1) << "the turn pops three and drops five";

    h.game.score = 0;
    h.game.comboCount = 0;
    h.Level(11, EMission::NORMAL);
    h.Write({Row(11, {{0, kRed}, {1, kRed}}), Row(11, {{1, kBlue}}), Row(11, {{1, kBlue}}),
             Row(11, {{1, kBlue}, {2, "O-1052x"}}), Row(11, {{1, "O02-134"}})});
    g_allocations = 0;
    g_counting = true;
    ::operator delete(::operator new(16));
    ASSERT_EQ(g_allocations.load(), 1) << "the allocator counts";
    g_allocations = 0;
    h.Shoot(2, 0);
    h.StepUntilTurn();
    h.EndTurn();
    h.Step(120);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_EQ(h.Score(), scoreAfterFirst);
#endif
}

// The special bubbles' work of a turn: a lightning row with a mask, an ice layer that spreads,
// then the end-of-turn steps of curtains, masks, morphs, counters and clouds.
void SetSpecialBoard(BoardHarness& h) {
    h.Level(11, EMission::NORMAL);
    h.Write({Row(11, {{0, kBlue},
                      {1, "O01-10x"},
                      {2, "O-1140x"},
                      {3, kRed},
                      {6, "O-1244x"},
                      {8, "O-1230x"},
                      {9, "O-1253x"},
                      {10, "O022523"}}),
             Row(11, {{2, "O-1040x"}, {3, "O-1074x"}, {5, "O04-10x"}}),
             Row(11, {{1, kBlue}, {2, kBlue}, {3, kBlue}})});
    h.game.cloudCellControlPool = {&h.Cell(16)};
}

void PlaySpecialTurn(BoardHarness& h) {
    h.Shoot(4, 0);
    h.StepUntilTurn();
    h.Cell(6).specialCount = 9;
    for (int i = 0; i < 22; ++i) {
        CellControl& c = h.Cell(i);
        c.CounterCountDown();
        c.CloudAloneCheck();
        if (c.BubbleOn && c.specialBubbleNumber[1] == 23) {
            c.ChangeCurtain();
        }
        if (c.BubbleOn && c.specialBubbleNumber[1] == 24 && c.specialCount == 9) {
            c.ChangeToNormal();
        }
        if (c.BubbleOn && c.specialBubbleNumber[1] == 25) {
            c.ChangeColor(true, c.colorNumber[1] >= 0, 0, -1);
        }
    }
    h.EndTurn();
    h.Step(120);
}

TEST(BoardAllocation, SpecialBubblesAllocateNothingDuringATurn) {
#if !ORB_COUNTING_NEW
    GTEST_SKIP() << "the sanitizers replace the allocator";
#else
    BoardHarness h;
    SetSpecialBoard(h);
    PlaySpecialTurn(h);
    const int scoreAfterFirst = h.Score();
    ASSERT_GT(scoreAfterFirst, 100) << "the lightning row pops";
    h.game.score = 0;
    h.game.comboCount = 0;
    SetSpecialBoard(h);
    g_allocations = 0;
    g_counting = true;
    PlaySpecialTurn(h);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_EQ(h.Score(), scoreAfterFirst);
#endif
}

// The strikes of a turn: a glue bomb, a colour bomb, a UFO and a morph bomb that popped, and
// the target's attack, each sending its flying effects, which then arrive.
void SetStrikeBoard(BoardHarness& h) {
    h.Level(21, EMission::BOSS);
    h.game.m_nLeftHitCount = 10;
    std::vector<std::string> rows;
    rows.push_back(Row(21, {{0, "O-1270x"},
                            {1, kBlue},
                            {2, kBlue},
                            {3, kBlue},
                            {4, "O-12825"},
                            {5, kBlue},
                            {6, kBlue},
                            {7, kBlue},
                            {8, "O-12913"},
                            {9, kBlue},
                            {10, kBlue},
                            {11, kBlue},
                            {12, "O-1264x"},
                            {13, kBlue}}));
    for (int r = 0; r < 4; ++r) {
        rows.push_back(Row(21, {{1, kRed},
                                {3, kBlue},
                                {5, kRed},
                                {7, kBlue},
                                {9, kRed},
                                {11, kBlue},
                                {13, kRed},
                                {15, kBlue},
                                {17, kRed}}));
    }
    h.Write(rows);
    h.camera.localPosition = {0.0f, 8.4f};
    h.cells.CellBoxPositionSet(false);
    h.Step(60);
}

void PlayStrikeTurn(BoardHarness& h) {
    for (const int bomb : {0, 4, 8, 12}) {
        h.Cell(bomb).BubbleOn = false;
        h.Cell(bomb).CellSet();
    }
    BombControl::MorphBombFire(h.Cell(12));
    for (CellControl* c : BombControl::PickAttackBubbles(h.cells, 4)) {
        BombControl::StrikeMystery(*c, {0.0f, 3.0f});
    }
    BombControl::GlueBombFire(h.Cell(0));
    BombControl::ColorBombFire(h.Cell(4));
    BombControl::UfoFire(h.Cell(8));
    h.cells.UnconnectedCellCheck();
    h.Step(150);
}

TEST(BoardAllocation, BombsUfoAndTheAttackAllocateNothingDuringATurn) {
#if !ORB_COUNTING_NEW
    GTEST_SKIP() << "the sanitizers replace the allocator";
#else
    BoardHarness h;
    SetStrikeBoard(h);
    PlayStrikeTurn(h);
    ASSERT_EQ(h.cells.strikeFlights.Running(), 0u);
    SetStrikeBoard(h);
    g_allocations = 0;
    g_counting = true;
    PlayStrikeTurn(h);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    int glued = 0;
    for (int i = 0; i < h.cells.CellCount(); ++i) {
        glued += h.Cell(i).BubbleOn && h.Cell(i).specialBubbleNumber[1] == 2 ? 1 : 0;
    }
    EXPECT_GT(glued, 0) << "the strikes arrived";
#endif
}

}  // namespace
}  // namespace orbalune::test

// The launcher's booster previews run every aiming frame; they work in buffers made with the
// board. Counted here, where the counting allocator lives.
#include "../shooter/BoosterRig.h"

namespace orbalune::test {
namespace {

TEST(BoardAllocation, BoosterPreviewsAllocateNothingWhileAiming) {
#if !ORB_COUNTING_NEW
    GTEST_SKIP() << "the sanitizers replace the allocator";
#else
    const std::vector<std::string> rows = {"01234501234", "12345012345", "23450123450",
                                           "34501234501", "45012345012", "501234"};
    // A normal level, and a boss level where the target outlines' test runs as well.
    for (const int width : {11, 21}) {
        testing::BoosterRig rig(width, rows, {{0, 5}, {1, 5}, {2, 5}, {3, 5}});
        for (int booster = -1; booster < 4; ++booster) {
            rig.shooter.specialBubbleNumber = booster;
            rig.Press(rig.PointerAt(80.0f));
            // Warm up: the first frames size what the engine sizes once.
            rig.runtime.StepFrames(3);
            int areas = 0;
            g_allocations = 0;
            g_counting = true;
            for (int f = 0; f < 40; ++f) {
                rig.shooter.SetPointer(rig.PointerAt(30.0f + 3.0f * static_cast<float>(f)), true);
                rig.runtime.Step();
                areas += rig.shooter.cellArray.empty() ? 0 : 1;
            }
            g_counting = false;
            EXPECT_EQ(g_allocations.load(), 0) << width << " booster " << booster;
            EXPECT_EQ(areas > 0, booster == 0 || booster == 2 || booster == 3) << booster;
        }
    }
#endif
}

}  // namespace
}  // namespace orbalune::test
