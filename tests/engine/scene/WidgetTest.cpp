/*
 * Checks scene widgets by building a small node tree for each one, attaching components to its
 * nodes and calling them directly, as input would. Results are read from two sides: the widget's
 * own state, and what it pushes outward through listeners, node visibility, label text and fill
 * anchors. The root owns the tree, so references taken from it hold only while the root and the
 * node concerned live. Listeners record into local containers, which makes the order and number of
 * notifications part of the checks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Button.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/InputField.h"
#include "engine/scene/Node.h"
#include "engine/scene/Signal.h"
#include "engine/scene/Slider.h"
#include "engine/scene/Toggle.h"

namespace orbalune::engine {
namespace {

TEST(Widgets, ButtonPressRespectsInteractableHiddenAndGroups) {
    Node root("root");
    Node& window = root.AddChild("window");
    Button& b = window.AddChild("ok").AddComponent<Button>();
    int clicks = 0;
    b.onClick.AddListener([&clicks] { ++clicks; });
    EXPECT_TRUE(b.Press());
    b.interactable = false;
    EXPECT_FALSE(b.Press());
    // Each obstacle is lifted before the next is tried, so a refused press has a single cause:
    // first the flag, then the inactive parent, then the parent's group.
    b.interactable = true;
    window.SetActive(false);
    EXPECT_FALSE(b.Press());
    window.SetActive(true);
    window.AddComponent<CanvasGroup>().interactable = false;
    EXPECT_FALSE(b.Press());
    // The button's own flag is still true here; the group on its parent alone makes it Disabled.
    // Refused presses never reach the listener, so clicks stays at 1.
    EXPECT_EQ(b.state(), Selectable::State::Disabled);
    EXPECT_EQ(clicks, 1);
}

TEST(Widgets, SignalListenersMayClearTheListWhileItFires) {
    Signal<int> s;
    std::vector<int> seen;
    s.AddListener([&](int v) {
        seen.push_back(v);
        s.RemoveAllListeners();
        // Still runs inside the listener just removed and uses its captures, so the signal must
        // keep a running callback alive. The new listener must wait for the next Invoke: otherwise
        // a 10 would follow the 1. Invoke(2) then reaches it alone and adds 20.
        s.AddListener([&](int w) { seen.push_back(w * 10); });
    });
    s.AddListener([&](int v) { seen.push_back(-v); });  // cleared before its turn
    s.Invoke(1);
    s.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 20}));
}

TEST(Widgets, ToggleGroupKeepsOneOnAndTheCheckMarkFollows) {
    Node root("root");
    ToggleGroup& group = root.AddComponent<ToggleGroup>();
    std::vector<Toggle*> t;
    for (int i = 0; i < 3; ++i) {
        Node& n = root.AddChild("lang" + std::to_string(i));
        Toggle& toggle = n.AddComponent<Toggle>();
        toggle.SetGraphic(&n.AddChild("check"));
        toggle.SetGroup(&group);
        // These pointers are used after further children are added, so nodes and components must
        // keep their addresses.
        t.push_back(&toggle);
    }
    std::vector<bool> changes;
    t[0]->onValueChanged.AddListener([&changes](bool on) { changes.push_back(on); });
    t[0]->SetIsOn(true);
    EXPECT_TRUE(t[0]->graphic()->activeSelf());
    EXPECT_FALSE(t[1]->graphic()->activeSelf());
    // Turning this toggle on makes the group turn t[0] off, which also hides its check mark and
    // notifies its listener with false.
    t[1]->Press();
    EXPECT_FALSE(t[0]->isOn());
    EXPECT_FALSE(t[0]->graphic()->activeSelf());
    EXPECT_EQ(group.FirstActive(), t[1]);
    t[1]->Press();  // the one on cannot be tapped off
    EXPECT_TRUE(t[1]->isOn());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    // Destroying the node takes its toggle out of the group's list, leaving 2 of 3. t[2] dangles
    // from here on.
    root.DestroyChild(t[2]->node());
    EXPECT_EQ(group.toggles().size(), 2u);
}

TEST(Widgets, SliderClampsRoundsAndMovesItsFill) {
    Node root("root");
    root.rect.emplace();
    root.rect->sizeDelta = {1000.0f, 1000.0f};
    Node& bar = root.AddChild("bar");
    bar.rect.emplace();
    bar.rect->sizeDelta = {400.0f, 40.0f};  // centred: x -200..200 around the root's pivot
    Slider& s = bar.AddComponent<Slider>();
    Node& fill = bar.AddChild("fill");
    fill.rect.emplace();
    s.fillRect = &fill;
    s.SetRange(0.0f, 10.0f);
    s.wholeNumbers = true;
    std::vector<float> values;
    s.onValueChanged.AddListener([&values](float v) { values.push_back(v); });

    s.SetValue(3.4f);
    s.SetValue(99.0f);
    s.SetValueWithoutNotify(5.0f);
    // 5 in the range 0 to 10 puts the fill's right anchor at 0.5, even though the silent setter
    // calls no listener.
    EXPECT_FLOAT_EQ(fill.rect->anchorMax.x, 0.5f);
    s.OnPointerDown({0, {-100.0f, 0.0f}, {}, {}});  // a quarter along
    EXPECT_FLOAT_EQ(s.value(), 3.0f);               // 2.5 rounded to even
    s.OnDrag({0, {500.0f, 0.0f}, {}, {}});          // past the end
    EXPECT_FLOAT_EQ(s.value(), 10.0f);
    // 3.4 is stored as 3 and 99 as 10; the silent 5 leaves no entry, and the press and the drag
    // add the last two.
    EXPECT_EQ(values, (std::vector<float>{3.0f, 10.0f, 3.0f, 10.0f}));
}

TEST(Widgets, InputFieldFiltersByContentType) {
    Node root("root");
    InputField& f = root.AddComponent<InputField>();
    Node& label = root.AddChild("text");
    label.text.emplace();
    Node& hint = root.AddChild("placeholder");
    f.textNode = &label;
    f.placeholder = &hint;

    struct Case {
        InputField::ContentType type;
        const char* typed;
        const char* kept;
    };
    // A minus sign counts only at the start and a decimal point only once: "-12a-3" keeps its
    // first minus and loses the second.
    const Case cases[] = {
        {InputField::ContentType::IntegerNumber, "-12a-3", "-123"},
        {InputField::ContentType::DecimalNumber, "1.5.2x", "1.52"},
        {InputField::ContentType::Alphanumeric, "ab c!9", "abc9"},
        {InputField::ContentType::Standard, "a\nb\tc", "abc"},
        // Broken UTF-8 is dropped: a stray continuation byte, a bad lead, a cut-off sequence.
        {InputField::ContentType::Standard, "\x80x\xFFy\xC3", "xy"},
        {InputField::ContentType::Standard, "\xE2\x82\xAC\xE2\x82", "\xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        f.contentType = c.type;
        // Empties the field left by the case before, which must also bring the placeholder back.
        f.SetText("");
        EXPECT_TRUE(hint.activeSelf());
        f.Type(c.typed);
        EXPECT_EQ(f.text(), c.kept) << c.typed;
        EXPECT_EQ(label.text->text, c.kept);
        EXPECT_FALSE(hint.activeSelf());
    }
}

}  // namespace
}  // namespace orbalune::engine
