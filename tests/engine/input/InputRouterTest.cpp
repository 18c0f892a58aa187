/*
 * Drives the input router over a real scene tree and reads the outcome from listeners and from its
 * held state. The tests place boxes under canvases, send pointer, key and text events by hand and
 * compare what was recorded. The topmost box that accepts the pointer takes the press, and the
 * release goes back to the one that took it; a button also needs the release to be over itself
 * before it clicks. Down edges last until EndFrame, so tests that look at them end the frame
 * themselves.
 */
#include "engine/input/InputRouter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Button.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/InputField.h"
#include "engine/scene/Node.h"
#include "engine/scene/PointerPanel.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/ScrollView.h"

namespace orbalune::engine {
namespace {

// A 1080 x 1920 screen with one canvas; boxes are placed by their lower-left corner in pixels.
class Router : public ::testing::Test {
protected:
    // Declared before the router, which is built from it, so it is constructed first and destroyed
    // last.
    SceneManager scenes;
    InputRouter router{scenes};
    // Points into the persistent scene, which owns the node.
    Node* canvas = nullptr;
    // Names of clicked buttons in the order of the clicks, so tests can check both who was hit and
    // how often.
    std::vector<std::string> clicks;

    void SetUp() override {
        scenes.SetScreenSize({1080.0f, 1920.0f});
        canvas = &scenes.persistentScene().AddRoot("Canvas");
        canvas->AddComponent<Canvas>();
    }

    static Node& Box(Node& parent, const std::string& name, Rect r) {
        Node& n = parent.AddChild(name);
        // A new child has no rect until one is put in place. With anchors and pivot at zero, the
        // position is the lower-left corner measured from the parent's, so a label at {0, 0}
        // inside a button at {100, 100} starts at 100, 100 on screen.
        n.rect.emplace();
        n.rect->anchorMin = n.rect->anchorMax = {0.0f, 0.0f};
        n.rect->pivot = {0.0f, 0.0f};
        n.rect->anchoredPosition = {r.x, r.y};
        n.rect->sizeDelta = {r.width, r.height};
        return n;
    }
    Button& MakeButton(Node& parent, const std::string& name, Rect r) {
        Button& b = Box(parent, name, r).AddComponent<Button>();
        // The name is captured by value because the listener lives on after this call returns.
        b.onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    // Press and release at one point with no EndFrame between, so a whole click fits in a single
    // frame.
    void Tap(Vec2 p) {
        router.PointerDown(p);
        router.PointerUp(p);
    }
};

TEST_F(Router, LaterSiblingOnTopTakesTheClick) {
    // This box covers 100 to 500 on both axes and the next one 300 to 700, so they share only 300
    // to 500.
    MakeButton(*canvas, "under", {100, 100, 400, 400});
    MakeButton(*canvas, "over", {300, 300, 400, 400});
    Tap({350, 350});  // both overlap here
    Tap({150, 150});  // only under
    Tap({650, 650});  // only over
    Tap({900, 100});  // nothing
    EXPECT_EQ(clicks, (std::vector<std::string>{"over", "under", "over"}));
}

TEST_F(Router, HiddenOrDisabledLayersLetThePointerThrough) {
    MakeButton(*canvas, "under", {100, 100, 400, 400});
    Node& popup = Box(*canvas, "popup", {0, 0, 1080, 1920});
    MakeButton(popup, "over", {100, 100, 400, 400});

    Tap({200, 200});
    // Switching off the parent also takes its button out of the hit test, so the same tap reaches
    // the box below.
    popup.SetActive(false);
    Tap({200, 200});
    popup.SetActive(true);
    // The flag sits on the parent but covers the button inside it, which stays active and visible
    // yet no longer takes hits.
    popup.AddComponent<CanvasGroup>().blocksRaycasts = false;
    Tap({200, 200});
    EXPECT_EQ(clicks, (std::vector<std::string>{"over", "under", "under"}));
}

TEST_F(Router, BlockingImageAndNonInteractableButtonSwallowThePress) {
    MakeButton(*canvas, "under", {100, 100, 400, 400});
    // The image takes hits by default and has no button among its parents, so the press ends here
    // and does not fall through.
    Box(*canvas, "shade", {0, 0, 1080, 1920}).AddComponent<Image>();
    Tap({200, 200});
    EXPECT_TRUE(clicks.empty());

    // With the shade out of the way, only the disabled button drawn above can keep the next tap
    // from reaching the lowest one.
    canvas->FindChild("shade")->GetComponent<Image>()->raycastTarget = false;
    Button& top = MakeButton(*canvas, "top", {100, 100, 400, 400});
    top.interactable = false;
    Tap({200, 200});
    EXPECT_TRUE(clicks.empty());
    top.interactable = true;
    Tap({200, 200});
    EXPECT_EQ(clicks, (std::vector<std::string>{"top"}));
}

TEST_F(Router, LabelPassesItsPressToTheButtonAbove) {
    Button& b = MakeButton(*canvas, "play", {100, 100, 400, 200});
    // The label covers the whole button and is hit first; the press then climbs from it to the
    // nearest button among its parents.
    Box(b.node(), "label", {0, 0, 400, 200}).AddComponent<Image>();
    Tap({300, 150});
    EXPECT_EQ(clicks, (std::vector<std::string>{"play"}));
}

TEST_F(Router, ClickOnlyWhenReleasedOverTheSameButton) {
    Button& a = MakeButton(*canvas, "a", {100, 100, 200, 200});
    MakeButton(*canvas, "b", {500, 100, 200, 200});

    // Three presses start on the same button, and only the last is released over it. The button
    // under the release point gets nothing, since it never took the press.
    router.PointerDown({150, 150});
    EXPECT_TRUE(a.isPressed());
    router.PointerMove({600, 150});
    router.PointerUp({600, 150});  // released over b
    EXPECT_FALSE(a.isPressed());
    router.PointerDown({150, 150});
    router.PointerUp({900, 900});  // released over nothing
    router.PointerDown({150, 150});
    // Leaving the button does not cancel its press; what counts is where the pointer is at
    // release.
    router.PointerMove({600, 150});
    router.PointerUp({150, 150});  // came back before release
    EXPECT_EQ(clicks, (std::vector<std::string>{"a"}));
}

TEST_F(Router, ButtonDestroyedWhilePressedIsForgotten) {
    Button& a = MakeButton(*canvas, "a", {100, 100, 200, 200});
    router.PointerDown({150, 150});
    // This destroys the button, so the reference must not be used after this line. The router must
    // drop the press too, or the release would reach a dead object.
    canvas->DestroyChild(a.node());
    router.PointerUp({150, 150});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(Router, PlayAreaPanelGetsDownAndUpWhereverTheUpIs) {
    // The panel spans y 300 to 1700, so the release at y 100 lies outside it and still arrives,
    // because the panel took the press.
    Node& area = Box(*canvas, "playArea", {0, 300, 1080, 1400});
    auto& panel = area.AddComponent<PointerPanel>();
    std::vector<std::string> seen;
    panel.onPointerDown.AddListener([&seen](const PointerEvent& e) {
        seen.push_back("down " + std::to_string(static_cast<int>(e.position.y)));
    });
    panel.onPointerUp.AddListener([&seen](const PointerEvent& e) {
        seen.push_back("up " + std::to_string(static_cast<int>(e.position.y)));
    });
    router.PointerDown({500, 800});
    EXPECT_TRUE(router.state().pointerHeld());
    router.PointerMove({500, 100});
    EXPECT_EQ(router.state().pointerPosition(), Vec2(500, 100));
    router.PointerUp({500, 100});  // below the panel
    EXPECT_EQ(seen, (std::vector<std::string>{"down 800", "up 100"}));
}

TEST_F(Router, DraggingAListOverItsButtonScrollsWithoutClicking) {
    Node& view = Box(*canvas, "view", {0, 0, 1080, 1000});
    view.rect->clipChildren = true;
    auto& scroll = view.AddComponent<ScrollView>();
    // The content starts 1000 below the view, so its upper half shows. A child at y 1100 inside it
    // appears at y 100 on screen.
    Node& content = Box(view, "content", {0, -1000, 1080, 2000});
    scroll.content = &content;
    scroll.movementType = ScrollView::MovementType::Clamped;
    MakeButton(content, "level", {100, 1100, 300, 300});  // at y 100..400 on screen

    router.PointerDown({200, 200});
    router.PointerMove({200, 205});  // under the threshold: still a tap
    // Passing the threshold turns the press into a drag, which gives up the click. The scroll
    // counts from the press point, so 200 to 400 moves the content by the full 200, from -1000 to
    // -800, inside the clamped range of -1000 to 0.
    router.PointerMove({200, 400});
    router.PointerUp({200, 400});
    EXPECT_TRUE(clicks.empty());
    EXPECT_NEAR(content.rect->anchoredPosition.y, -800.0f, 1e-3f);

    Tap({200, 400});  // the button now sits at 300..600
    EXPECT_EQ(clicks, (std::vector<std::string>{"level"}));

    // A point of the content outside the viewport is clipped away.
    content.rect->anchoredPosition.y = -1000.0f;
    MakeButton(content, "hidden", {100, 1900, 300, 80});  // screen y 900..980 inside the view
    content.rect->anchoredPosition.y = -700.0f;           // now 1200..1280, outside it
    // The point lies within the button's own box, so only the view's clipping at y 1000 can stop
    // the click.
    Tap({200, 1250});
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(Router, HigherSortingOrderCanvasIsOnTop) {
    Node& overlay = scenes.persistentScene().AddRoot("Overlay");
    overlay.AddComponent<Canvas>().sortingOrder = 5;
    MakeButton(overlay, "overlay", {0, 0, 500, 500});
    // Made later in the tree but drawn under the overlay.
    Node& late = scenes.persistentScene().AddRoot("Late");
    // Keeps the default sorting order, so tree order alone would put it on top of the overlay.
    late.AddComponent<Canvas>();
    MakeButton(late, "late", {0, 0, 500, 500});
    Tap({100, 100});
    EXPECT_EQ(clicks, (std::vector<std::string>{"overlay"}));
}

TEST_F(Router, DisabledRouterAndBackKeyEdges) {
    MakeButton(*canvas, "a", {100, 100, 200, 200});
    // While off, the router drops the tap and the back key entirely; nothing is kept for when it
    // is switched on again.
    router.enabled = false;
    Tap({150, 150});
    router.BackKey();
    EXPECT_FALSE(router.state().GetKeyDown(Key::Back));
    router.enabled = true;
    router.EndFrame();
    router.BackKey();
    EXPECT_TRUE(router.state().GetKeyDown(Key::Back));
    // The release alone does not clear the down edge; the EndFrame after it does.
    router.KeyUp(Key::Back);
    router.EndFrame();
    EXPECT_FALSE(router.state().GetKeyDown(Key::Back));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(Router, ApplicationPauseEndsPressesAndTellsListeners) {
    Button& a = MakeButton(*canvas, "a", {100, 100, 200, 200});
    std::vector<bool> pauses;
    router.onApplicationPause.AddListener([&pauses](bool p) { pauses.push_back(p); });
    router.PointerDown({150, 150});
    // Pausing lets go of the button without a click and clears the held state, so no press is left
    // hanging while the app is away.
    router.ApplicationPause(true);
    EXPECT_FALSE(a.isPressed());
    EXPECT_FALSE(router.state().pointerHeld());
    router.ApplicationPause(false);
    router.PointerUp({150, 150});  // the old press is gone: no click
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

TEST_F(Router, InputFieldTakesFocusTextAndEndsOnTapElsewhere) {
    auto& field = Box(*canvas, "name", {100, 100, 600, 100}).AddComponent<InputField>();
    field.characterLimit = 5;
    std::vector<std::string> ended;
    field.onEndEdit.AddListener([&ended](const std::string& t) { ended.push_back(t); });
    // No field has focus yet, so this text goes nowhere and must not turn up in the field later.
    router.TextInput("ignored");
    Tap({200, 150});
    EXPECT_TRUE(field.isFocused());
    // The limit counts characters, so six bytes are kept. The hex escape ends at the l only
    // because l is not a hex digit; a digit or a letter from a to f there would be read as part of
    // it.
    router.TextInput("h\xC3\xA9llo world");  // 5 characters kept, one of them two bytes
    EXPECT_EQ(field.text(), "h\xC3\xA9llo");
    // Two downs without an up between them act like key repeat, and each removes one whole
    // character.
    router.KeyDown(Key::Backspace);
    router.KeyDown(Key::Backspace);
    EXPECT_EQ(field.text(), "h\xC3\xA9l");
    router.KeyUp(Key::Backspace);
    // A tap on empty space takes the focus away, and the end-of-edit event fires once with the
    // final text.
    Tap({900, 1500});
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"h\xC3\xA9l"}));
}

TEST_F(Router, SecondaryButtonIsHeldStateOnlyAndNeverPresses) {
    Button& a = MakeButton(*canvas, "a", {100, 100, 200, 200});
    router.SecondaryButton({150, 150}, true);
    EXPECT_TRUE(router.state().secondaryHeld());
    EXPECT_FALSE(router.state().pointerHeld());
    EXPECT_FALSE(a.isPressed());
    // The secondary button moves the shared pointer position even though it does not hold the
    // pointer.
    EXPECT_EQ(router.state().pointerPosition(), (Vec2{150.0f, 150.0f}));
    router.SecondaryButton({150, 150}, false);
    EXPECT_FALSE(router.state().secondaryHeld());
    // A click quicker than a frame still shows as gone down this frame.
    EXPECT_TRUE(router.state().secondaryDownThisFrame());
    router.EndFrame();
    EXPECT_FALSE(router.state().secondaryDownThisFrame());
    EXPECT_TRUE(clicks.empty());

    // Off, a press is dropped but a release still lands; leaving the app lets go of it.
    router.enabled = false;
    router.SecondaryButton({150, 150}, true);
    EXPECT_FALSE(router.state().secondaryHeld());
    router.enabled = true;
    router.SecondaryButton({150, 150}, true);
    router.ApplicationPause(true);
    EXPECT_FALSE(router.state().secondaryHeld());
}

}  // namespace
}  // namespace orbalune::engine
