/*
 * Builds nodes through the UiKit helpers under a bare root and reads their fields back, with no
 * scene or frame loop running. Each test sets a helper's default result beside the variant chosen
 * by its last argument, so a changed default shows up as well as a broken variant.
 */
#include "ui/UiKit.h"

#include <gtest/gtest.h>

#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"

namespace orbalune {
namespace {

TEST(UiKitTest, BoxPivotsAtTheCentreUnlessAskedToHugItsAnchor) {
    engine::Node root;
    // The anchor must lie off centre: at {0.5, 0.5} both pivots would be equal and the test could
    // not tell the modes apart.
    const engine::Node& centred = UiKit::Box(root, "A", {0.0f, 1.0f}, {}, {10.0f, 10.0f});
    const engine::Node& hugging =
        UiKit::Box(root, "B", {0.0f, 1.0f}, {}, {10.0f, 10.0f}, UiKit::Pivot::AtAnchor);
    EXPECT_EQ(centred.rect->pivot, (engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(hugging.rect->pivot, (engine::Vec2{0.0f, 1.0f}));
}

TEST(UiKitTest, MenuTextKeepsItsOwnOutlineAndAnchorWithACentredPivot) {
    engine::Node root;
    const engine::Node& play = UiKit::Label(root, "Play", "Go", {}, {100.0f, 50.0f}, 40.0f);
    EXPECT_FLOAT_EQ(play.text->outlineWidth, 0.12f);
    EXPECT_EQ(play.text->outlineColor, UiKit::kOutlineDark);

    const engine::Node& menu =
        UiKit::Label(root, "Menu", "Go", {}, {100.0f, 50.0f}, 40.0f,
                     UiKit::MenuText(UiKit::kMenuTextGold, "body", {0.5f, 0.0f}));
    EXPECT_FLOAT_EQ(menu.text->outlineWidth, 0.08f);
    EXPECT_EQ(menu.text->outlineColor, UiKit::kMenuOutlineDark);
    EXPECT_EQ(menu.text->color, UiKit::kMenuTextGold);
    EXPECT_EQ(menu.text->fontRole, "body");
    EXPECT_EQ(menu.rect->anchorMin, (engine::Vec2{0.5f, 0.0f}));
    // Only y tells here: a pivot that followed the anchor would be {0.5, 0}.
    EXPECT_EQ(menu.rect->pivot, (engine::Vec2{0.5f, 0.5f}));
}

TEST(UiKitTest, MenuButtonKeepsItsDrawnSizeAndItsPictureTakesThePointer) {
    engine::Node root;
    engine::Button& play = UiKit::MakeButton(root, "Play", "button_gold", {}, {40.0f, 40.0f}, {});
    // The 40 x 40 asked for gives way to kMinButtonSide on both axes.
    EXPECT_EQ(play.node().rect->sizeDelta,
              (engine::Vec2{UiKit::kMinButtonSide, UiKit::kMinButtonSide}));
    EXPECT_FALSE(play.node().GetComponent<engine::Image>()->raycastTarget);

    engine::Button& menu =
        UiKit::MakeButton(root, "Menu", "button_gold", {}, {40.0f, 40.0f}, {}, UiKit::kMenuButton);
    // The same request as above, so only kMenuButton can account for the size staying 40 x 40.
    EXPECT_EQ(menu.node().rect->sizeDelta, (engine::Vec2{40.0f, 40.0f}));
    EXPECT_TRUE(menu.node().GetComponent<engine::Image>()->raycastTarget);
}

}  // namespace
}  // namespace orbalune
