/*
 * Builds small node trees in a SceneManager's persistent scene, collects them into a DrawList for
 * a given screen size and compares the names of the collected nodes with the expected drawing
 * order. World sprites and particles come first, by sortingOrder and then by place in the tree;
 * the nodes of canvases follow, with the canvases ranked by their own sortingOrder. The world part
 * needs a camera in the scene, so the tests that expect sprites add one before Collect. The
 * camera's mapping between units and pixels has its own test, as the culling numbers rest on it.
 */
#include "engine/scene/DrawList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Camera.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

namespace orbalune::engine {
namespace {

// Joins the names in list order, so one string comparison catches a wrong order, a missing item
// and an extra one alike.
std::string Names(const std::vector<DrawItem>& items) {
    std::string s;
    for (const DrawItem& d : items) {
        if (!s.empty()) {
            s += ' ';
        }
        s += d.node->name;
    }
    return s;
}

TEST(Camera, MapsWorldToScreenAndBack) {
    Node root("root");
    Node& eye = root.AddChild("Main Camera");
    eye.localPosition = {0.0f, 5.0f};
    auto& cam = eye.AddComponent<Camera>();
    cam.orthographicSize = 10.0f;
    const Vec2 screen{1080.0f, 1920.0f};
    // Half the height is 10 units and the screen's aspect is 1080 / 1920 = 0.5625, which gives
    // 5.625.
    EXPECT_NEAR(cam.HalfWidth(screen), 5.625f, 1e-5f);
    // The eye is at y 5 and sees 10 units up, so y 15 is the top edge. Screen y grows upwards: the
    // top is 1920, not 0.
    const Vec2 top = cam.WorldToScreen({0.0f, 15.0f}, screen);
    EXPECT_NEAR(top.x, 540.0f, 1e-3f);
    EXPECT_NEAR(top.y, 1920.0f, 1e-3f);
    // The lower right corner of the screen: 5.625 to the right of the eye and 10 below it, 5 - 10
    // = -5.
    const Vec2 back = cam.ScreenToWorld({1080.0f, 0.0f}, screen);
    EXPECT_NEAR(back.x, 5.625f, 1e-4f);
    EXPECT_NEAR(back.y, -5.0f, 1e-4f);
}

TEST(DrawList, WorldBySortingOrderThenCanvasesInTreeOrder) {
    SceneManager scenes;
    Scene& s = scenes.persistentScene();
    s.AddRoot("cam").AddComponent<Camera>();
    Node& board = s.AddRoot("board");
    Node& front = board.AddChild("front");
    // Order 5 moves front behind back and burst in the list, although it is the first child.
    front.sprite.emplace().sortingOrder = 5;
    board.AddChild("back").sprite.emplace();
    Node& hidden = board.AddChild("hidden");
    hidden.sprite.emplace();
    hidden.SetActive(false);
    board.AddChild("off").sprite.emplace().enabled = false;
    Node& burst = board.AddChild("burst");
    burst.particles.emplace();  // not playing: not drawn
    burst.particles->Play();

    Node& overlay = s.AddRoot("overlay");
    // Added before the hud but ranked above its default order, so its image has to come last.
    overlay.AddComponent<Canvas>().sortingOrder = 1;
    overlay.AddChild("top").AddComponent<Image>();
    Node& hud = s.AddRoot("hud");
    hud.AddComponent<Canvas>();
    Node& window = hud.AddChild("window");
    window.rect.emplace();
    window.AddComponent<Image>();
    window.AddComponent<CanvasGroup>().alpha = 0.5f;
    Node& label = window.AddChild("label");
    label.text.emplace();

    DrawList list;
    list.Collect(scenes, {1080.0f, 1920.0f});
    const std::vector<DrawItem>& items = list.items();
    EXPECT_EQ(Names(items), "back burst front window label top");
    EXPECT_EQ(items[4].kind, DrawItem::Kind::Text);
    // The label has no group of its own; the 0.5 comes down from the CanvasGroup on its parent
    // window.
    EXPECT_FLOAT_EQ(items[4].alpha, 0.5f);
    EXPECT_TRUE(items[4].ui);
    EXPECT_FALSE(items[0].ui);
    // UI nodes come with their rect and land in pixels.
    EXPECT_FLOAT_EQ(items[3].rect.width, 100.0f);
    // The window keeps the default anchors, which put it in the middle of the canvas: 1080 / 2 =
    // 540.
    EXPECT_NEAR(items[3].transform.Translation().x, 540.0f, 1e-3f);
}

TEST(DrawList, FarApartOrdersKeepTreeOrderWithinEach) {
    SceneManager scenes;
    Scene& s = scenes.persistentScene();
    s.AddRoot("cam").AddComponent<Camera>();
    // Sorted by value this is -5 (b, e), 0 (d), 100000 (a, c). The equal orders are apart in the
    // input, so a sort that isn't stable could swap them.
    const int orders[] = {100000, -5, 100000, 0, -5};
    const char* names[] = {"a", "b", "c", "d", "e"};
    for (int i = 0; i < 5; ++i) {
        s.AddRoot(names[i]).sprite.emplace().sortingOrder = orders[i];
    }
    DrawList list;
    list.Collect(scenes, {100.0f, 100.0f});
    EXPECT_EQ(Names(list.items()), "b e d a c");
    // Collect has to replace what the list holds; appending would give ten names.
    list.Collect(scenes, {100.0f, 100.0f});  // again: same result
    EXPECT_EQ(Names(list.items()), "b e d a c");
}

TEST(DrawList, SubtreesWhoseCullCircleIsOffScreenAreSkipped) {
    // A camera of half-height 5 on a 100 x 100 screen: 10 pixels a unit, the origin centred.
    struct Case {
        const char* name;
        Vec2 at;
        float radius;
        float scale;
        bool listed;
    };
    // The screen shows -5 to 5 on both axes. At x -6.5 a radius of 1 reaches only -5.5, still
    // outside, while from -5.5 it reaches -4.5. At y 7 the circle ends at 6, but scaled by 3 it
    // comes down to 4 and is in view.
    const Case cases[] = {
        {"inside", {0.0f, 0.0f}, 1.0f, 1.0f, true},
        {"far_unknown", {40.0f, 0.0f}, 0.0f, 1.0f, true},  // no radius: walked, the platform culls
        {"far_left", {-6.5f, 0.0f}, 1.0f, 1.0f, false},
        {"touching", {-5.5f, 0.0f}, 1.0f, 1.0f, true},  // the circle reaches the edge
        {"far_above", {0.0f, 7.0f}, 1.0f, 1.0f, false},
        {"scaled_in", {0.0f, 7.0f}, 1.0f, 3.0f, true},  // the radius grows with the scale
    };
    for (const Case& c : cases) {
        SceneManager scenes;
        Scene& s = scenes.persistentScene();
        s.AddRoot("cam").AddComponent<Camera>().orthographicSize = 5.0f;
        Node& cell = s.AddRoot("cell");
        cell.localPosition = c.at;
        cell.localScale = {c.scale, c.scale};
        // The radius is on the cell and the sprite on its child, so the test shows that the cell's
        // circle decides for the nodes below it.
        cell.cullRadius = c.radius;
        cell.AddChild("picture").sprite.emplace();
        DrawList list;
        list.Collect(scenes, {100.0f, 100.0f});
        EXPECT_EQ(Names(list.items()), c.listed ? "picture" : "") << c.name;
    }
}

TEST(DrawList, NoCameraNoWorld) {
    SceneManager scenes;
    scenes.persistentScene().AddRoot("sprite").sprite.emplace();
    Node& hud = scenes.persistentScene().AddRoot("hud");
    hud.AddComponent<Canvas>();
    hud.AddChild("bar").AddComponent<Image>();
    DrawList list;
    // Without a camera the sprite is left out, while the canvas is still collected, as its nodes
    // are placed by the screen size alone.
    list.Collect(scenes, {1080.0f, 1920.0f});
    const std::vector<DrawItem>& items = list.items();
    EXPECT_EQ(Names(items), "bar");
}

}  // namespace
}  // namespace orbalune::engine
