/*
 * Checks the level editor's brush palette: how picking a base special, two colours, an overlay and
 * an overlay group changes the brush, and how that brush shows in the preview and in painted
 * cells. The tests click toggles through the editor's own methods, then read its public fields.
 * The order of clicks matters, because one choice can lock a colour, hide the overlay box or drop
 * an overlay chosen earlier. Where a case has to start from the default brush, the loop builds a
 * new editor, and all editors of a test share the fixture's runtime.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/EditorManager.h"
#include "editor/EditorStatic.h"
#include "engine/Runtime.h"
#include "level/CSVReader.h"

namespace orbalune {
namespace {

// Layer-0 toggle k carries special k - 1.
constexpr int kDuetToggle = 3;
constexpr int kBaseSpecial3Toggle = 4;

// An editor on its own runtime; the palette needs no level files. The reader's editor switch
// and the shared test-play values are put back afterwards.
class EditorPalette : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before Make(), so nothing an editor writes to these statics can end up in the
        // saved copies.
        savedEditor_ = CSVReader::isLevelEditor;
        savedStreaming_ = CSVReader::streamingAssetsFolder;
        savedLevel_ = EditorStatic::testLevel;
        editor_ = Make();
    }
    void TearDown() override {
        // The editor goes first, while its runtime still exists and before the statics are put
        // back, so its destruction cannot overwrite the restored values.
        editor_.reset();
        CSVReader::isLevelEditor = savedEditor_;
        CSVReader::streamingAssetsFolder = savedStreaming_;
        EditorStatic::testLevel = savedLevel_;
        // The grid size returns to fixed values, not saved ones, so a test that needs another size
        // has to set it itself.
        EditorStatic::gridX = 11;
        EditorStatic::gridY = 90;
    }
    // Several editors can be alive at once: the fixture's own and one per loop pass. They share
    // runtime_, so seeding its random source after this call also steers the editor just made.
    std::unique_ptr<EditorManager> Make() {
        const auto root = std::filesystem::temp_directory_path() / "orbalune_palette_unused";
        return std::make_unique<EditorManager>(runtime_, root, root / "Resources");
    }
    EditorManager& Editor() { return *editor_; }

    // Declared before editor_ and so destroyed after it, because the editor is built on this
    // runtime.
    engine::Runtime runtime_;
    std::unique_ptr<EditorManager> editor_;

private:
    bool savedEditor_ = false;
    std::filesystem::path savedStreaming_;
    int savedLevel_ = 1;
};

// The second colour is (first + 1) % 6, so 2 gives 3 and 5 gives 0. Each colour row then locks
// just the colour held by the other row, which keeps the two halves of a duet different.
TEST_F(EditorPalette, DuetTakesTheNextColourAndLocksTheTwins) {
    struct Case {
        int first;
        int second;
    };
    // red gives yellow; pink wraps round to red
    for (const Case c : {Case{0, 1}, Case{5, 0}, Case{2, 3}}) {
        auto editor = Make();
        // The first colour has to be set before the duet toggle, because the toggle derives the
        // second colour from it.
        editor->SetColorToggle0(c.first);
        editor->SetSpecial0Toggle(kDuetToggle);
        SCOPED_TRACE(c.first);
        EXPECT_EQ(editor->specialNumber_0, 2);
        EXPECT_EQ(editor->colorNumber_1, c.second);
        EXPECT_EQ(editor->colorToggle1, c.second);
        EXPECT_TRUE(editor->secondColorBoxShown);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(editor->colorSelectable0[i], i != c.second) << i;
            EXPECT_EQ(editor->colorSelectable1[i], i != c.first) << i;
        }
        EXPECT_EQ(editor->preview.bubble, editor->resources.Bubble(c.first));
        EXPECT_EQ(editor->preview.duet, editor->resources.Duet(c.second));
        // the locked first colour cannot be clicked
        editor->SetColorToggle0(c.second);
        EXPECT_EQ(editor->colorNumber_0, c.first);
    }
}

// Reaches the one state where the next-colour rule is not used: the second toggle still remembers
// 4 from an earlier duet while the first colour has become 4. Keeping both would give equal
// halves, so the editor draws a random colour other than 4. Twenty seeds make a wrong draw likely
// to show.
TEST_F(EditorPalette, DuetDrawsAnotherColourWhenBothWouldMatch) {
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        auto editor = Make();
        // Seeded after Make(), so any draws made while building the editor do not shift the one
        // under test.
        runtime_.random().Seed(seed);
        editor->SetColorToggle0(3);
        editor->SetSpecial0Toggle(kDuetToggle);
        ASSERT_EQ(editor->colorNumber_1, 4);
        // back to a plain bubble: every first colour opens, the second toggle stays on 4
        editor->SetSpecial0Toggle(0);
        // The brush number is cleared to -1 while colorToggle1 keeps its position; that kept
        // position causes the clash below.
        EXPECT_EQ(editor->colorNumber_1, -1);
        EXPECT_FALSE(editor->secondColorBoxShown);
        // Colour 4 was locked in the first row during the duet, so this click works only because
        // the plain bubble opened the row again.
        editor->SetColorToggle0(4);
        ASSERT_EQ(editor->colorNumber_0, 4);
        editor->SetSpecial0Toggle(kDuetToggle);
        const int second = editor->colorNumber_1;
        SCOPED_TRACE(seed);
        EXPECT_NE(second, 4);
        EXPECT_GE(second, 0);
        EXPECT_LT(second, 6);
        EXPECT_EQ(editor->colorToggle1, second);
        // the locks follow the drawn colour
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(editor->colorSelectable0[i], i != second) << i;
            EXPECT_EQ(editor->colorSelectable1[i], i != 4) << i;
        }
    }
}

TEST_F(EditorPalette, OnlyPlainBlockersAndDuetsTakeAnOverlay) {
    struct Case {
        int toggle;
        bool overlay;
    };
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, true}, Case{3, true}, Case{4, false},
                         Case{5, false}, Case{6, false}}) {
        auto editor = Make();
        // The overlay is chosen before the base special, so the test sees whether the change of
        // base keeps it (number 0) or resets toggle and number to 0 and -1.
        editor->SetSpecial1Toggle(1);  // chain
        editor->SetSpecial0Toggle(c.toggle);
        SCOPED_TRACE(c.toggle);
        EXPECT_EQ(editor->special1BoxShown, c.overlay);
        EXPECT_EQ(editor->specialNumber_1, c.overlay ? 0 : -1);
        EXPECT_EQ(editor->special1Toggle, c.overlay ? 1 : 0);
    }
}

TEST_F(EditorPalette, BaseSpecialThreePaintsWithoutOverlay) {
    EditorManager& editor = Editor();
    editor.cellMaker.CreateGridNow(11, 4);
    editor.SetSpecial1Toggle(2);  // double chain
    editor.SetSpecial0Toggle(kBaseSpecial3Toggle);
    EXPECT_FALSE(editor.special1BoxShown);
    EXPECT_EQ(editor.preview.special0, editor.resources.Special0(3));
    EXPECT_TRUE(editor.preview.bubble.empty());
    EXPECT_TRUE(editor.preview.special1.empty());
    // the hidden box takes no clicks
    editor.SetSpecial1Toggle(2);
    EXPECT_EQ(editor.specialNumber_1, -1);

    // DrawCell paints the cells listed here, so only cell 5 changes.
    editor.targetCellControlPool = {5};
    editor.DrawCell();
    // The code reads as O for a bubble, 03 for the base special, -1 for no overlay, 0 for the
    // first colour and x for no second colour. The dropped double chain must leave no trace in it.
    EXPECT_EQ(editor.cellControlPool[5].FileCode(), "O03-10x");
    EXPECT_TRUE(editor.cellControlPool[5].look.special1.empty());
    EXPECT_EQ(editor.cellData[5], "O03-10x");
}

// The counter starts at 1 and is clamped after each step: 3 then -100 goes 1, 4, 1. The message
// appears only when a step was cut short, so landing exactly on 9 stays silent.
TEST_F(EditorPalette, CounterStaysWithinOneToNine) {
    struct Case {
        const char* name;
        std::vector<int> steps;
        int count;
        std::optional<EditorMsg> message;
    };
    // The INT_MAX row would overflow an int if the step were simply added to the starting 1, so
    // the sum has to be limited without computing it in int.
    const std::vector<Case> cases = {
        {"down at one", {-1}, 1, EditorMsg::CounterMin},
        {"up to nine", {8}, 9, std::nullopt},
        {"past nine", {8, 1}, 9, EditorMsg::CounterMax},
        {"far below", {3, -100}, 1, EditorMsg::CounterMin},
        {"largest step", {INT_MAX}, 9, EditorMsg::CounterMax},
        {"smallest step", {INT_MIN}, 1, EditorMsg::CounterMin},
        {"inside", {2, 3, -1}, 5, std::nullopt},
    };
    for (const Case& c : cases) {
        auto editor = Make();
        editor->SetSpecial1Toggle(EditorManager::kCounterToggle);
        for (const int step : c.steps) {
            editor->CountBubbleCountControl(step);
        }
        SCOPED_TRACE(c.name);
        EXPECT_EQ(editor->countBubbleCount, c.count);
        // Counts 1 to 9 take overlay numbers 5 to 13, which is why one toggle covers nine numbers
        // and the next toggle starts at 14.
        EXPECT_EQ(editor->specialNumber_1, c.count + 4);
        EXPECT_EQ(editor->previewCount, std::to_string(c.count));
        if (c.message) {
            EXPECT_EQ(editor->printLog.text, editor->text.Get(*c.message));
            EXPECT_EQ(editor->printLog.color, PrintLog::kRed);
        } else {
            EXPECT_TRUE(editor->printLog.text.empty()) << editor->printLog.text;
        }
    }
}

TEST_F(EditorPalette, CopyCellSetsThePaletteFromTheCell) {
    struct Case {
        const char* code;
        int startGroup;
        int special0Toggle;
        int special1Toggle;
        int group;  // the shown group afterwards
        int color0;
        int color1;  // of the brush
        int special1;
        int count;
    };
    // Overlay numbers map back to toggles in three ways: 0 to 4 give number + 1, so 2 gives 3; 5
    // to 13 all give toggle 6, with count number - 4, so 7 gives 3; from 14 on it is number - 7,
    // so 18 gives 11.
    const std::vector<Case> cases = {
        {"O-1183x", 0, 0, 11, 1, 3, -1, 18, 1},  // web on glue: group 1, toggle 11
        {"O-1273x", 1, 0, 20, 0, 3, -1, 27, 1},  // glue bomb: group 0
        {"O-1072x", 0, 0, 6, 0, 2, -1, 7, 3},    // counter showing 3
        {"O-1022x", 0, 0, 3, 0, 2, -1, 2, 1},    // glue
        {"O02-114", 0, 3, 0, 0, 1, 4, -1, 1},    // duet, yellow and blue
        {"O04-13x", 0, 5, 0, 0, 3, -1, -1, 1},   // cloud: no overlay
        {"X-1-10x", 1, 0, 0, 1, 0, -1, -1, 1},   // empty cell: plain red, no overlay
    };
    for (const Case& c : cases) {
        auto editor = Make();
        editor->cellMaker.CreateGridNow(11, 4);
        editor->SetCell(7, c.code);
        // Starting in the other group for the web and glue bomb rows proves that CopyCell switches
        // the tab itself. Overlays found in both groups leave the tab alone.
        editor->SpecialBubblesOn(c.startGroup);
        editor->CopyCell(7);
        SCOPED_TRACE(c.code);
        EXPECT_EQ(editor->special0Toggle, c.special0Toggle);
        EXPECT_EQ(editor->special1Toggle, c.special1Toggle);
        EXPECT_EQ(editor->currentSpecialBubbles, c.group);
        EXPECT_TRUE(editor->groupTab[static_cast<std::size_t>(c.group)]);
        EXPECT_EQ(editor->colorNumber_0, c.color0);
        EXPECT_EQ(editor->colorNumber_1, c.color1);
        EXPECT_EQ(editor->specialNumber_1, c.special1);
        EXPECT_EQ(editor->countBubbleCount, c.count);
        // painting with the copied brush gives the bubble back
        if (editor->cellControlPool[7].BubbleOn) {
            editor->targetCellControlPool = {8};
            editor->DrawCell();
            EXPECT_EQ(editor->cellData[8], editor->cellData[7]);
        }
    }
}

TEST_F(EditorPalette, CopyCellWithoutACellChangesNothing) {
    EditorManager& editor = Editor();
    editor.cellMaker.CreateGridNow(11, 4);
    editor.SetColorToggle0(4);
    // The grid has 11 * 4 = 44 cells, numbered 0 to 43, so 44 is the first number past the end.
    for (const int cell : {-1, 44, 100000}) {
        editor.CopyCell(cell);
        EXPECT_EQ(editor.colorNumber_0, 4) << cell;
        EXPECT_EQ(editor.special0Toggle, 0) << cell;
    }
}

TEST_F(EditorPalette, OverlayTogglesCarryTheirNumbersAndGroups) {
    struct Case {
        int toggle;
        int number;
        bool inGroup0;
        bool inGroup1;
    };
    // The rows sit on the range edges. Toggles 0 to 6 show in both groups, 7 to 15 only in group 1
    // and 16 to 22 only in group 0; -1 and 23 lie outside and give -1.
    for (const Case c :
         {Case{0, -1, true, true}, Case{1, 0, true, true}, Case{5, 4, true, true},
          Case{6, 5, true, true}, Case{7, 14, false, true}, Case{15, 22, false, true},
          Case{16, 23, true, false}, Case{22, 29, true, false}, Case{23, -1, false, false},
          Case{-1, -1, false, false}}) {
        SCOPED_TRACE(c.toggle);
        EXPECT_EQ(EditorManager::Special1Number(c.toggle), c.number);
        Editor().SpecialBubblesOn(0);
        EXPECT_EQ(Editor().Special1Visible(c.toggle), c.inGroup0);
        Editor().SpecialBubblesOn(1);
        EXPECT_EQ(Editor().Special1Visible(c.toggle), c.inGroup1);
    }
}

TEST_F(EditorPalette, SwitchingGroupsDropsAnOverlayOfTheOtherGroup) {
    EditorManager& editor = Editor();
    // a toggle of the group not shown takes no click
    editor.SetSpecial1Toggle(11);
    EXPECT_EQ(editor.specialNumber_1, -1);

    // A tab click takes two calls: the index names the group, then the toggle call switches it on.
    editor.SetSpecialBubblesIndex(1);
    editor.ToggleSpecialBubbles(true);
    editor.SetSpecial1Toggle(11);
    ASSERT_EQ(editor.specialNumber_1, 18);
    editor.SetSpecialBubblesIndex(0);
    editor.ToggleSpecialBubbles(true);
    EXPECT_EQ(editor.special1Toggle, 0);
    EXPECT_EQ(editor.specialNumber_1, -1);
    EXPECT_TRUE(editor.preview.special1.empty());

    // The lightning bubble is the first of group 1: hidden with group 0, so dropped too.
    editor.SetSpecialBubblesIndex(1);
    editor.ToggleSpecialBubbles(true);
    editor.SetSpecial1Toggle(7);
    ASSERT_EQ(editor.specialNumber_1, 14);
    editor.SetSpecialBubblesIndex(0);
    editor.ToggleSpecialBubbles(true);
    EXPECT_EQ(editor.specialNumber_1, -1);
}

TEST_F(EditorPalette, CountsByKindAndColour) {
    EditorManager& editor = Editor();
    editor.cellMaker.CreateGridNow(11, 4);
    for (const int cell : {0, 1, 2}) {
        editor.SetCell(cell, "O-1-10x");  // plain red
    }
    editor.SetCell(3, "O02-104");   // duet, red and blue
    editor.SetCell(4, "O00-13x");   // blocker: no colour of its own
    editor.SetCell(20, "X-1-12x");  // empty, whatever it stores
    editor.DisplaySet();
    // In order: 5 bubbles, 3 plain, 2 special, then one count per colour. Red is 4 from three
    // plain bubbles and half the duet, and blue is 1 from its other half. The blocker's stored 3
    // and the empty cell add nothing.
    const std::array<int, 9> expected = {5, 3, 2, 4, 0, 0, 0, 1, 0};
    EXPECT_EQ(editor.displayCount, expected);
}

TEST_F(EditorPalette, PreviewShowsTheBrushLayers) {
    struct Case {
        const char* name;
        int group;
        int special0Toggle;
        int special1Toggle;
        int count;  // counter steps up from 1
        bool bubble;
        std::string_view special1;
        std::string count_text;
        bool transparent;
    };
    EditorManager& e = Editor();
    const std::vector<Case> cases = {
        {"plain", 0, 0, 0, 0, true, "", "", false},
        {"counter 3", 0, 0, 6, 2, true, e.resources.Special1(7), "3", false},
        {"curtain", 0, 0, 16, 0, true, e.resources.Special1(23), "", true},
        {"mask", 0, 0, 17, 0, true, e.resources.Special1(24), "", true},
        {"morph", 0, 0, 18, 0, true, e.resources.Special1(25), "", false},
        {"lightning", 1, 0, 7, 0, true, e.resources.Special1(14), "", false},
        {"black hole", 0, 4, 0, 0, false, "", "", false},
    };
    for (const Case& c : cases) {
        auto editor = Make();
        // The group comes before the overlay toggle, since a toggle of a hidden group takes no
        // click; lightning needs group 1.
        editor->SpecialBubblesOn(c.group);
        editor->SetSpecial0Toggle(c.special0Toggle);
        editor->SetSpecial1Toggle(c.special1Toggle);
        // A step of 0 runs for the rows without a counter too, and must leave their overlay and
        // empty count text as they are.
        editor->CountBubbleCountControl(c.count);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(!editor->preview.bubble.empty(), c.bubble);
        EXPECT_EQ(editor->preview.special1, c.special1);
        EXPECT_EQ(editor->previewCount, c.count_text);
        EXPECT_EQ(editor->preview.special1Transparent, c.transparent);
    }
}

TEST_F(EditorPalette, TooltipShowsAndHides) {
    EditorManager& editor = Editor();
    editor.OnPointerEnter("Bucket");
    EXPECT_EQ(editor.tooltip, "Bucket");
    editor.OnPointerExit();
    EXPECT_TRUE(editor.tooltip.empty());
    // Hiding also parks the tooltip at a fixed position, besides emptying its text.
    EXPECT_EQ(editor.tooltipPosition.x, -200.0f);
    EXPECT_EQ(editor.tooltipPosition.y, 2000.0f);
}

}  // namespace
}  // namespace orbalune
