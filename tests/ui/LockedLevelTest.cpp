#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Button.h"
#include "ui/LevelMapTestFixture.h"

namespace orbalune::testing {
namespace {

// A locked level on the map wears a padlock, and its press answers with a shake and the error
// sound instead of opening its window; an open level has no padlock.
TEST(LockedLevel, APadlockAndAShakeWithTheErrorSound) {
    LevelMapFixture f(50, 4);
    f.screen->ScrollToLevel(6);
    LevelButtonManager* open = f.Button(5);
    LevelButtonManager* locked = f.Button(6);
    ASSERT_NE(open, nullptr);
    ASSERT_NE(locked, nullptr);
    EXPECT_FALSE(open->lockIcon->activeSelf());
    EXPECT_TRUE(locked->lockIcon->activeSelf());
    EXPECT_TRUE(f.Button(50) == nullptr || f.Button(50)->lockIcon->activeSelf());

    f.audio.effects.clear();
    ASSERT_TRUE(locked->node().GetComponent<engine::Button>()->Press());
    EXPECT_FALSE(f.screen->missionWindow.shown());
    EXPECT_TRUE(locked->shaking());
    EXPECT_EQ(f.audio.Clips(), std::vector<std::string>{"error"});

    // The open level opens and does not shake.
    ASSERT_TRUE(open->node().GetComponent<engine::Button>()->Press());
    EXPECT_TRUE(f.screen->missionWindow.shown());
    EXPECT_FALSE(open->shaking());
}

}  // namespace
}  // namespace orbalune::testing
