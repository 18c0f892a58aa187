/*
 * Checks how two kinds of singleton holder are found, made and lost as scenes change, using a
 * fixture with a scene manager and two empty scenes. Instance depends on the manager given to
 * SingletonScenes::Set, so the fixture sets it for each test and clears it afterwards. Lines
 * records the level and text of each log line, because the tests tell outcomes apart by the exact
 * message as well as by the pointer returned. The last test covers a component that takes its
 * whole node tree into the persistent scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CodeManager.h"
#include "common/DontDestroyObject.h"
#include "common/SingletonInScene.h"
#include "common/SingletonMono.h"
#include "engine/scene/SceneManager.h"

namespace orbalune {
namespace {

struct Lines : engine::ILogSink {
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    void Write(engine::LogLevel level, std::string_view line) override {
        lines.emplace_back(level, line);
    }
    [[nodiscard]] bool Has(engine::LogLevel level, const std::string& text) const {
        for (const auto& [l, t] : lines) {
            if (l == level && t == text) {
                return true;
            }
        }
        return false;
    }
};

// With no instance in the scene, this kind is made in the persistent scene and survives a change,
// while SceneHolder is made in the active scene and goes with it.
struct RefHolder : SingletonMono<RefHolder> {
    ORB_LOG_CLASS(RefHolder);
};
struct SceneHolder : SingletonInScene<SceneHolder> {
    ORB_LOG_CLASS(SceneHolder);
};

// One scene manager per test, with "Editor" and "Game" scenes to move between.
class Singletons : public ::testing::Test {
protected:
    Lines sink;
    // Declared after sink, which it refers to, so it is destroyed first.
    engine::ScopedLogSink scoped{sink};
    std::unique_ptr<engine::SceneManager> scenes = std::make_unique<engine::SceneManager>();

    void SetUp() override {
        scenes->Register("Editor", [](engine::Scene&) {});
        scenes->Register("Game", [](engine::Scene&) {});
        scenes->LoadScene("Editor");
        scenes->ApplyPending();
        SingletonScenes::Set(scenes.get());
        // A static flag outlives a test: one left set would make Instance return null in the next.
        RefHolder::applicationIsQuitting = false;
    }
    void TearDown() override {
        // The scenes go first, since destroying a holder can raise the quitting flag, which is
        // then cleared last.
        scenes.reset();
        SingletonScenes::Set(nullptr);
        RefHolder::applicationIsQuitting = false;
    }
    void SwitchTo(const char* name) {
        scenes->LoadScene(name);
        scenes->ApplyPending();
    }
};

TEST_F(Singletons, MonoMadeOnceKeptAcrossScenesAndLogged) {
    RefHolder* first = RefHolder::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->node().name, "(singleton) RefHolder");
    EXPECT_EQ(first->node().scene(), &scenes->persistentScene());
    EXPECT_TRUE(sink.Has(engine::LogLevel::Info,
                         "[Singleton] An instance of RefHolder is needed in the scene, so "
                         "'(singleton) RefHolder' was created with DontDestroyOnLoad."));
    SwitchTo("Game");
    EXPECT_EQ(RefHolder::Instance(), first);
    // Only the creation was logged; the scene change and the second Instance call added nothing.
    EXPECT_EQ(sink.lines.size(), 1u);
}

TEST_F(Singletons, MonoFoundInTheSceneIsUsedAsIs) {
    RefHolder& placed = scenes->activeScene().AddRoot("Refs").AddComponent<RefHolder>();
    EXPECT_EQ(RefHolder::Instance(), &placed);
    EXPECT_TRUE(sink.lines.empty());
}

TEST_F(Singletons, MonoAfterItsInstanceWasDestroyedReturnsNoneAndWarns) {
    RefHolder& placed = scenes->activeScene().AddRoot("Refs").AddComponent<RefHolder>();
    ASSERT_EQ(RefHolder::Instance(), &placed);
    SwitchTo("Game");  // the editor scene and its holder go
    EXPECT_TRUE(RefHolder::applicationIsQuitting);
    // Leaves just the warning of the refused call to be counted.
    sink.lines.clear();
    EXPECT_EQ(RefHolder::Instance(), nullptr);
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines[0].first, engine::LogLevel::Warning);
    EXPECT_EQ(sink.lines[0].second,
              "[Singleton] Instance 'RefHolder' already destroyed on application quit. Won't "
              "create again - returning null.");
    std::vector<RefHolder*> all;
    scenes->FindComponents(all, true);
    EXPECT_TRUE(all.empty());  // nothing was made
}

TEST_F(Singletons, DuplicatesLogTheErrorAndGiveTheFirst) {
    // A and C are added before their duplicates, so they are the ones expected back, with one
    // error for each kind.
    engine::Scene& s = scenes->activeScene();
    RefHolder& a = s.AddRoot("A").AddComponent<RefHolder>();
    s.AddRoot("B").AddComponent<RefHolder>();
    SceneHolder& c = s.AddRoot("C").AddComponent<SceneHolder>();
    s.AddRoot("D").AddComponent<SceneHolder>();
    const std::string error =
        "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
        "Reopenning the scene might fix it.";
    EXPECT_EQ(RefHolder::Instance(), &a);
    EXPECT_EQ(SceneHolder::Instance(), &c);
    ASSERT_EQ(sink.lines.size(), 2u);
    EXPECT_EQ(sink.lines[0], std::make_pair(engine::LogLevel::Error, error));
    EXPECT_EQ(sink.lines[1], std::make_pair(engine::LogLevel::Error, error));
}

TEST_F(Singletons, InSceneMadeInTheActiveSceneWarnsAndIsRemadeAfterAChange) {
    SceneHolder* first = SceneHolder::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->node().scene(), scenes->GetScene("Editor"));
    const std::string warning =
        "[Singleton] An instance of SceneHolder is needed in the scene, so '(singleton) "
        "SceneHolder' was created. But please create instance in the scene edit.";
    EXPECT_EQ(sink.lines.back(), std::make_pair(engine::LogLevel::Warning, warning));
    EXPECT_EQ(SceneHolder::Instance(), first);

    // Here the holder's loss blocks nothing: unlike with RefHolder, the next Instance makes a new
    // one in Game.
    SwitchTo("Game");
    SceneHolder* second = SceneHolder::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->node().scene(), scenes->GetScene("Game"));
}

TEST_F(Singletons, WithoutASceneManagerNothingIsMade) {
    // The fixture's manager still exists; only the way to it is taken away.
    SingletonScenes::Set(nullptr);
    EXPECT_EQ(SceneHolder::Instance(), nullptr);
    EXPECT_EQ(sink.lines.back().first, engine::LogLevel::Error);
}

TEST_F(Singletons, DontDestroyObjectSurvivesSceneChangesAndSaysGoodbye) {
    engine::Node& root = scenes->activeScene().AddRoot("Audio");
    engine::Node& child = root.AddChild("Player");
    // Added to the child, yet the whole tree moves: Audio is later found under the persistent root
    // at the same address.
    child.AddComponent<DontDestroyObject>();
    EXPECT_EQ(child.scene(), &scenes->persistentScene());
    SwitchTo("Game");
    EXPECT_EQ(scenes->persistentScene().root().FindChild("Audio"), &root);
    EXPECT_TRUE(sink.lines.empty());
    scenes->persistentScene().root().DestroyChild(root);
    ASSERT_EQ(sink.lines.size(), 1u);
    // The line names the node that holds the component, not the destroyed root.
    EXPECT_EQ(sink.lines[0].second, "Destroy : [Player]");
}

}  // namespace
}  // namespace orbalune
