/*
 * Builds small node trees, turns them into a list of draw commands and checks the commands' order,
 * pixel positions, sizes and colours. The tests edit nodes, call Build and read the list again, so
 * a change shows up only after the next Build. World sprites go through the camera and sort by
 * their order; canvases follow in canvas units, and the screen fade comes last. One fixture
 * supplies a world with a camera, a second adds a canvas on top, and the last test does without
 * the scene manager.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/RenderList.h"
#include "engine/render/ScreenFade.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

namespace orbalune::engine {
namespace {

constexpr Vec2 kScreen{1080.0f, 1920.0f};

// Gives size in pixels and pivot as a fraction of the picture. A key it does not know yields
// nullopt, which is how the tests provoke the missing-picture placeholder.
std::optional<PictureInfo> Pictures(std::string_view key) {
    if (key == "bubble") {
        return PictureInfo{{128.0f, 128.0f}, {0.5f, 0.5f}};
    }
    if (key == "bar") {  // pivot at its top-left corner
        return PictureInfo{{256.0f, 64.0f}, {0.0f, 0.0f}};
    }
    return std::nullopt;
}

// The name does not choose the picture: each sprite starts as "bubble", and a test wanting another
// sets pictureKey on the returned node. The position is relative to the parent.
Node& AddSprite(Node& parent, const std::string& name, int order = 0, Vec2 at = {}) {
    Node& n = parent.AddChild(name);
    n.localPosition = at;
    n.sprite.emplace();
    n.sprite->pictureKey = "bubble";
    n.sprite->sortingOrder = order;
    return n;
}

// Reduces the list to what identifies each command, in drawing order, so a test can compare the
// whole order at once.
std::vector<std::string> Keys(const RenderList& list) {
    std::vector<std::string> out;
    for (const DrawCommand& c : list.commands()) {
        out.emplace_back(c.kind == DrawKind::Text ? c.text : c.pictureKey);
    }
    return out;
}

// A camera of half-height 10 on a 1080 x 1920 screen: 96 pixels per unit, origin centred.
struct RenderListWorld : ::testing::Test {
    // Must stay the first member: members are initialised in order of declaration, and the
    // references below point into nodes this manager holds.
    SceneManager scenes;
    Node& root = scenes.persistentScene().AddRoot("Board");
    Node& camNode = root.AddChild("Camera");
    // Most tests leave the camera as constructed, and their pixel values depend on its half-height
    // being 10.
    Camera& cam = camNode.AddComponent<Camera>();
    RenderList list;
    PictureLookup lookup = Pictures;

    // The time is passed in by the test instead of read from a clock, so particle ages are exact.
    void Build(double seconds = 0.0) { list.Build(scenes, kScreen, seconds, lookup); }
};

TEST_F(RenderListWorld, SortsBySortingOrderThenTreeOrder) {
    // Names say where each should land.
    AddSprite(root, "", 5).sprite->pictureKey = "c";
    Node& group = root.AddChild("Group");
    AddSprite(group, "", 0).sprite->pictureKey = "a";
    AddSprite(group, "", 5).sprite->pictureKey = "d";
    AddSprite(root, "", 0).sprite->pictureKey = "b";
    AddSprite(root, "", -3).sprite->pictureKey = "first";
    Build();
    // Ties follow the tree from the top down: Group comes before the "b" sprite, so its child "a"
    // draws first, and "c", added before Group, precedes "d".
    EXPECT_EQ(Keys(list), (std::vector<std::string>{"first", "a", "b", "c", "d"}));

    group.SetSiblingIndex(3);  // after "b" (the camera is first): its ties now draw later
    Build();
    // Only the tie at order 0 turns round. "c" still stands before Group among the siblings, so
    // the tie at order 5 stays.
    EXPECT_EQ(Keys(list), (std::vector<std::string>{"first", "b", "a", "c", "d"}));
}

TEST_F(RenderListWorld, CameraMapsWorldUnitsToPixelsAndFollowsItsNode) {
    cam.orthographicSize = 10.0f;
    AddSprite(root, "b", 0, {1.0f, 2.0f});
    Build();
    ASSERT_EQ(list.commands().size(), 1u);
    const DrawCommand& c = list.commands()[0];
    // 1920 pixels over 2 x 10 units give 96 pixels per unit. Screen y grows upwards like world y,
    // so y = 2 lands at 1152, above the centre.
    EXPECT_FLOAT_EQ(c.center.x, 540.0f + 96.0f);
    EXPECT_FLOAT_EQ(c.center.y, 960.0f + 192.0f);
    EXPECT_FLOAT_EQ(c.size.x, 96.0f);  // a 128-pixel picture is one unit

    camNode.localPosition = {0.0f, 2.0f};  // the glide moves the view up
    Build();
    // Camera and sprite are now both at y = 2, which puts the sprite at mid-screen.
    EXPECT_FLOAT_EQ(list.commands()[0].center.y, 960.0f);
    // ScreenToWorld has to undo the camera's own offset as well as the scale, or y would come back
    // as 0.
    const Vec2 back = cam.ScreenToWorld(list.commands()[0].center, kScreen);
    EXPECT_NEAR(back.x, 1.0f, 1e-4f);
    EXPECT_NEAR(back.y, 2.0f, 1e-4f);
}

TEST_F(RenderListWorld, InheritsActiveTransformAndTint) {
    Node& parent = root.AddChild("Parent");
    parent.localPosition = {2.0f, 0.0f};
    parent.localScale = {2.0f, 2.0f};
    parent.localRotation = 90.0f;
    Node& child = AddSprite(parent, "child", 0, {1.0f, 0.0f});
    child.sprite->color = {1.0f, 0.5f, 0.25f, 0.5f};
    child.sprite->flipX = true;
    Build();
    ASSERT_EQ(list.commands().size(), 1u);
    const DrawCommand& c = list.commands()[0];
    // (1,0) scaled by 2 and turned 90 degrees is (0,2); moved by (2,0): (2,2) in the world.
    EXPECT_NEAR(c.center.x, 540.0f + 2.0f * 96.0f, 1e-3f);
    EXPECT_NEAR(c.center.y, 960.0f + 2.0f * 96.0f, 1e-3f);
    EXPECT_NEAR(c.size.x, 192.0f, 1e-3f);
    EXPECT_NEAR(c.rotation, 90.0f, 1e-3f);
    EXPECT_TRUE(c.flipX);
    EXPECT_EQ(c.color, (Color{1.0f, 0.5f, 0.25f, 0.5f}));

    parent.SetActive(false);
    Build();
    EXPECT_TRUE(list.commands().empty());
    // Switched back on first, so that the empty list below can come only from the sprite's own
    // flag.
    parent.SetActive(true);
    child.sprite->enabled = false;
    Build();
    EXPECT_TRUE(list.commands().empty());
}

TEST_F(RenderListWorld, CullsWhatLiesOffScreenAndKeepsWhatTouchesIt) {
    // The view spans x in [-5.625, 5.625] and y in [-10, 10].
    AddSprite(root, "inside", 0, {0.0f, 0.0f});
    AddSprite(root, "edge", 0, {5.9f, 0.0f});  // half a unit wide: still overlaps
    // Its left edge is at 6.0, beyond 5.625, while the "edge" sprite above begins at 5.4.
    AddSprite(root, "right", 0, {6.5f, 0.0f});
    AddSprite(root, "above", 0, {0.0f, 11.0f});
    // Unturned, its top would be at -10.5 and out of view; turned, it reaches up to -8.6. Culling
    // by the unrotated size would lose it.
    Node& turned = AddSprite(root, "turned", 0, {0.0f, -10.6f});
    turned.localScale = {4.0f, 0.2f};
    turned.localRotation = 90.0f;  // 4 units tall once turned: reaches into the view
    Build();
    EXPECT_EQ(Keys(list), (std::vector<std::string>{"bubble", "bubble", "bubble"}));
    EXPECT_EQ(list.stats().culled, 2u);
    // With culling off, the two sprites outside the view get commands too.
    list.settings.cull = false;
    Build();
    EXPECT_EQ(list.commands().size(), 5u);
}

TEST_F(RenderListWorld, PicturePivotAndMissingPicture) {
    Node& bar = AddSprite(root, "bar");
    bar.sprite->pictureKey = "bar";
    Node& unknown = AddSprite(root, "unknown");
    unknown.sprite->pictureKey = "no_such_picture";
    Node& box = root.AddChild("box");
    box.sprite.emplace();  // no picture but a size: a solid box
    box.sprite->size = {1.0f, 1.0f};
    Node& empty = root.AddChild("empty");
    empty.sprite.emplace();  // neither: nothing
    Build();
    // Four nodes but three commands: the sprite with neither picture nor size adds none.
    ASSERT_EQ(list.commands().size(), 3u);
    const DrawCommand& b = list.commands()[0];
    // 2 x 0.5 units hanging right and down from the node.
    EXPECT_FLOAT_EQ(b.center.x, 540.0f + 96.0f);
    EXPECT_FLOAT_EQ(b.center.y, 960.0f - 24.0f);
    EXPECT_TRUE(list.commands()[1].pictureMissing);
    EXPECT_FLOAT_EQ(list.commands()[1].size.x, 96.0f);  // placeholder of one unit
    EXPECT_EQ(list.commands()[2].kind, DrawKind::Rect);
}

TEST_F(RenderListWorld, ParticlesRestartOnEachPlayAndFadeOut) {
    Node& n = root.AddChild("Burst");
    n.particles.emplace();
    n.particles->count = 8;
    n.particles->lifetime = 0.5f;
    n.particles->startColor = {1.0f, 0.0f, 0.0f, 1.0f};
    Build(1.0);
    EXPECT_TRUE(list.commands().empty());  // not playing
    n.particles->Play();
    // Play takes no time, so the first Build after it fixes the burst's start, here at 1.0.
    Build(1.0);
    EXPECT_EQ(list.stats().particles, 8u);
    Build(1.25);
    ASSERT_EQ(list.commands().size(), 8u);
    const DrawCommand& spark = list.commands()[0];
    EXPECT_EQ(spark.kind, DrawKind::Particle);
    // 0.25 s into a life of 0.5 s leaves half the alpha.
    EXPECT_NEAR(spark.color.a, 0.5f, 1e-4f);
    // The node is at mid-screen; the sparks must have moved away from it by now.
    EXPECT_GT((spark.center - Vec2{540.0f, 960.0f}).Magnitude(), 1.0f);
    Build(1.6);
    EXPECT_TRUE(list.commands().empty());  // burnt out
    n.particles->Play();                   // again from the start
    Build(1.6);
    EXPECT_EQ(list.commands().size(), 8u);
    // The second burst starts at 1.6, so its age is 0 and its alpha full. Had it kept the first
    // start time, it would already be burnt out.
    EXPECT_NEAR(list.commands()[0].color.a, 1.0f, 1e-4f);
}

TEST_F(RenderListWorld, WorldTextSizeFollowsScaleAndCamera) {
    Node& label = root.AddChild("Label");
    label.text.emplace();
    label.text->text = "+120";
    label.text->fontSize = 50.0f;
    label.text->outlineWidth = 0.1f;
    label.localScale = {2.0f, 2.0f};
    label.text->enabled = true;
    Build();
    ASSERT_EQ(list.commands().size(), 1u);
    const DrawCommand& t = list.commands()[0];
    EXPECT_EQ(t.kind, DrawKind::Text);
    EXPECT_EQ(t.text, "+120");
    // Font size 50 at 0.01 units each, doubled by the node's scale, at 96 pixels per unit: 96
    // pixels. The outline is a fraction of that, 9.6.
    EXPECT_NEAR(t.fontPixels, 50.0f * 0.01f * 2.0f * 96.0f, 1e-3f);
    EXPECT_NEAR(t.outlinePixels, 0.1f * t.fontPixels, 1e-3f);
    label.text->text.clear();
    Build();
    EXPECT_TRUE(list.commands().empty());
}

TEST_F(RenderListWorld, FingerprintChangesWithThePictureOnly) {
    Node& b = AddSprite(root, "b");
    Build();
    const std::uint64_t first = list.Fingerprint();
    Build();
    EXPECT_EQ(list.Fingerprint(), first);  // a still frame
    // Just under one pixel (0.96), which is enough to count as another picture.
    b.localPosition.x += 0.01f;
    Build();
    EXPECT_NE(list.Fingerprint(), first);
    // Back to exactly 0, so the position cannot be what changes the fingerprint next.
    b.localPosition.x -= 0.01f;
    b.sprite->pictureKey = "bar";  // same place, other picture
    Build();
    EXPECT_NE(list.Fingerprint(), first);
}

// A 540 x 960 canvas on the 1080 x 1920 screen: every canvas unit is two pixels.
struct RenderListUi : RenderListWorld {
    // The base fixture is complete before these initialisers run, so the scene manager already
    // exists.
    Node& canvasNode = scenes.persistentScene().AddRoot("Canvas");
    Canvas& canvas = canvasNode.AddComponent<Canvas>();

    RenderListUi() {
        canvas.referenceResolution = {540.0f, 960.0f};
        canvas.SetScreenSize(kScreen);
    }

    // Size and position are in canvas units. The key serves as both node name and picture key; the
    // lookup need not know it, as the rect supplies the size.
    Node& AddPanel(Node& parent, const std::string& key, Vec2 size, Vec2 at = {}) {
        Node& n = parent.AddChild(key);
        n.rect.emplace();
        n.rect->sizeDelta = size;
        n.rect->anchoredPosition = at;
        n.AddComponent<Image>().pictureKey = key;
        return n;
    }
};

TEST_F(RenderListUi, CanvasesDrawOverTheWorldByTheirOrderThenTreeOrder) {
    AddSprite(root, "world", 100);  // a high order does not lift the world over a canvas
    AddPanel(canvasNode, "lower", {10.0f, 10.0f});
    Node& top = scenes.persistentScene().AddRoot("TopCanvas");
    Canvas& topCanvas = top.AddComponent<Canvas>();
    topCanvas.sortingOrder = 10;
    topCanvas.SetScreenSize(kScreen);
    AddPanel(top, "upper", {10.0f, 10.0f});
    Node& later = AddPanel(canvasNode, "later", {10.0f, 10.0f});
    // This node has an image and a sprite; the image is drawn first.
    later.sprite.emplace();  // a sprite in a canvas keeps to the tree, whatever its order
    later.sprite->pictureKey = "later_sprite";
    later.sprite->sortingOrder = -50;
    Build();
    EXPECT_EQ(Keys(list),
              (std::vector<std::string>{"bubble", "lower", "later", "later_sprite", "upper"}));
    // Moving the camera leaves the UI where it is.
    camNode.localPosition = {3.0f, 3.0f};
    Build();
    // The world sprite moves 288 pixels left and down but stays on screen, so index 1 is still
    // "lower".
    EXPECT_FLOAT_EQ(list.commands()[1].center.x, 540.0f);
}

TEST_F(RenderListUi, ImageFillsItsRectAndGroupAlphaMultiplies) {
    Node& window = AddPanel(canvasNode, "window", {200.0f, 100.0f}, {10.0f, 0.0f});
    window.GetComponent<Image>()->color = {1.0f, 1.0f, 1.0f, 0.8f};
    CanvasGroup& group = window.AddComponent<CanvasGroup>();
    group.alpha = 0.5f;
    Node& gauge = AddPanel(window, "gauge", {100.0f, 20.0f});
    Image& fill = *gauge.GetComponent<Image>();
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.fillAmount = 0.25f;
    Build();
    ASSERT_EQ(list.commands().size(), 2u);
    const DrawCommand& w = list.commands()[0];
    // The offset of 10 canvas units becomes 20 pixels, and the sizes double in the same way.
    EXPECT_FLOAT_EQ(w.center.x, 540.0f + 20.0f);
    EXPECT_FLOAT_EQ(w.size.x, 400.0f);
    EXPECT_FLOAT_EQ(w.size.y, 200.0f);
    // The image's own 0.8 times the group's 0.5.
    EXPECT_FLOAT_EQ(w.color.a, 0.4f);
    const DrawCommand& g = list.commands()[1];
    EXPECT_FLOAT_EQ(g.size.x, 50.0f);  // a quarter of 200 pixels, from the left edge
    // The full gauge is 200 pixels wide around 560, so it starts at 460; the filled 50 pixels are
    // centred 25 further on, at 485.
    EXPECT_FLOAT_EQ(g.center.x, 540.0f + 20.0f - 100.0f + 25.0f);
    // The picture is cut to the same quarter, so it is cropped and not squeezed.
    EXPECT_FLOAT_EQ(g.source.width, 0.25f);
    // The group's alpha passes down to the child, but the window image's 0.8 does not.
    EXPECT_FLOAT_EQ(g.color.a, 0.5f);

    group.alpha = 0.0f;  // a faded-out window draws nothing
    Build();
    EXPECT_TRUE(list.commands().empty());
}

TEST_F(RenderListUi, FadeCoversEverythingLast) {
    AddPanel(canvasNode, "panel", {10.0f, 10.0f});
    // Placed in the world's tree, yet it has to draw after the canvas panels.
    ScreenFade& fade = root.AddChild("Fade").AddComponent<ScreenFade>();
    Build();
    EXPECT_EQ(list.commands().size(), 1u);  // clear: nothing to cover
    fade.color = {0.0f, 0.0f, 0.0f, 0.75f};
    Build();
    ASSERT_EQ(list.commands().size(), 2u);
    const DrawCommand& cover = list.commands().back();
    EXPECT_EQ(cover.kind, DrawKind::Rect);
    EXPECT_EQ(cover.size, kScreen);
    EXPECT_FLOAT_EQ(cover.color.a, 0.75f);
}

// A scene object that owns its root, outside any scene manager, draws the same way.
TEST(RenderListRoots, OwnTreeWithItsCameraAndFade) {
    // Lives on the stack and is declared before the vector, which holds only a pointer to it; the
    // tree must outlast each Build that walks it.
    Node root("Game");
    Node& cam = root.AddChild("Main Camera");
    // 1920 pixels over 2 x 5 units: 192 pixels per unit.
    cam.AddComponent<Camera>().orthographicSize = 5.0f;
    cam.localPosition = {0.0f, 1.0f};
    AddSprite(root, "b", 0, {0.0f, 1.0f});
    root.AddChild("Fade").AddComponent<ScreenFade>().color = {0.0f, 0.0f, 0.0f, 0.5f};
    RenderList list;
    const std::vector<const Node*> roots{&root};
    // Takes the roots directly; the camera and the fade are found among their descendants.
    list.Build(roots, kScreen, 0.0, Pictures);
    ASSERT_EQ(list.commands().size(), 2u);
    EXPECT_FLOAT_EQ(list.commands()[0].center.y, 960.0f);  // the camera looks at y = 1
    EXPECT_FLOAT_EQ(list.commands()[0].size.x, 192.0f);    // 5 half-units: 192 pixels a unit
    EXPECT_EQ(list.commands()[1].kind, DrawKind::Rect);
}

}  // namespace
}  // namespace orbalune::engine
