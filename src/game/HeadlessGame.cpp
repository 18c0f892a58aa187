/*
 * Plays the game scene without a window, one fixed frame at a time, with a clock that moves only
 * when a frame is stepped. The constructor prepares clock, data folder and store before it makes
 * the scene; Boot then runs the start-up, StartLevel enters a level, and the player's moves
 * follow. Moves that have to wait go through StepUntil, which steps frames until a condition holds
 * or a frame limit runs out. Step also presses the popups' buttons after each frame, so waiting
 * alone carries the game past them. CellCodes and StateJson only read the state and step no
 * frames.
 */
#include "game/HeadlessGame.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>

#include "board/CellControl.h"
#include "engine/store/PreferenceStore.h"
#include "game/DailyMissionSlots.h"
#include "game/PrefKeys.h"
#include "level/CSVReader.h"
#include "level/CellCode.h"
#include "shooter/BubbleControl.h"
#include "ui/PopupManager.h"

namespace orbalune {

namespace {

// A scale of 100 keeps two decimals: 0.237 becomes 23.7, then 24, then 0.24. The value is widened
// to double first, so the JSON shows 0.24 and not the longer digits of the nearest float.
double Rounded(float value, double scale) {
    return std::round(static_cast<double>(value) * scale) / scale;
}

// Only these index ranges are marked, 0 to 7 and 0 to 30. A tutorial with a higher index would
// still open and change what a script plays.
void MarkTutorialsShown(engine::PreferenceStore& store) {
    for (const auto& key : PrefKeys::kTutorialBooster) {
        store.Set(key, true);
    }
    for (int i = 0; i < 8; ++i) {
        store.Set(PrefKeys::Tutorial0(i), true);
    }
    for (int i = 0; i <= 30; ++i) {
        store.Set(PrefKeys::Tutorial1(i), true);
    }
}

}  // namespace

// The seed acts by shifting the start time by that many ticks. The remainder keeps the shift below
// 2^40, so it fits the signed type, and seeds that lie 2^40 apart give the same start: 2^40 + 1
// plays as 1.
HeadlessGame::HeadlessGame(const HeadlessGameOptions& options)
    : clock(engine::DateTime::FromParts(2024, 3, 1, 9)
                .AddTicks(static_cast<std::int64_t>(options.seed % (std::uint64_t{1} << 40U)))) {
    if (options.clockLocal) {
        // The same shift is added to a chosen date, so different seeds still differ there.
        clock.SetLocal(options.clockLocal->AddTicks(
            static_cast<std::int64_t>(options.seed % (std::uint64_t{1} << 40U))));
    }
    clockSpeed = options.clockSpeed;
    // Must come before the scene is made: its constructor takes the address of the runtime's wall
    // clock and hands it to the managers.
    runtime.SetWallClock(clock);
    // These two are static and shared by the whole process, so games alive at the same time have
    // to use the same data folder.
    CSVReader::isLevelEditor = false;
    CSVReader::resourcesFolder = options.dataDir;
    // A store handed in is not owned, and the scene keeps a reference to it, so it must outlive
    // this object.
    engine::PreferenceStore& store = options.store != nullptr ? *options.store : memoryStore;
    // A returning player: the very first start would drop straight into level 1.
    store.Set(PrefKeys::kFirstStart, false);
    // A fresh store plays as a player who has seen every level-start tutorial, unless asked
    // for them: a booster tutorial fills a gauge, which would change what a script plays.
    if (options.store == nullptr && !options.tutorials) {
        MarkTutorialsShown(store);
    }
    scene = std::make_unique<GameScene>(runtime, store);
    scene->resourceManager.buildPictures = options.pictures;
    scene->gameManager.levelFileOverride = options.levelFile;
}

// The scene goes first because its destructor still uses the runtime; whatever sequences it did
// not stop itself end after that.
HeadlessGame::~HeadlessGame() {
    scene.reset();
    runtime.sequences().StopEverything();
}

// The clock moves before the frame, so the frame already sees the new time. clockSpeed scales only
// this wall clock: at 60, one frame moves it by 60 fixed steps while the frame itself stays one
// step long.
void HeadlessGame::Step(int frames) {
    for (int f = 0; f < frames; ++f) {
        clock.AdvanceSeconds(static_cast<double>(engine::Time::kFixedStep) * clockSpeed);
        runtime.Step();
        TapThrough();
    }
}

// Drives the scene it owns.
// NOLINTNEXTLINE(readability-make-member-function-const)
void HeadlessGame::TapThrough() {
    // Each check below stands alone and reads the state afresh, so a popup opened by one tap can
    // be answered by a later check in the same frame.
    GameManager& game = scene->gameManager;
    UIManager& ui = scene->uiManager;
    // The start popup is left alone until the level is in play and its opening has finished.
    if (ui.startPopupShown && game.inGame && !game.isGameStarting) {
        game.TutorialOpen();
    }
    // The tutorials' buttons, as a player reads and goes on.
    if (ui.tutorialWindowShown) {
        ui.popups()->OnButton_Game_TutorialShowed();
    }
    // One press a frame, however many of the panels are marked as shown.
    if (std::ranges::find(game.itemTutorialPanelShown, true) != game.itemTutorialPanelShown.end()) {
        ui.popups()->OnButton_Game_TutorialOff();
    }
    if (game.isShowItemTutorialPopup) {
        ui.popups()->OnButton_Game_ItemTutorialPopup();
    }
    if (ui.failPopupShown) {
        game.LevelFail();
    }
    if (tapOffers && game.rewardBoxWindowShown) {
        game.RewardBoxClose(false);
    }
    if (tapOffers && game.luckyWheelWindowShown) {
        game.LuckyWheelTaken();
    }
}

// Tests before it steps, so a condition that already holds costs no frame. With a limit of 2 it
// tests, steps, tests, steps and tests a last time. On false the game simply stays where the last
// frame left it.
bool HeadlessGame::StepUntil(const std::function<bool()>& done, int limit) {
    for (int f = 0; f < limit; ++f) {
        if (done()) {
            return true;
        }
        Step();
    }
    return done();
}

bool HeadlessGame::Boot() {
    scene->Start();
    return StepUntil([this] { return scene->Started(); }, kBootFrameLimit);
}

bool HeadlessGame::StartLevel(int level) {
    GameManager& game = scene->gameManager;
    game.level = level;
    game.GameStart();
    // Ended stops the wait too, so a level that drops out does not use up the frame limit. The
    // second look at ReadyToShoot tells which of the two it was.
    const bool ready = StepUntil([this] { return ReadyToShoot() || Ended(); }, kBootFrameLimit);
    return ready && ReadyToShoot();
}

std::string HeadlessGame::StartRefusal() const {
    const std::string& refusal = scene->gameManager.levelRefusal;
    // No refusal on record means the level file was accepted and the wait for the first shot is
    // what failed.
    return refusal.empty() ? "it started but never came to its first shot" : refusal;
}

// Level, board, launcher and start popup must all be at rest. With no bubbles left this stays
// false, which is why the waits also watch Waiting or Ended. A new state that blocks firing
// belongs here, or Shoot will aim too early.
bool HeadlessGame::ReadyToShoot() const {
    const GameManager& game = scene->gameManager;
    const BubbleShooter& s = scene->bubbleShooter;
    return game.inGame && !game.isGameStarting && !game.nextTurning && !game.clear &&
           !scene->cellManager.cellMove && s.shootAble && !s.isShooting && !s.bubbleColorChanging &&
           s.FlyingBubble() == nullptr && s.leftBubbleCount > 0 &&
           !scene->uiManager.startPopupShown;
}

bool HeadlessGame::Failed() const {
    return scene->uiManager.failWindowShown || scene->uiManager.failPopupShown;
}

// A cleared level has ended only once its window is in front; until then inGame may be false while
// clear is true. Not being in a level at all, as on the main screen, counts as ended too.
bool HeadlessGame::Ended() const {
    return scene->uiManager.FrontWindow() == "clear" || Failed() ||
           (!scene->gameManager.inGame && !scene->gameManager.clear);
}

bool HeadlessGame::Waiting() const {
    return Ended() || scene->uiManager.continueWindowShown ||
           scene->gameManager.rewardBoxWindowShown || scene->gameManager.luckyWheelWindowShown;
}

// Drives the scene it owns.
// NOLINTNEXTLINE(readability-make-member-function-const)
void HeadlessGame::Aim(engine::Vec2 direction) {
    // Only the direction counts, not its length: (0, 2) puts the finger 20 straight above the
    // launcher. The first call presses, and further calls while the finger is down just redraw the
    // guide line.
    BubbleShooter& s = scene->bubbleShooter;
    const engine::Vec2 point = s.ShooterPosition() + direction.Normalized() * kAimReach;
    s.SetPointer(point, true);
    if (!s.pointerDown) {
        s.PointerDown();
    } else {
        s.DrawGuideLine();
    }
}

bool HeadlessGame::Release() {
    BubbleShooter& s = scene->bubbleShooter;
    // A shot is recognised by the counter changing across PointerUp. The launcher point is read
    // beforehand, since the release may change the guide. When nothing was fired, the record of
    // the last shot stays as it was.
    const int before = s.shootCount;
    const engine::Vec2 launcher = s.SegmentStart(0);
    s.PointerUp();
    if (s.shootCount == before) {
        return false;
    }
    lastLauncher = launcher;
    lastTarget = s.targetCellControl != nullptr ? s.targetCellControl->cellNumber : -1;
    // The booster left with this shot, so a later Cancel must not try to put it back.
    readiedBooster = -1;
    return true;
}

bool HeadlessGame::Shoot(engine::Vec2 direction) {
    // A player waits for the launcher (a swap or a continue may still be finishing), but not
    // for an offer that waits for a choice.
    StepUntil([this] { return ReadyToShoot() || Waiting(); }, kShotFrameLimit);
    Aim(direction);
    if (!Release()) {
        return false;
    }
    // Frames until the shot is resolved: the next shot ready, or the level waits or ended.
    Step();
    // StepUntil tests before stepping, so the single frame above keeps it from judging the shot
    // before any time has passed.
    StepUntil([this] { return ReadyToShoot() || Waiting(); }, kShotFrameLimit);
    // True says that a bubble was fired, even if the frame limit ran out afterwards. ReadyToShoot
    // and Waiting tell how the shot came out.
    return true;
}

// Drives the scene it owns.
// NOLINTNEXTLINE(readability-make-member-function-const)
void HeadlessGame::Swap() {
    // Only begins the swap and steps no frames; the next Shoot or Booster waits for it to finish.
    scene->bubbleShooter.BubbleChangeStart();
}

bool HeadlessGame::Booster(int n) {
    const GameManager& game = scene->gameManager;
    BubbleShooter& s = scene->bubbleShooter;
    // The range is checked first because n is then used as an index.
    if (n < 0 || n >= BubbleShooter::kBoosterCount ||
        !game.itemUseAble[static_cast<std::size_t>(n)]) {
        return false;
    }
    // The booster button, once the launcher is free, pressed as a player does: with no stock
    // and no full gauge it opens the buy window instead of readying anything.
    StepUntil([this] { return ReadyToShoot() || Waiting(); }, kShotFrameLimit);
    s.SpecialBubbleReady(n);
    // The number the shooter now holds shows whether the press readied this booster.
    if (s.specialBubbleNumber != n) {
        return false;
    }
    readiedBooster = n;
    return true;
}

// The pointer is marked as off before it is lifted, where Aim marks it as on; this order is what
// lets PointerUp pass without a shot. Only a booster readied through Booster and not yet fired is
// put back.
void HeadlessGame::Cancel() {
    BubbleShooter& s = scene->bubbleShooter;
    s.SetPointer({}, false);
    if (s.pointerDown) {
        s.PointerUp();
    }
    if (readiedBooster >= 0) {
        s.SpecialBubbleCancel();
        readiedBooster = -1;
    }
}

// Only "decline" steps a frame here. After "coins" or "video" the next Shoot does the waiting. An
// unknown choice gives false and changes nothing.
bool HeadlessGame::Continue(std::string_view choice) {
    GameManager& game = scene->gameManager;
    UIManager& ui = scene->uiManager;
    if (!ui.continueWindowShown) {
        return false;
    }
    if (choice == "coins") {
        return game.PlusShootBubbleCoin();
    }
    if (choice == "video") {
        if (!game.continueRewardButtonShown) {
            return false;
        }
        game.PlusShootBubbleReward();
        return true;
    }
    if (choice == "decline") {
        game.PlusBubbleWindowClose();
        Step();
        return true;
    }
    return false;
}

std::string HeadlessGame::CellCodes() const {
    const CellManager& cells = scene->cellManager;
    // At least 1, so the division by the width below can't be by zero.
    const int width = std::max(1, cells.GridWidth());
    int last = -1;
    for (int i = cells.CellCount() - 1; i >= 0; --i) {
        if (cells.Cell(i)->BubbleOn) {
            last = i;
            break;
        }
    }
    // Rounded up to whole rows: with width 11 and the last bubble in cell 25, 25 / 11 + 1 = 3
    // rows, so 33 cells. The cell count caps it, and a board without bubbles gives an empty
    // string.
    const int end = last < 0 ? 0 : std::min(cells.CellCount(), (last / width + 1) * width);
    if (end == 0) {
        return {};
    }
    // Each code and the ';' after it, the last without.
    constexpr std::size_t kStride = CellCode::kLength + 1;
    // Filled with ';' up front, so only the codes need writing. Code i starts at i * kStride, and
    // the length less one drops the separator after the last code. CopyCellCode writes straight
    // into this buffer and must keep to kLength characters.
    std::string out(static_cast<std::size_t>(end) * kStride - 1, ';');
    for (int i = 0; i < end; ++i) {
        cells.CopyCellCode(i, &out[static_cast<std::size_t>(i) * kStride]);
    }
    return out;
}

std::string HeadlessGame::StateJson() const {
    const GameManager& game = scene->gameManager;
    const BubbleShooter& s = scene->bubbleShooter;
    const bool over = scene->uiManager.clearWindowShown || scene->uiManager.failWindowShown;
    // While the level runs, the stars reached so far are counted; once a result window is shown,
    // the final starCount is used.
    const int stars =
        over ? game.starCount
             : static_cast<int>(std::count(game.starGet.begin(), game.starGet.end(), true));
    nlohmann::ordered_json j;
    j["shot"] = s.shootCount;
    j["shotsLeft"] = s.leftBubbleCount;
    j["score"] = game.score;
    j["displayScore"] = game.displayScore;
    j["combo"] = game.comboCount;
    j["gauges"] = {Rounded(game.itemGaugeValue[0], 100.0), Rounded(game.itemGaugeValue[1], 100.0)};
    j["stars"] = stars;
    j["clear"] = game.clear;
    j["failed"] = Failed();
    j["window"] = scene->uiManager.FrontWindow();
    j["current"] = s.bubbleColorNum[0];
    j["next"] = s.bubbleColorNum[1];
    j["booster"] = s.specialBubbleNumber;
    if (game.IsHitTargetMission()) {
        j["hitPoints"] = game.m_nLeftHitCount;
    } else {
        j["hitPoints"] = nullptr;
    }
    j["grid"] = scene->cellManager.GridWidth();
    j["launcher"] = {Rounded(lastLauncher.x, 1000.0), Rounded(lastLauncher.y, 1000.0)};
    j["target"] = lastTarget;
    // Filled in after the dump: cell codes and ';' need no escaping, and escaping them one
    // character at a time was most of the cost of a state line.
    j["cells"] = "";
    nlohmann::ordered_json stock = nlohmann::ordered_json::array();
    for (int i = 0; i < 4; ++i) {
        // Read from the store, not from the manager; without a store each count is 0.
        stock.push_back(game.preferenceStore != nullptr
                            ? game.preferenceStore->Get(PrefKeys::SpecialBubbleItemCount(i))
                            : 0);
    }
    j["stock"] = stock;
    j["coins"] = game.coin;
    nlohmann::ordered_json missions = nlohmann::ordered_json::array();
    if (game.preferenceStore != nullptr) {
        for (const DailyMissionSlotView& v :
             ReadDailyMissionSlots(*game.preferenceStore, game.missionInfoTable())) {
            nlohmann::ordered_json m;
            m["slot"] = v.slot;
            m["id"] = v.id;
            m["kind"] = static_cast<int>(v.kind);
            m["target"] = v.target;
            m["progress"] = v.progress;
            m["needed"] = v.needed;
            m["reward"] = RewardTypeName(v.reward);
            m["complete"] = v.complete;
            missions.push_back(std::move(m));
        }
    }
    j["missions"] = missions;
    std::string out = j.dump();
    // The text searched for is 10 characters long, "cells":"" with its quotes, so inserting at its
    // start plus 9 puts the codes between the last two quotes. If the text is not found, the codes
    // go in the ordinary, slower way.
    constexpr std::string_view kCells = R"("cells":"")";
    const std::size_t at = out.find(kCells);
    if (at == std::string::npos) {
        j["cells"] = CellCodes();
        return j.dump();
    }
    out.insert(at + kCells.size() - 1, CellCodes());
    return out;
}

bool HeadlessGame::CollectMission(int slot, std::string& why) {
    GameManager& game = scene->gameManager;
    const GameManager::DailyMissionReward r = game.CollectDailyMission(slot);
    // Written on success as well, so the reason means something only when the result is false.
    why = r.refusal;
    return r.granted;
}

}  // namespace orbalune
