#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Image.h"
#include "engine/store/PreferenceStore.h"
#include "game/PrefKeys.h"
#include "ui/PlayScreenFixture.h"

namespace orbalune::test {
namespace {

// The start popup of a level shows the stars earned on it, as the map's start window does: a
// level never played shows three empty stars.
TEST(StartWindowStars, TheStarsAreTheStarsEarned) {
    for (const int earned : {0, 2, 3}) {
        SCOPED_TRACE(earned);
        GameHarness h(NoPopLevel(), 7, [earned](engine::PreferenceStore& store) {
            store.Set(PrefKeys::ClearStarCount(1), earned);
        });
        ASSERT_TRUE(h.game().Boot());
        h.gm().level = 1;
        h.gm().GameStart();
        for (int frame = 0; frame < 200 && !Shown(h.ui(), "game_ready"); ++frame) {
            h.game().runtime.Step();
        }
        ASSERT_TRUE(Shown(h.ui(), "game_ready"));
        h.game().runtime.Step();
        const engine::Node* panel = h.ui().Window("game_ready")->panel;
        std::string shown;
        for (int i = 0; i < 3; ++i) {
            const auto* star = panel->FindChild("Star_" + std::to_string(i));
            shown += star->GetComponent<engine::Image>()->pictureKey == "star_on" ? '*' : '.';
        }
        EXPECT_EQ(shown, std::string(static_cast<std::size_t>(earned), '*') +
                             std::string(static_cast<std::size_t>(3 - earned), '.'));
    }
}

}  // namespace
}  // namespace orbalune::test
