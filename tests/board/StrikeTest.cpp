/*
 * Tests the strikes that fly from a popped special bubble or a hit target to other bubbles: how
 * targets are chosen, what happens on the way and what a landing changes. Choosing marks a cell as
 * selected, a flight ties an effect to it through expandObject, and the landing changes the bubble
 * and releases both. Most cases write a field, let the camera settle so that the visible field is
 * known, fire, and then step until no flight is running.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/BoardSpecials.h"
#include "board/BombControl.h"
#include "board/EffectManager.h"
#include "board/StrikeFlights.h"

namespace orbalune::test {
namespace {

namespace S = BoardSpecials;

constexpr const char* kRed = "O-1-10x";
constexpr const char* kGreen = "O-1-12x";
constexpr const char* kPink = "O-1-15x";

class Strike : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // Flights left over on the board would otherwise count in Running() and land on the cells
        // of this test.
        H().cells.strikeFlights.StopAll();
    }

    // The turn's camera glide, which fixes the visible field.
    static void Settle() {
        BoardHarness& h = H();
        // The camera starts where a level starts it, above the field.
        h.camera.localPosition = {0.0f, 8.4f};
        // This call only starts the glide; the loop below steps it to its end. The cap of 600
        // steps keeps a glide that never ends from hanging the test.
        h.cells.CellBoxPositionSet(false);
        for (int i = 0; i < 600 && h.cells.CellBoxMoveRunning(); ++i) {
            h.Step();
        }
    }
    // Lets every flight arrive.
    static void Fly() {
        BoardHarness& h = H();
        // Stops as soon as the last flight has landed, or after 300 steps. It does not fail by
        // itself on the cap; the checks after it would show a flight that is still open.
        for (int i = 0; i < 300 && h.cells.strikeFlights.Running() > 0; ++i) {
            h.Step();
        }
    }
    // A bomb that has popped: empty, with its kind and colours kept.
    static CellControl& Popped(int cell) {
        // No pop is played here, so nothing goes off until the test calls the fire method, which
        // finds the bomb's numbers still in the cell.
        CellControl& c = H().Cell(cell);
        c.BubbleOn = false;
        c.CellSet();
        return c;
    }
    // Rows of `count` cells of one code from cell `first` on, row by row.
    static void Fill(int first, int count, const char* code) {
        for (int i = first; i < first + count; ++i) {
            H().cells.WriteCellCode(i, code);
        }
    }
    static std::vector<int> Numbers(std::span<CellControl* const> cells) {
        std::vector<int> n;
        for (const CellControl* c : cells) {
            n.push_back(c->cellNumber);
        }
        return n;
    }
};

// --- Selections --------------------------------------------------------------------------------

TEST_F(Strike, GlueBombTakesEveryPlainBubbleUpToSixDistinctOnesAndGluesThemOnArrival) {
    BoardHarness& h = H();
    // One count below the limit of six and one above it: 4 plain bubbles give 4 picks, 10 give 6.
    for (const int plain : {4, 10}) {
        SCOPED_TRACE(plain);
        h.Level(11, EMission::NORMAL);
        h.Write({Row(11, {{0, "O-1270x"}})});
        Fill(1, plain, kGreen);
        Settle();
        CellControl& bomb = Popped(0);
        const std::vector<int> picks = Numbers(bomb.SelectRandomNormalBubbles(6, -1));
        const std::set<int> distinct(picks.begin(), picks.end());
        EXPECT_EQ(picks.size(), static_cast<std::size_t>(std::min(plain, 6)));
        // The set drops repeats, so equal sizes mean that no cell was picked twice.
        EXPECT_EQ(distinct.size(), picks.size());
        for (const int n : picks) {
            EXPECT_TRUE(h.Cell(n).selected);
        }
        // The same bomb fired by the turn: its targets fly and turn to glue of their colour.
        h.Level(11, EMission::NORMAL);
        // The selection above left its picks marked as selected. The field is built anew so that
        // the bomb has all its candidates again.
        h.Write({Row(11, {{0, "O-1270x"}})});
        Fill(1, plain, kGreen);
        Settle();
        BombControl::GlueBombFire(Popped(0));
        int flying = 0;
        for (int i = 1; i <= plain; ++i) {
            flying += h.Cell(i).selected ? 1 : 0;
            // A target is marked at the moment of firing, but its overlay must not change until
            // the effect lands.
            EXPECT_EQ(h.Cell(i).specialBubbleNumber[1], S::kNone) << "changed before arrival";
        }
        EXPECT_EQ(flying, std::min(plain, 6));
        EXPECT_GT(h.cells.strikeFlights.Running(), 0u);
        Fly();
        int glued = 0;
        for (int i = 1; i <= plain; ++i) {
            const CellControl& c = h.Cell(i);
            glued += c.specialBubbleNumber[1] == S::kGlue ? 1 : 0;
            // The landing has to take back the mark and the effect; a cell that stayed selected
            // would be lost to later strikes.
            EXPECT_FALSE(c.selected);
            EXPECT_EQ(c.colorNumber[0], 2);
            EXPECT_EQ(c.expandObject, nullptr);
        }
        EXPECT_EQ(glued, std::min(plain, 6));
    }
}

TEST_F(Strike, TwoGlueBombsOfOneTurnPickDisjointTargets) {
    BoardHarness& h = H();
    h.Write({Row(11, {{0, "O-1270x"}, {10, "O-1271x"}})});
    Fill(11, 20, kRed);
    Settle();
    // Nothing lands between the selections. The marks set by the first one are what keeps its
    // cells out of the second.
    const std::vector<int> first = Numbers(Popped(0).SelectRandomNormalBubbles(6, -1));
    const std::vector<int> second = Numbers(Popped(10).SelectRandomNormalBubbles(6, -1));
    ASSERT_EQ(first.size(), 6u);
    ASSERT_EQ(second.size(), 6u);
    for (const int n : second) {
        EXPECT_EQ(std::count(first.begin(), first.end(), n), 0) << n;
    }
    // With 20 candidates and 12 taken, a third bomb gets the other 8 at most, never a taken one.
    const std::vector<int> third = Numbers(h.Cell(5).SelectRandomNormalBubbles(6, -1));
    for (const int n : third) {
        EXPECT_EQ(
            std::count(first.begin(), first.end(), n) + std::count(second.begin(), second.end(), n),
            0);
    }
}

TEST_F(Strike, OnlyPlainBubblesOfTheVisibleFieldAreEverTargets) {
    BoardHarness& h = H();
    // Overlays, a duet, blockers, a black hole, a cloud: none is a target; two plain ones are.
    h.Write({Row(11, {{0, "O-1000x"},
                      {1, "O-1021x"},
                      {2, "O02-134"},
                      {3, "O00-10x"},
                      {4, "O01-10x"},
                      {5, "O03-10x"},
                      {6, "O-1-11x"},
                      {7, "O-1141x"},
                      {8, "O-1251x"},
                      {9, "O-1-13x"},
                      {10, "O-1301x"}})});
    Settle();
    // Cell 50 is empty and serves just as the caller, since the search covers the visible field.
    // With two candidates for six picks all of them come back, and the ordered comparison expects
    // them in cell order.
    const std::vector<int> picks = Numbers(h.Cell(50).SelectRandomNormalBubbles(6, -1));
    EXPECT_EQ(picks, (std::vector<int>{6, 9}));
    // A boss field: the hit targets are never picked by the attack either.
    h.Level(21, EMission::BOSS);
    h.game.m_nLeftHitCount = 10;
    h.Write({Row(21, {{0, "O05-10x"}, {1, "O05-10x"}, {2, kPink}})});
    Settle();
    // Five are asked for and one is there: the two cells of base kind 05 are passed over, which
    // leaves the pink bubble at 2.
    EXPECT_EQ(Numbers(BombControl::PickAttackBubbles(h.cells, 5)), std::vector<int>{2});
}

TEST_F(Strike, ColourBombSkipsItsOwnColourAndPaintsItsColoursOnArrival) {
    BoardHarness& h = H();
    // Bomb of colours 2 and 5; the field holds six bubbles of colour 2 and four of colour 0.
    h.Write({Row(11, {{0, "O-12825"}})});
    Fill(1, 6, kGreen);
    Fill(7, 4, kRed);
    Settle();
    // The popped cell still holds overlay 28 with colours 2 and 5, and the fire call takes its
    // paint from there.
    CellControl& bomb = Popped(0);
    BombControl::ColorBombFire(bomb);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_FALSE(h.Cell(i).selected) << "a bubble of the bomb's colour is never a target";
    }
    for (int i = 7; i <= 10; ++i) {
        EXPECT_TRUE(h.Cell(i).selected);
    }
    Fly();
    for (int i = 7; i <= 10; ++i) {
        // A bomb with two colours makes a duet: red "O-1-10x" becomes base kind 02 with colours 2
        // and 5.
        EXPECT_EQ(h.cells.ReadCellCode(i), "O02-125") << i;
    }
    EXPECT_EQ(h.cells.ReadCellCode(1), kGreen);
    // A single-colour bomb recolours without making duets.
    h.Level(11, EMission::NORMAL);
    h.Write({Row(11, {{0, "O-1284x"}, {1, kRed}})});
    Settle();
    BombControl::ColorBombFire(Popped(0));
    Fly();
    // Without a second colour the base kind stays -1 and just the colour goes from 0 to 4.
    EXPECT_EQ(h.cells.ReadCellCode(1), "O-1-14x");
}

// --- UFO ---------------------------------------------------------------------------------------

TEST_F(Strike, UfoPlacesItsBubbleAtOnceAndDrawsItOnArrival) {
    BoardHarness& h = H();
    // A duet UFO next to one bubble: its bubble is a duet of two different colours.
    h.Write({Row(11, {{0, "O-12913"}, {1, kRed}})});
    Settle();
    BombControl::UfoFire(Popped(0));
    int placed = -1;
    // Three rows of 11 are searched. Cell 1 holds the bubble written above, so any other occupied
    // cell, the UFO's own included, must be the new one.
    for (int i = 0; i < 33; ++i) {
        if (i != 1 && h.Cell(i).BubbleOn) {
            placed = i;
        }
    }
    ASSERT_GE(placed, 0) << "the bubble is there before its picture arrives";
    CellControl& c = h.Cell(placed);
    EXPECT_TRUE(c.selected);
    EXPECT_EQ(c.specialBubbleNumber[0], S::kDuet);
    EXPECT_NE(c.colorNumber[0], c.colorNumber[1]);
    // For the board the cell already counts as a bubble, with flag, kind, colours and layer in
    // place; the empty picture below is the one thing the flight still brings.
    EXPECT_EQ(c.cellLayer, engine::LayerMask::NameToLayer("CellOn"));
    EXPECT_TRUE(c.cellSpriteRenderer_0->sprite->pictureKey.empty());
    ASSERT_NE(c.expandObject, nullptr);
    EXPECT_EQ(h.sounds.played.back(), "bs3");
    Fly();
    EXPECT_FALSE(c.selected);
    EXPECT_EQ(c.cellSpriteRenderer_0->sprite->pictureKey, h.resources.Ball(c.colorNumber[0]));
    EXPECT_EQ(c.cellSpriteRenderer_1->sprite->pictureKey, h.resources.DuetHalf(c.colorNumber[1]));
}

TEST_F(Strike, UfoWithNoEmptyCellNextToABubbleInViewDoesNothing) {
    BoardHarness& h = H();
    // The last twenty rows of the grid are full and the UFO popped above the view: no empty
    // cell in view at all.
    const int count = h.cells.CellCount();
    const int first = count - 20 * 11;
    Fill(first, 20 * 11, kRed);
    h.cells.WriteCellCode(first + 3, "O-1290x");
    Settle();
    // The case depends on this: the UFO's own emptied cell borders on bubbles and would be a fit
    // place if it were in view.
    ASSERT_GT(h.cells.topCellIndex, first + 3) << "the UFO's row is out of view";
    const auto occupied = [&] {
        int n = 0;
        for (int i = 0; i < count; ++i) {
            n += h.Cell(i).BubbleOn ? 1 : 0;
        }
        return n;
    };
    CellControl& ufo = Popped(first + 3);
    // Counted after the UFO's cell was emptied, so that an unchanged number means nothing was
    // placed.
    const int before = occupied();
    BombControl::UfoFire(ufo);
    EXPECT_EQ(h.cells.strikeFlights.Running(), 0u);
    EXPECT_EQ(occupied(), before);
    EXPECT_TRUE(std::find(h.sounds.played.begin(), h.sounds.played.end(), "bs3") ==
                h.sounds.played.end());
}

// --- Morph bomb ---------------------------------------------------------------------------------

TEST_F(Strike, MorphBombRecoloursOnlyItsPlainNeighboursEachToAnotherColour) {
    BoardHarness& h = H();
    // Around cell 12: 11, 13 and 23 plain, 1 a duet, 2 chained, 24 a blocker.
    h.Write({Row(11, {{1, "O02-101"}, {2, "O-1003x"}}), Row(11, {{0, kRed}, {2, kPink}}),
             Row(11, {{1, kGreen}, {2, "O00-10x"}})});
    h.cells.WriteCellCode(12, "O-1264x");
    CellControl& bomb = Popped(12);
    // The popped bomb keeps its kind and can be fired again and again. Colours are drawn at
    // random, so a single round could miss a bubble that keeps its colour.
    for (int round = 0; round < 20; ++round) {
        const int c11 = h.Cell(11).colorNumber[0];
        const int c13 = h.Cell(13).colorNumber[0];
        const int c23 = h.Cell(23).colorNumber[0];
        BombControl::MorphBombFire(bomb);
        // Checked with no step in between: this bomb recolours at once and sends no flight.
        EXPECT_NE(h.Cell(11).colorNumber[0], c11);
        EXPECT_NE(h.Cell(13).colorNumber[0], c13);
        EXPECT_NE(h.Cell(23).colorNumber[0], c23);
    }
    EXPECT_EQ(h.cells.ReadCellCode(1), "O02-101");
    EXPECT_EQ(h.cells.ReadCellCode(2), "O-1003x");
    EXPECT_EQ(h.cells.ReadCellCode(24), "O00-10x");
}

// --- Flights ------------------------------------------------------------------------------------

TEST_F(Strike, WithEveryFlyingEffectInUseAFurtherTargetChangesAtOnce) {
    BoardHarness& h = H();
    h.Write({Row(11, {{0, kRed}, {1, kRed}})});
    Settle();
    // Showing an effect marks it as in use, which leaves the pool with none to hand out for the
    // next strike.
    for (const auto& e : h.cells.BS3_expandEffectPool) {
        e->Show(&h.runtime.time());
    }
    h.Cell(0).GlueBomb_Pop({0.0f, -8.0f});
    EXPECT_EQ(h.Cell(0).specialBubbleNumber[1], S::kGlue);
    EXPECT_FALSE(h.Cell(0).selected);
    EXPECT_EQ(h.Cell(0).expandObject, nullptr);
    EXPECT_EQ(h.cells.strikeFlights.Running(), 0u);
    // A free effect again: the next strike flies, eased, and lands within reach of its cell.
    for (const auto& e : h.cells.BS3_expandEffectPool) {
        // Land also ends an effect that belongs to no flight, and so gives the whole pool back.
        StrikeFlights::Land(*e);
    }
    h.Cell(1).GlueBomb_Pop({0.0f, -8.0f});
    ASSERT_NE(h.Cell(1).expandObject, nullptr);
    // Held separately, because the cell drops its own pointer on landing and the effect is checked
    // after that.
    engine::Node* effect = h.Cell(1).expandObject;
    const float start = (h.Cell(1).Position() - effect->WorldPosition()).y;
    h.Step();
    const float next = (h.Cell(1).Position() - effect->WorldPosition()).y;
    // One step covers 5/60 of the distance that is left, so 12 units become 11. The steps shrink
    // on the way, which is why a landing needs a reach and not an exact hit.
    EXPECT_NEAR(next, start * (1.0f - 5.0f / 60.0f), 1e-3f) << "a fixed share of the way";
    EXPECT_EQ(h.Cell(1).specialBubbleNumber[1], S::kNone);
    Fly();
    EXPECT_EQ(h.Cell(1).specialBubbleNumber[1], S::kGlue);
    EXPECT_FALSE(effect->activeSelf());
}

TEST_F(Strike, AStrikeOnABubbleThatFellMeanwhileLeavesItsCellEmpty) {
    BoardHarness& h = H();
    h.Write({Row(11, {{0, kRed}, {1, kRed}, {2, kRed}})});
    Settle();
    h.Cell(0).ColorBomb_Pop(4, -1, {0.0f, -8.0f});
    h.Cell(1).GlueBomb_Pop({0.0f, -8.0f});
    h.Cell(2).Mystery_POP({0.0f, -8.0f});
    // The cells are emptied while all three kinds of strike are under way. The landings must look
    // at BubbleOn again, or they would paint a picture into an empty cell.
    for (const int i : {0, 1, 2}) {
        h.Cell(i).BubbleOn = false;
        h.Cell(i).CellSet();
    }
    Fly();
    for (const int i : {0, 1, 2}) {
        const CellControl& c = h.Cell(i);
        EXPECT_FALSE(c.BubbleOn);
        EXPECT_FALSE(c.selected);
        EXPECT_TRUE(c.cellSpriteRenderer_0->sprite->pictureKey.empty()) << i;
        EXPECT_TRUE(c.specialCellSpriteRenderer_1->sprite->pictureKey.empty()) << i;
    }
}

TEST_F(Strike, LevelResetStopsTheFlightsWithTheirCellsUnchanged) {
    BoardHarness& h = H();
    h.Write({Row(11, {{0, kRed}})});
    Settle();
    h.Cell(0).GlueBomb_Pop({0.0f, -8.0f});
    engine::Node* effect = h.Cell(0).expandObject;
    ASSERT_NE(effect, nullptr);
    h.cells.strikeFlights.StopAll();
    EXPECT_FALSE(effect->activeSelf());
    // Long enough for a flight to arrive if StopAll had left one running; the code is read after
    // that to show that no late landing changed it.
    h.Step(120);
    EXPECT_EQ(h.cells.ReadCellCode(0), kRed);
}

// --- The target's attack -------------------------------------------------------------------------

TEST_F(Strike, TheAttackTurnsItsPicksIntoMysteryBubblesOfTheLevelsSet) {
    BoardHarness& h = H();
    h.Level(21, EMission::BOSS);
    h.game.m_nLeftHitCount = 10;
    // The set the landing draws from: overlays 2 and 27, which is why the check below accepts glue
    // or a glue bomb and nothing else.
    h.game.levelSummaryUsedSpecial_1 = {2, 27};
    h.Write({Row(21, {{9, "O05-10x"}, {10, "O05-10x"}}),
             Row(21, {{2, kRed}, {3, kRed}, {4, kRed}, {5, kRed}, {6, kRed}})});
    Settle();
    const std::vector<int> picks = Numbers(BombControl::PickAttackBubbles(h.cells, 3));
    ASSERT_EQ(picks.size(), 3u);
    for (const int n : picks) {
        BombControl::StrikeMystery(h.Cell(n), {0.0f, 3.0f});
    }
    Fly();
    int struck = 0;
    // Rows are 21 cells wide here, so places 2 to 6 of the second row are cells 21 + 2 = 23 to 27.
    for (int i = 23; i <= 27; ++i) {
        const int overlay = h.Cell(i).specialBubbleNumber[1];
        if (std::count(picks.begin(), picks.end(), i) > 0) {
            ++struck;
            EXPECT_TRUE(overlay == S::kGlue || overlay == S::kGlueBomb) << overlay;
            // A mystery strike changes the overlay alone; the red bubble keeps its colour.
            EXPECT_EQ(h.Cell(i).colorNumber[0], 0);
        } else {
            EXPECT_EQ(overlay, S::kNone);
        }
    }
    EXPECT_EQ(struck, 3);
    // The set belongs to the game that the harness holds, so it is emptied again for the tests
    // that follow.
    h.game.levelSummaryUsedSpecial_1.clear();
}

}  // namespace
}  // namespace orbalune::test
