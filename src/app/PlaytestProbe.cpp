/*
 * Watches a running level, plans a suggested shot for it and turns both into JSON text at a fixed
 * rhythm of ticks. Tick is the entry: when the launcher is ready and its shot has no plan yet,
 * PlanShot sweeps the launcher's own guide line over a fan of aims and scores the landing cells;
 * on one tick in six, Json puts the scene and the stored plan into one object. The plan outlives
 * the tick that made it, so Json still reports the last one while a bubble flies. The sweep
 * borrows the launcher's pointer state, so it runs only while no pointer is down and clears that
 * state before it returns.
 */
#include "app/PlaytestProbe.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string_view>
#include <system_error>
#include <vector>

#include "board/CellControl.h"
#include "board/CellManager.h"
#include "engine/scene/Button.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Layout.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/GameScene.h"
#include "game/LevelBot.h"
#include "level/CsvWriter.h"
#include "shooter/BubbleShooter.h"

namespace orbalune::app {

namespace {

constexpr int kFramesPerWrite = 6;
// PlanShot divides by this count minus one, so it must stay above 1. Being odd, it gives the sweep
// an exact middle: index 80 has t = 80 / 160 = 0.5.
constexpr int kAimCount = 161;
// Distance from the launcher to each simulated pointer. The plan reports these points, so best and
// worst are places to aim at, not the positions of the landing cells.
constexpr float kAimReach = 20.0f;

// True only when nothing stands in the way of a new shot: the level runs, no turn or cell movement
// is in progress, no bubble flies and at least one is left. A held pointer and a chosen booster
// are not looked at here; Tick tests those itself before it plans.
bool ReadyToShoot(const GameScene& scene) {
    const GameManager& game = scene.gameManager;
    const BubbleShooter& s = scene.bubbleShooter;
    return game.inGame && !game.isGameStarting && !game.nextTurning && !game.clear &&
           !scene.cellManager.cellMove && s.shootAble && !s.isShooting && !s.bubbleColorChanging &&
           s.FlyingBubble() == nullptr && s.leftBubbleCount > 0 && !scene.uiManager.startPopupShown;
}

// Walks up from the node, putting each parent's name in front, and stops short of the root because
// the loop needs a parent that has a parent itself. With Root > Menu > Play the result is
// "Menu/Play"; a direct child of the root gives just its own name.
std::string Path(const engine::Node& node) {
    std::string path = node.name;
    for (const engine::Node* p = node.parent(); p != nullptr && p->parent() != nullptr;
         p = p->parent()) {
        path.insert(0, "/");
        path.insert(0, p->name);
    }
    return path;
}

}  // namespace

// An unset variable and one set to nothing both give the empty path.
std::filesystem::path PlaytestProbe::FileFromEnvironment() {
    const char* file = std::getenv("ORBALUNE_PLAYTEST_PROBE");
    return file != nullptr ? std::filesystem::path(file) : std::filesystem::path();
}

int PlaytestProbe::DailyMissionFromEnvironment() {
    const char* text = std::getenv("ORBALUNE_PLAYTEST_DAILY");
    if (text == nullptr) {
        return 0;
    }
    int type = 0;
    const std::string_view view(text);
    const auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), type);
    // The number must fill the whole text, since from_chars stops quietly at the first other
    // character: "3" gives 3, while "3x", " 3", "5" and an empty text give 0.
    return ec == std::errc() && end == view.data() + view.size() && type >= 1 && type <= 4 ? type
                                                                                           : 0;
}

void PlaytestProbe::PlanShot(GameScene& scene) {
    BubbleShooter& s = scene.bubbleShooter;
    const CellManager& cells = scene.cellManager;
    const bool mission = scene.gameManager.IsHitTargetMission();
    const engine::Vec2 launcher = s.ShooterPosition();
    // Cleared first, so a sweep that finds no landing cell leaves valid false instead of an older
    // shot's aim.
    plan_ = Plan{};
    // The landing cell of every aim of the sweep; the launcher picks one only while the
    // pointer is held.
    std::vector<const CellControl*> landing(kAimCount, nullptr);
    std::vector<engine::Vec2> points(kAimCount);
    s.pointerDown = true;
    for (int a = 0; a < kAimCount; ++a) {
        // Runs from 0 to 1 with both ends included: index 0 is the bot's minimum angle, index 160
        // its maximum, and each step is 1/160 of the range.
        const float t = static_cast<float>(a) / static_cast<float>(kAimCount - 1);
        const float degrees = LevelBot::kMinAngleDegrees +
                              (LevelBot::kMaxAngleDegrees - LevelBot::kMinAngleDegrees) * t;
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        const auto i = static_cast<std::size_t>(a);
        points[i] = launcher + engine::Vec2{std::cos(radians), std::sin(radians)} * kAimReach;
        // The order matters: the pointer is set, the guide line is drawn for it, and only then is
        // the target read. Reading it before the draw would pair this point with the previous
        // aim's cell.
        s.SetPointer(points[i], true);
        s.DrawGuideLine();
        landing[i] = s.targetCellControl;
    }
    // Back to no aim: the guide goes away until the player touches the field.
    s.pointerDown = false;
    s.SetPointer({}, false);
    s.DrawGuideLine();
    s.SetTargetCellNull(false);

    // A mouse lands within a pixel of the aim; take aims whose neighbours land alike when any.
    double worst = 0.0;
    // The second round, which takes every aim with a landing cell, runs only when the first found
    // no stable one.
    for (const bool stableOnly : {true, false}) {
        for (int a = 0; a < kAimCount; ++a) {
            const auto i = static_cast<std::size_t>(a);
            const CellControl* target = landing[i];
            if (target == nullptr) {
                continue;
            }
            // For landings A A A B, only index 1 is stable: index 0 has no left neighbour, and 2
            // and 3 each have a neighbour that lands elsewhere. The two ends of the sweep are
            // never stable.
            const bool stable =
                a > 0 && a + 1 < kAimCount && landing[i - 1] == target && landing[i + 1] == target;
            if (stableOnly && !stable) {
                continue;
            }
            const double worth =
                LevelBot::ScoreLanding(cells, *target, s.bubbleColorNum[0], mission);
            // The first candidate becomes both best and worst, which is why valid is set only
            // after both tests. The comparisons are strict, so among equal worths the aim met
            // first in the sweep is kept.
            if (!plan_.valid || worth > plan_.bestWorth) {
                plan_.best = points[i];
                plan_.bestWorth = worth;
                plan_.bestCell = target->cellNumber;
            }
            if (!plan_.valid || worth < worst) {
                plan_.worst = points[i];
                plan_.worstCell = target->cellNumber;
                worst = worth;
            }
            plan_.valid = true;
        }
        if (plan_.valid) {
            break;
        }
    }
}

void PlaytestProbe::Tick(GameScene& scene, const engine::Camera& camera,
                         const engine::SceneManager& scenes) {
    const BubbleShooter& s = scene.bubbleShooter;
    // A held pointer belongs to the player and PlanShot would overwrite it. A booster number of 0
    // or more also holds planning back, as the scoring is given only the colour in slot 0.
    if (ReadyToShoot(scene) && !s.pointerDown && s.specialBubbleNumber < 0) {
        // Joins the shot count and the loaded colour, so a change of colour at the same count
        // plans again: count 3 with colour 2 gives 27, with colour 4 it gives 29. Colours 0 to 6
        // keep the keys of different counts apart, and none of them equals the initial -1.
        const int key = s.shootCount * 8 + s.bubbleColorNum[0] + 1;
        if (key != plannedShot_) {
            plannedShot_ = key;
            PlanShot(scene);
        }
    }
    // Counted on every tick, before the test, so the first write comes on the sixth tick. Planning
    // above does not wait for this rhythm.
    if (++frame_ % kFramesPerWrite != 0) {
        return;
    }
    // Replaced whole, so a script never reads half a state.
    std::string error;
    CsvWriter::WriteFile(file_, Json(scene, camera, scenes), error);
}

std::string PlaytestProbe::Json(GameScene& scene, const engine::Camera& camera,
                                const engine::SceneManager& scenes) const {
    const GameManager& gm = scene.gameManager;
    const UIManager& ui = scene.uiManager;
    const BubbleShooter& s = scene.bubbleShooter;
    const CellManager& cells = scene.cellManager;
    const engine::Vec2 screen = scenes.screenSize();
    const engine::Vec2 eye = camera.node().WorldPosition();
    const engine::Vec2 launcher = s.ShooterPosition();
    using nlohmann::json;
    json j;
    j["frame"] = frame_;
    j["screen"] = {screen.x, screen.y};
    // The screen's place in the window, from the window's top-left corner (a window of
    // another shape shows it centred), and the window's size, in pixels.
    const engine::ScreenFit& fit = scenes.screenFit();
    const engine::Rect& area = fit.area();
    // The fit measures y from the bottom edge and the script wants it from the top: a window 1000
    // high with an area at y 150 and height 800 gives 1000 - 150 - 800 = 50.
    j["area"] = {area.x, fit.window().y - area.y - area.height, area.width, area.height};
    j["windowPixels"] = {fit.window().x, fit.window().y};
    j["camera"] = {{"size", camera.orthographicSize}, {"x", eye.x}, {"y", eye.y}};
    j["window"] = ui.FrontWindow();
    j["current"] = ui.currentWindow;
    j["flags"] = {{"startPopup", ui.startPopupShown},
                  {"continue", ui.continueWindowShown},
                  {"failPopup", ui.failPopupShown},
                  {"fail", ui.failWindowShown},
                  {"clearPopup", ui.clearPopupShown},
                  {"clearWindow", ui.clearWindowShown},
                  {"pause", ui.pauseWindowShown},
                  {"reward", ui.rewardWindowShown},
                  {"moreBubble", ui.moreBubbleWindowShown},
                  {"moreSpecial", ui.moreSpecialBubbleWindowShown},
                  {"tutorial", ui.tutorialWindowShown},
                  {"main", ui.mainCanvasShown},
                  {"inGame", gm.inGame},
                  {"clear", gm.clear},
                  {"rewardBox", gm.rewardBoxWindowShown},
                  {"luckyWheel", gm.luckyWheelWindowShown}};
    // The tutorial up now: its box (list, number), the booster one and its popup.
    j["tutorials"] = {{"box", {ui.bubbleTutorialList, ui.bubbleTutorialBox}},
                      {"booster", gm.itemTutorialNum},
                      {"boosterPanel", std::ranges::find(gm.itemTutorialPanelShown, true) !=
                                           gm.itemTutorialPanelShown.end()},
                      {"boosterPopup", gm.isShowItemTutorialPopup},
                      {"levelBox", gm.levelTutorialBoxShown},
                      {"hands", gm.tutorialHandShown},
                      {"rate", ui.rateWindowShown},
                      {"rateThanks", ui.rateThanksShown},
                      {"opinion", ui.opinionWindowShown}};
    j["consent"] = {{"ko", gm.gdprKoShown},
                    {"eu", gm.gdprEuShown},
                    {"toggles", gm.agreementToggles},
                    {"settled", scene.ConsentSettled()},
                    {"servicesStarted", scene.sdkManager.Started()}};
    j["ready"] = ReadyToShoot(scene);
    j["level"] = gm.level;
    j["mission"] = static_cast<int>(gm.m_eMission);
    j["score"] = gm.score;
    j["displayScore"] = gm.displayScore;
    j["stars"] = gm.starCount;
    j["coin"] = gm.coin;
    j["shots"] = s.leftBubbleCount;
    j["shotCount"] = s.shootCount;
    j["hit"] = gm.m_nLeftHitCount;
    j["maxHit"] = gm.m_nMaxLeftHitCount;
    j["regen"] = gm.m_nLeftRegenCount;
    j["moveMore"] = gm.moveMoreCount;
    j["colors"] = {s.bubbleColorNum[0], s.bubbleColorNum[1]};
    j["booster"] = s.specialBubbleNumber;
    j["stocks"] = s.specialBubbleCount;
    j["launcher"] = {launcher.x, launcher.y};
    // Copied from the last sweep, not worked out here. It belongs to the loaded bubble when
    // "ready" is true, "booster" is below 0 and no pointer is held; at other times it may be the
    // plan of an earlier shot.
    j["plan"] = {{"valid", plan_.valid},
                 {"best", {plan_.best.x, plan_.best.y}},
                 {"worst", {plan_.worst.x, plan_.worst.y}},
                 {"bestCell", plan_.bestCell},
                 {"worstCell", plan_.worstCell},
                 {"bestWorth", plan_.bestWorth}};
    json bubbles = json::array();
    for (int i = 0; i < cells.CellCount(); ++i) {
        const CellControl* c = cells.Cell(i);
        if (c == nullptr || !c->BubbleOn) {
            continue;
        }
        const engine::Vec2 p = c->Position();
        // A plain array of seven values, read by position: cell number, x, y, the two special
        // numbers, the two colours. A new value belongs at the end, or scripts would read the
        // wrong entries.
        bubbles.push_back({c->cellNumber, p.x, p.y, c->specialBubbleNumber[0],
                           c->specialBubbleNumber[1], c->colorNumber[0], c->colorNumber[1]});
    }
    // The count must be taken before the move on the next line, which leaves the array empty.
    j["bubbles"] = bubbles.size();
    j["cells"] = std::move(bubbles);
    json shown = json::array();
    std::vector<engine::Button*> buttons;
    scenes.FindComponents(buttons);
    for (const engine::Button* b : buttons) {
        // Leaves out buttons hidden by themselves or by a parent, and those without a rect to
        // measure. A button that is shown but cannot be pressed stays in the list with "on" false.
        if (!b->node().activeInHierarchy() || !b->node().rect) {
            continue;
        }
        const engine::Rect r = engine::WorldRect(b->node());
        shown.push_back({{"path", Path(b->node())},
                         {"x", r.x},
                         {"y", r.y},
                         {"w", r.width},
                         {"h", r.height},
                         {"on", b->IsInteractable()}});
    }
    j["buttons"] = std::move(shown);
    return j.dump() + "\n";
}

}  // namespace orbalune::app
