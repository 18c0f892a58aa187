/*
 * Moves the focus of a FocusNavigator over a fixed grid of buttons and checks which one ends up
 * focused, pressed or ringed. SetScope names the root whose buttons take part and has to come
 * first; Move then steps in a direction, Next steps in tree order and Press fires the focused
 * button's onClick, which records the button's name. The navigator hangs its ring into the tree as
 * a child of the focused button, so the tests also disable and destroy buttons while it is in use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Button.h"
#include "engine/scene/FocusNavigator.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"

namespace orbalune::engine {
namespace {

// Six buttons in two rows of three, 200 apart, with a hidden and a disabled one beside them.
class FocusGrid : public ::testing::Test {
protected:
    // The names are B, row, column, and grid holds the buttons row by row: B12 is grid[5], at
    // (200, -100). Row 0 is the upper one, since y grows upwards.
    FocusGrid() {
        root.rect.emplace();
        root.rect->sizeDelta = {1000.0f, 1000.0f};
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 3; ++col) {
                const std::string name = "B" + std::to_string(row) + std::to_string(col);
                Button& b = Add(name, {-200.0f + 200.0f * static_cast<float>(col),
                                       100.0f - 200.0f * static_cast<float>(row)});
                // The name is captured by value, because the loop's string is gone by the time the
                // button is pressed.
                b.onClick.AddListener([this, name] { pressed.push_back(name); });
                grid.push_back(&b);
            }
        }
        // These two lie beyond the grid's edge, above B01 and to the right of B02, where a move
        // would land if they counted.
        Add("Hidden", {0.0f, 300.0f}).node().SetActive(false);
        Add("Disabled", {400.0f, 100.0f}).interactable = false;
    }

    Button& Add(const std::string& name, Vec2 at) {
        Node& n = root.AddChild(name);
        n.rect.emplace();
        n.rect->anchoredPosition = at;
        n.rect->sizeDelta = {120.0f, 80.0f};
        return n.AddComponent<Button>();
    }
    [[nodiscard]] std::string Focused() const {
        return nav.focused() != nullptr ? nav.focused()->node().name : "";
    }

    // Declared before nav and so destroyed after it: the tree outlives the navigator that points
    // into it.
    Node root{"Window"};
    std::vector<Button*> grid;
    std::vector<std::string> pressed;
    FocusNavigator nav;
};

TEST_F(FocusGrid, ArrowsGoToTheNearestButtonThatWayAndStopAtTheEdge) {
    struct Case {
        const char* from;
        Vec2 way;
        const char* to;
    };
    // From B02 only the disabled button lies further right, so the focus stays. From B10 the
    // diagonal move picks B01, exactly 200 right and 200 up, over B00 and B11, which are each 45
    // degrees off.
    for (const Case& c :
         {Case{"B01", {1, 0}, "B02"}, Case{"B01", {-1, 0}, "B00"}, Case{"B01", {0, -1}, "B11"},
          Case{"B11", {0, 1}, "B01"}, Case{"B02", {1, 0}, "B02"}, Case{"B00", {0, 1}, "B00"},
          Case{"B10", {1, 1}, "B01"}}) {
        nav.SetScope(&root, root.FindChild(c.from)->GetComponent<Button>());
        nav.Move(c.way);
        EXPECT_EQ(Focused(), c.to) << c.from << " (" << c.way.x << ", " << c.way.y << ")";
        // Leaves the scope, so the next case enters it afresh with its own start button.
        nav.SetScope(nullptr);
    }
}

TEST_F(FocusGrid, TabWalksInTreeOrderSkippingWhatCannotBePressedAndEnterPresses) {
    nav.SetScope(&root);
    EXPECT_EQ(Focused(), "B00") << "a new scope starts on its first button";
    std::vector<std::string> walk;
    for (int i = 0; i < 7; ++i) {
        nav.Next(1);
        walk.push_back(Focused());
    }
    // Five steps lead from B00 to B12, the sixth wraps to B00 and the seventh reaches B01. The two
    // steps back then pass B00 and wrap to B12.
    EXPECT_EQ(walk, (std::vector<std::string>{"B01", "B02", "B10", "B11", "B12", "B00", "B01"}));
    nav.Next(-1);
    nav.Next(-1);
    EXPECT_EQ(Focused(), "B12") << "backwards wraps too";
    EXPECT_TRUE(nav.Press());
    EXPECT_EQ(pressed, std::vector<std::string>{"B12"});

    // The focused button turned off: the first one left takes the focus.
    grid[5]->interactable = false;
    // Setting the same scope again makes the navigator check its focus, which is still on the B12
    // just disabled.
    nav.SetScope(&root);
    EXPECT_EQ(Focused(), "B00");
}

TEST_F(FocusGrid, TheRingHugsTheFocusedButtonAndGoesWhenHidden) {
    nav.SetScope(&root);
    EXPECT_EQ(nav.ring(), nullptr) << "no ring until the keys are in use";
    nav.ShowRing(true);
    Node* ring = nav.ring();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->parent(), &grid[0]->node());
    EXPECT_EQ(ring->childCount(), 4U);
    const Rect around = ring->LocalRect();
    // Gap and width count twice, as the ring sticks out on both sides of the 120 x 80 button.
    const float out = 2.0f * (FocusNavigator::kRingGap + FocusNavigator::kRingWidth);
    EXPECT_FLOAT_EQ(around.width, 120.0f + out);
    EXPECT_FLOAT_EQ(around.height, 80.0f + out);
    for (std::size_t i = 0; i < ring->childCount(); ++i) {
        // The ring lies around a button, so its images must not catch the pointer themselves.
        EXPECT_FALSE(ring->child(i)->GetComponent<Image>()->raycastTarget);
    }
    nav.Move({1, 0});
    ASSERT_NE(nav.ring(), nullptr);
    EXPECT_EQ(nav.ring()->parent(), &grid[1]->node());
    // The ring moves along with the focus; no second one may stay behind on B00.
    EXPECT_EQ(grid[0]->node().FindChild(FocusNavigator::kRingName), nullptr);
    nav.ShowRing(false);
    EXPECT_EQ(nav.ring(), nullptr);
    EXPECT_EQ(grid[1]->node().FindChild(FocusNavigator::kRingName), nullptr);

    // The focused button destroyed with its ring: nothing dangles.
    nav.ShowRing(true);
    // The ring is a child of this button and goes with it, so the navigator loses both at once.
    // From here on grid[1] points to nothing and must not be used.
    root.DestroyChild(grid[1]->node());
    nav.SetScope(&root);
    EXPECT_EQ(Focused(), "B00");
    ASSERT_NE(nav.ring(), nullptr);
    EXPECT_EQ(nav.ring()->parent(), &root.FindChild("B00")->GetComponent<Button>()->node());
}

}  // namespace
}  // namespace orbalune::engine
