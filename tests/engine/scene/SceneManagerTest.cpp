/*
 * Drives a SceneManager through loads, unloads, searches and deferred destruction, and reads the
 * outcome from its scenes and from a journal that components and scene content write to. A scene
 * is registered as a name with a function that fills it. LoadScene and UnloadScene only queue a
 * request; ApplyPending carries it out, or the end of a Runtime step once AttachTo has been
 * called. A test therefore has to apply or step before it looks for the change. Nodes in the
 * persistent scene outlast the loads of other scenes.
 */
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Runtime.h"

namespace orbalune::engine {
namespace {

struct Journal {
    std::vector<std::string> lines;
};

struct Probe : Component {
    Journal* journal;
    std::string tag;
    // Opts in to Update, which the runtime tests expect to see in the journal.
    Probe(Journal& j, std::string t) : journal(&j), tag(std::move(t)) { receivesUpdates = true; }
    void Update(const Time&) override { journal->lines.push_back(tag + ":update"); }
    void OnDestroy() override { journal->lines.push_back(tag + ":destroy"); }
};

// The scene's managers: must still exist while its nodes are destroyed.
struct Managers : SceneContent {
    Journal* journal;
    explicit Managers(Journal& j) : journal(&j) {}
    // Written from the destructor, so the line's place in the journal shows when the content is
    // freed compared with the nodes' OnDestroy.
    ~Managers() override { journal->lines.emplace_back("content:gone"); }
};

class Scenes : public ::testing::Test {
protected:
    // Declared before scenes and so destroyed after it: probes and content that go down with the
    // manager still have a journal to write to.
    Journal j;
    SceneManager scenes;

    void SetUp() override {
        scenes.Register("01.TitleScene",
                        [this](Scene& s) { s.AddRoot("Splash").AddComponent<Probe>(j, "title"); });
        scenes.Register("02.GameScene", [this](Scene& s) {
            // The scene takes over ownership; a test gets at the content through the scene.
            s.SetContent(std::make_unique<Managers>(j));
            s.AddRoot("Board").AddComponent<Probe>(j, "game");
        });
    }
};

TEST_F(Scenes, SingleLoadReplacesAndUnloadDestroysNodesBeforeContent) {
    scenes.LoadScene("01.TitleScene");
    EXPECT_FALSE(scenes.IsLoaded("01.TitleScene"));  // requests wait for the frame's end
    scenes.ApplyPending();
    EXPECT_TRUE(scenes.IsLoaded("01.TitleScene"));

    // Without a mode the load is a single one, which takes the title scene out.
    scenes.LoadScene("02.GameScene");
    scenes.ApplyPending();
    EXPECT_FALSE(scenes.IsLoaded("01.TitleScene"));
    EXPECT_EQ(&scenes.activeScene(), scenes.GetScene("02.GameScene"));
    EXPECT_NE(scenes.GetScene("02.GameScene")->Content<Managers>(), nullptr);

    // True means the request was accepted; the scene goes with the next ApplyPending.
    EXPECT_TRUE(scenes.UnloadScene("02.GameScene"));
    scenes.ApplyPending();
    EXPECT_EQ(scenes.sceneCount(), 0u);
    // With no scene loaded the persistent one stands in as the active scene, though sceneCount
    // leaves it out.
    EXPECT_EQ(&scenes.activeScene(), &scenes.persistentScene());
    EXPECT_EQ(j.lines, (std::vector<std::string>{"title:destroy", "game:destroy", "content:gone"}));
}

TEST_F(Scenes, UnknownOrDoubleRequestsAreRefused) {
    EXPECT_FALSE(scenes.LoadScene("99.Nowhere"));
    // Registered but not loaded, so there is nothing to unload.
    EXPECT_FALSE(scenes.UnloadScene("02.GameScene"));
    scenes.LoadScene("02.GameScene");
    // The same scene is already waiting to be loaded. Carried out twice, it would leave two probes
    // instead of one.
    scenes.LoadScene("02.GameScene", LoadSceneMode::Additive);
    scenes.ApplyPending();
    std::vector<Probe*> found;
    scenes.FindComponents(found);
    EXPECT_EQ(found.size(), 1u);
}

TEST_F(Scenes, AdditiveScenesAndPersistentNodesAreSearchedTogether) {
    scenes.LoadScene("01.TitleScene");
    scenes.LoadScene("02.GameScene", LoadSceneMode::Additive);
    scenes.ApplyPending();
    Node& splash = *scenes.GetScene("01.TitleScene")->root().FindChild("Splash");
    // Inner's parent is splash itself, so the call moves splash with its child. It takes effect at
    // once, without ApplyPending.
    scenes.DontDestroyOnLoad(*splash.AddChild("Inner").parent());
    EXPECT_EQ(splash.scene(), &scenes.persistentScene());

    scenes.LoadScene("02.GameScene");  // single: the title scene goes, the kept node stays
    scenes.ApplyPending();
    std::vector<Probe*> found;
    scenes.FindComponents(found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->tag, "game");
    EXPECT_EQ(found[1]->tag, "title");  // the persistent scene comes last
}

TEST_F(Scenes, DeferredDestroyAndFrameHooksThroughTheRuntime) {
    Runtime runtime;
    scenes.AttachTo(runtime);
    scenes.LoadScene("02.GameScene");
    runtime.Step();  // loads at the end of this frame
    ASSERT_TRUE(scenes.IsLoaded("02.GameScene"));
    j.lines.clear();

    Node& board = *scenes.GetScene("02.GameScene")->root().FindChild("Board");
    // Two probes on one node, to show the order of the hooks among components.
    board.AddComponent<Probe>(j, "second");
    scenes.Destroy(board);
    scenes.Destroy(board);  // twice is once
    // Destroy is deferred, so the node can still be used until the frame ends.
    EXPECT_EQ(board.name, "Board");
    runtime.Step();
    // The doomed node still gets this frame's updates, in the order the probes were added; they
    // are then destroyed in reverse order, once each.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"game:update", "second:update", "second:destroy",
                                                 "game:destroy"}));
    EXPECT_EQ(scenes.GetScene("02.GameScene")->root().childCount(), 0u);
    j.lines.clear();
    runtime.Step();
    EXPECT_TRUE(j.lines.empty());
}

TEST_F(Scenes, FindByNameSeesShownNodesAndByPathHiddenOnes) {
    // Registering a known name again replaces the function from SetUp.
    scenes.Register("02.GameScene", [](Scene& s) {
        Node& canvas = s.AddRoot("Canvas");
        Node& popup = canvas.AddChild("Popup");
        popup.AddChild("Close");
        popup.SetActive(false);
        canvas.AddChild("Close");
    });
    scenes.LoadScene("02.GameScene");
    scenes.ApplyPending();
    // The Close inside the hidden popup comes first in the tree, but a search by plain name passes
    // it over.
    Node* shown = scenes.Find("Close");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->parent()->name, "Canvas");
    Node* hidden = scenes.Find("Canvas/Popup/Close");
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->parent()->name, "Popup");
    EXPECT_EQ(scenes.Find("02.GameScene"), nullptr);  // the container is not a node of the scene
    EXPECT_EQ(scenes.Find("Canvas/Nope"), nullptr);
    EXPECT_EQ(scenes.Find(""), nullptr);
}

// Unloads its own scene from a frame hook, as the back key of a test play does.
struct UnloadsOwnScene : Component {
    UnloadsOwnScene() { receivesUpdates = true; }
    void Update(const Time&) override {
        // Called while this very component is being updated. Because the unload waits for the
        // frame's end, the node isn't freed under its own running hook.
        node().scene()->manager()->UnloadScene(node().scene()->name());
    }
};

TEST_F(Scenes, SceneCanUnloadItselfFromItsOwnHook) {
    scenes.Register("02.GameScene",
                    [](Scene& s) { s.AddRoot("Back").AddComponent<UnloadsOwnScene>(); });
    Runtime runtime;
    scenes.AttachTo(runtime);
    scenes.LoadScene("02.GameScene");
    // The scene is loaded at the end of this step, after the updates, so the hook first runs in
    // the next one.
    runtime.Step();
    ASSERT_TRUE(scenes.IsLoaded("02.GameScene"));
    runtime.Step();
    EXPECT_FALSE(scenes.IsLoaded("02.GameScene"));
}

}  // namespace
}  // namespace orbalune::engine
