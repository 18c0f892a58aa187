// orbalune screenshot --scene tutorial:KEY (every tutorial over the play screen of a level that
// has what it teaches) and --scene rate|rate_thanks|opinion (the rating windows over the level
// start window).

#include <array>
#include <cstdio>
#include <string>

#include "app/ScreenshotScene.h"
#include "app/WindowGame.h"
#include "engine/Runtime.h"
#include "game/GameScene.h"
#include "ui/MainScreen.h"
#include "ui/PopupManager.h"

namespace orbalune::app {

namespace {

// list 0 base specials and the targets, 1 overlays, 2 boosters, 3 the booster popup, 4 the
// level tutorial boxes; the level whose play screen stands behind.
constexpr std::array<TutorialScene, 32> kTutorials = {{
    {"blocker", 0, 0, 6},       {"hard_blocker", 0, 1, 6},
    {"duet", 0, 2, 6},          {"black_hole", 0, 3, 6},
    {"cloud", 0, 4, 6},         {"boss", 0, 5, 10},
    {"treasure", 0, 6, 10},     {"attack", 0, 7, 10},
    {"chain", 1, 0, 6},         {"glue", 1, 2, 6},
    {"web", 1, 3, 6},           {"ice", 1, 4, 6},
    {"counter", 1, 5, 6},       {"lightning_bubble", 1, 14, 6},
    {"curtain", 1, 23, 6},      {"mask", 1, 24, 6},
    {"morph", 1, 25, 6},        {"morph_bomb", 1, 26, 6},
    {"glue_bomb", 1, 27, 6},    {"colour_bomb", 1, 28, 6},
    {"ufo", 1, 29, 6},          {"mystery", 1, 30, 6},
    {"bomb", 2, 0, 3},          {"rainbow", 2, 1, 3},
    {"lightning", 2, 2, 3},     {"laser", 2, 3, 3},
    {"booster_popup", 3, 0, 3}, {"level_1", 4, 0, 1},
    {"level_2", 4, 1, 2},       {"level_3", 4, 2, 3},
    {"double_chain", 1, 1, 6},  {"counter_any", 1, 9, 6},
}};

}  // namespace

// The key must match an entry whole and in the same case: "tutorial:bomb" gives list 2, number 0
// over level 3. Another scene's name and an unknown key both come back as nothing, so the result
// alone does not tell them apart.
std::optional<TutorialScene> ParseTutorialScene(std::string_view scene) {
    constexpr std::string_view kPrefix = "tutorial:";
    if (!scene.starts_with(kPrefix)) {
        return std::nullopt;
    }
    const std::string_view key = scene.substr(kPrefix.size());
    for (const TutorialScene& t : kTutorials) {
        if (t.key == key) {
            return t;
        }
    }
    return std::nullopt;
}

// Joins the keys in table order, for a caller to list. Only the first key finds the text still
// empty, so no bar stands in front: "blocker|hard_blocker|duet" and so on.
std::string TutorialSceneKeys() {
    std::string keys;
    for (const TutorialScene& t : kTutorials) {
        keys += (keys.empty() ? "" : "|") + std::string(t.key);
    }
    return keys;
}

bool IsRateScene(std::string_view scene) {
    return scene == "rate" || scene == "rate_thanks" || scene == "opinion";
}

// Starts the level, waits for its start popup, then sets the flags of one tutorial by hand. The
// wait ends after 600 frames at the latest; running out of them is a failure only if the level is
// still not in play.
bool ShowTutorialScene(WindowGame& game, engine::Runtime& runtime, const TutorialScene& t) {
    GameManager& gm = game.scene().gameManager;
    UIManager& ui = game.scene().uiManager;
    gm.level = t.level;
    gm.GameStart();
    for (int f = 0; f < 600 && !(ui.startPopupShown && gm.inGame && !gm.isGameStarting); ++f) {
        runtime.Step();
    }
    if (!gm.inGame) {
        std::fprintf(stderr, "orbalune screenshot: level %d did not start\n", t.level);
        return false;
    }
    // The start popup is left as a player leaves it; then the tutorial asked for is put up.
    ui.startPopupShown = false;
    ui.OpenWindow("in_game");
    runtime.StepFrames(30);
    // Hiding comes after the 30 frames and before the switch: earlier, a tutorial raised during
    // those frames could stay up beside the one asked for; later, it would take that one down.
    gm.HideTutorials();
    switch (t.list) {
        case 0:
        case 1:
            // Both lists share one window, so the list has to be set along with the box: "glue" is
            // box 2 of list 1, while box 2 of list 0 is "duet".
            ui.bubbleTutorialList = t.list;
            ui.bubbleTutorialBox = t.num;
            ui.tutorialWindowShown = true;
            break;
        case 2:
            // The number indexes three flag arrays here and must fit each of them; the table's
            // entries for this list use 0 to 3.
            gm.itemTutorialNum = t.num;
            gm.itemTutorialPanelShown[static_cast<std::size_t>(t.num)] = true;
            gm.tutorialHandShown[static_cast<std::size_t>(t.num)] = true;
            gm.itemTutorialCounterShown[static_cast<std::size_t>(t.num)] = true;
            break;
        case 3:
            gm.itemTutorialNum = t.num;
            gm.isShowItemTutorialPopup = true;
            gm.tutorialHandShown[static_cast<std::size_t>(t.num)] = true;
            gm.itemTutorialCounterShown[static_cast<std::size_t>(t.num)] = true;
            break;
        default:
            // The table sends only list 4 here, with "level_1" to "level_3" as boxes 0 to 2. An
            // entry with a new list number would land here too unless it gets its own case.
            gm.levelTutorialBoxShown[static_cast<std::size_t>(t.num)] = true;
            break;
    }
    return true;
}

void ShowRateScene(MainScreen& main, UIManager& ui, std::string_view scene, int level) {
    main.missionWindow.MissionWindowOpen(level);
    if (scene == "opinion") {
        ui.OpinionWindowOpen();
        return;
    }
    ui.RateWindowOpen();
    // Set after the window is opened, and for both names, so "rate" clears a flag left from
    // before.
    ui.rateThanksShown = scene == "rate_thanks";
}

}  // namespace orbalune::app
