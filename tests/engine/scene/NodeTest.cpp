/*
 * Checks how a tree of nodes behaves: active state, component hooks, sibling order, lookup by path
 * and type, transforms and reparenting. Probe components write their hooks under a tag into a
 * journal owned by the test, so the order and pairing of hooks can be compared as a list of
 * strings. Each test builds its own root on the stack and keeps references to the nodes below it,
 * which end when a node or one of its ancestors is destroyed.
 */
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbalune::engine {
namespace {

// Records its hooks into a shared journal.
struct Probe : Component {
    // Not owned. The tests declare the journal before the root node, so it outlives the probes
    // that point to it.
    std::vector<std::string>* journal = nullptr;
    std::string tag;
    Probe(std::vector<std::string>& j, std::string t) : journal(&j), tag(std::move(t)) {}
    void Awake() override { journal->push_back(tag + ":awake"); }
    void OnEnable() override { journal->push_back(tag + ":enable"); }
    void OnDisable() override { journal->push_back(tag + ":disable"); }
    void OnDestroy() override { journal->push_back(tag + ":destroy"); }
};

// A second type without hooks, so that lookups by type have something to tell apart from Probe.
struct Other : Component {};

TEST(Node, ActiveInHierarchyFollowsEveryAncestor) {
    Node root("root");
    Node& a = root.AddChild("a");
    Node& b = a.AddChild("b");
    EXPECT_TRUE(b.activeInHierarchy());
    a.SetActive(false);
    EXPECT_TRUE(b.activeSelf());
    EXPECT_FALSE(b.activeInHierarchy());
    // Hidden by itself while its parent is hidden too: showing the parent again must not bring it
    // back.
    b.SetActive(false);
    a.SetActive(true);
    EXPECT_FALSE(b.activeInHierarchy());
    b.SetActive(true);
    EXPECT_TRUE(b.activeInHierarchy());
}

TEST(Node, HooksRunInPairsAcrossParentAndOwnChanges) {
    std::vector<std::string> j;
    Node root("root");
    Node& window = root.AddChild("window");
    Node& label = window.AddChild("label");
    label.AddComponent<Probe>(j, "p");
    // On a live node AddComponent runs both hooks before it returns, Awake first.
    EXPECT_EQ(j, (std::vector<std::string>{"p:awake", "p:enable"}));
    j.clear();

    window.SetActive(false);
    label.SetActive(false);  // already not live: no second disable
    window.SetActive(true);  // label still hidden: no enable
    label.SetActive(true);
    // Four switches but one pair of hooks: what counts is whether the label is live in the tree,
    // and that changed just twice.
    EXPECT_EQ(j, (std::vector<std::string>{"p:disable", "p:enable"}));
    j.clear();

    Probe& p = *label.GetComponent<Probe>();
    p.SetEnabled(false);
    // The component is off by now, so hiding and showing the window gives it no further hooks.
    window.SetActive(false);
    window.SetActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"p:disable"}));
    // Turned on again so that the destroy below finds a running component, which has to be
    // disabled before it is destroyed.
    p.SetEnabled(true);
    j.clear();

    // The probe is on the label, one level below the window, so the hooks have to reach the whole
    // subtree. window, label and p are all gone afterwards.
    root.DestroyChild(window);
    EXPECT_EQ(j, (std::vector<std::string>{"p:disable", "p:destroy"}));
}

TEST(Node, HiddenNodeGetsAwakeButNoEnable) {
    std::vector<std::string> j;
    Node root("root");
    Node& pooled = root.AddChild("pooled");
    // Hidden before the component is added, so it is never live here and OnEnable stays out.
    pooled.SetActive(false);
    pooled.AddComponent<Probe>(j, "p");
    EXPECT_EQ(j, (std::vector<std::string>{"p:awake"}));
}

// A component that hides its own node while it is being shown: refused, as the node is mid-change.
struct HidesSelfOnEnable : Component {
    void OnEnable() override { node().SetActive(false); }
};

TEST(Node, HidingANodeFromItsOwnShowHookIsRefused) {
    Node root("root");
    Node& window = root.AddChild("window");
    window.SetActive(false);
    window.AddComponent<HidesSelfOnEnable>();
    // Runs OnEnable, which calls SetActive(false) on the same node before this call is done.
    // Carried out there, it would leave the node hidden by the very call that shows it.
    window.SetActive(true);
    EXPECT_TRUE(window.activeSelf());
}

TEST(Node, SiblingOrderAndIndex) {
    Node root("root");
    for (const char* n : {"a", "b", "c", "d"}) {
        root.AddChild(n);
    }
    // Holds the root by reference and reads the children anew on each call, so it shows the order
    // after the latest move.
    auto names = [&root] {
        std::string s;
        for (std::size_t i = 0; i < root.childCount(); ++i) {
            s += root.child(i)->name;
        }
        return s;
    };
    root.child(3)->SetAsFirstSibling();
    EXPECT_EQ(names(), "dabc");
    root.child(0)->SetAsLastSibling();
    EXPECT_EQ(names(), "abcd");
    // The index counts after the node is taken out: without a the row is bcd, and place 2 in it
    // gives bcad.
    root.child(0)->SetSiblingIndex(2);
    EXPECT_EQ(names(), "bcad");
    // An index below zero is clamped to the front.
    root.child(3)->SetSiblingIndex(-5);
    EXPECT_EQ(names(), "dbca");
    EXPECT_EQ(root.FindChild("a")->siblingIndex(), 3);
    EXPECT_EQ(root.child(4), nullptr);
}

TEST(Node, FindByPathSeesHiddenNodes) {
    Node root("root");
    Node& popup = root.AddChild("Popup");
    popup.SetActive(false);
    Node& close = popup.AddChild("Buttons").AddChild("Close");
    // The path starts below the node that is asked, so the root's own name isn't part of it.
    EXPECT_EQ(root.Find("Popup/Buttons/Close"), &close);
    EXPECT_EQ(root.Find("Popup/Nope"), nullptr);
    EXPECT_EQ(root.Find(""), nullptr);
    EXPECT_EQ(&close.Root(), &root);
}

TEST(Node, WorldTransformComposesTranslateRotateScale) {
    Node root("root");
    Node& board = root.AddChild("board");
    board.localPosition = {10.0f, 0.0f};
    board.localRotation = 90.0f;
    board.localScale = {2.0f, 2.0f};
    Node& cell = board.AddChild("cell");
    cell.localPosition = {1.0f, 0.0f};

    // Scale comes first, then rotation, then the offset: (1, 0) becomes (2, 0), a quarter turn
    // makes it (0, 2), and the board's position moves it to (10, 2).
    const Vec2 w = cell.WorldPosition();
    EXPECT_NEAR(w.x, 10.0f, 1e-5f);
    EXPECT_NEAR(w.y, 2.0f, 1e-5f);
    const Vec2 back = board.InverseTransformPoint(w);
    EXPECT_NEAR(back.x, 1.0f, 1e-5f);
    EXPECT_NEAR(back.y, 0.0f, 1e-5f);

    // The same steps undone: (10, 6) less the position is (0, 6), turned back (6, 0), and halved
    // (3, 0).
    cell.SetWorldPosition({10.0f, 6.0f});
    EXPECT_NEAR(cell.localPosition.x, 3.0f, 1e-5f);
    EXPECT_NEAR(cell.localPosition.y, 0.0f, 1e-5f);
}

TEST(Node, ReparentKeepsWorldPositionOnRequestAndRefusesCycles) {
    Node root("root");
    Node& left = root.AddChild("left");
    left.localPosition = {5.0f, 5.0f};
    Node& right = root.AddChild("right");
    right.localPosition = {-5.0f, 0.0f};
    Node& item = left.AddChild("item");
    item.localPosition = {1.0f, 1.0f};

    // The item is at (6, 6) in the world. With true that stays, so under a parent at x -5 its
    // local x becomes 6 + 5 = 11.
    ASSERT_TRUE(item.SetParent(right, true));
    EXPECT_EQ(item.parent(), &right);
    EXPECT_EQ(left.childCount(), 0u);
    EXPECT_NEAR(item.WorldPosition().x, 6.0f, 1e-5f);
    EXPECT_NEAR(item.localPosition.x, 11.0f, 1e-5f);

    // right is the item's parent by now, so this would close a loop. The call returns false and
    // leaves the tree as it was.
    EXPECT_FALSE(right.SetParent(item));
    EXPECT_EQ(right.parent(), &root);
}

TEST(Node, ComponentLookupByTypeAcrossTheTree) {
    std::vector<std::string> j;
    Node root("root");
    Node& a = root.AddChild("a");
    Node& hidden = a.AddChild("hidden");
    hidden.SetActive(false);
    Probe& inHidden = hidden.AddComponent<Probe>(j, "h");
    Other& other = a.AddComponent<Other>();

    EXPECT_EQ(a.GetComponent<Other>(), &other);
    EXPECT_EQ(a.GetComponent<Probe>(), nullptr);
    // Hidden nodes are passed over unless the flag asks for them. The search upwards below also
    // works from a hidden node.
    EXPECT_EQ(root.GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Probe>(true), &inHidden);
    EXPECT_EQ(hidden.GetComponentInParent<Other>(), &other);

    // Component is the base of both types, so the probe and the other one are both found.
    std::vector<Component*> all;
    root.GetComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), 2u);

    // A weak handle, taken before the destroy: it can still be asked afterwards, when the
    // reference itself must not be used.
    const auto alive = other.Liveness();
    a.DestroyComponent(other);
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(a.GetComponent<Other>(), nullptr);
}

}  // namespace
}  // namespace orbalune::engine
