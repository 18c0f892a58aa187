#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Runtime.h"
#include "engine/Vec2.h"
#include "engine/WallClock.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "game/GameScene.h"

namespace orbalune {

struct HeadlessGameOptions {
    // Fixes the clock the game reseeds its generator from, so equal seeds play alike.
    std::uint64_t seed = 1;
    // The packaged data folder ("data"); its LevelData folder holds the levels and the summary.
    std::filesystem::path dataDir = "data";
    // A single level file played instead of the data folder's level.
    std::filesystem::path levelFile;
    // The player's progress; null: a fresh store in memory.
    engine::PreferenceStore* store = nullptr;
    // A fresh store's player meets the tutorials (false: has seen them all, as sim and the bot
    // play). A given store keeps what it holds either way.
    bool tutorials = false;
    // The local date and time the clock starts at (default 1 March 2024, 09:00), and the game
    // seconds it moves a frame's second.
    std::optional<engine::DateTime> clockLocal;
    double clockSpeed = 1.0;
    // The bubbles' picture nodes are built (false: a run nobody looks at, as sim and the bot
    // play; the game plays the same without them).
    bool pictures = true;
};

// The game scene run without a window, frame by frame, with a clock that moves only with the
// frames: what `orbalune sim` and the level bot play through. It taps through every popup that
// waits for a player, as a player would, except the continue offer, which waits for a choice.
class HeadlessGame {
public:
    ORB_LOG_CLASS(HeadlessGame);

    // Frames a shot may take from release to the next ready shot before it counts as stuck.
    static constexpr int kShotFrameLimit = 6000;
    static constexpr int kBootFrameLimit = 6000;
    // How far from the launcher the finger is put along the aim.
    static constexpr float kAimReach = 20.0f;

    explicit HeadlessGame(const HeadlessGameOptions& options);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;
    HeadlessGame(HeadlessGame&&) = delete;
    HeadlessGame& operator=(HeadlessGame&&) = delete;

    // Start-up up to the main window; false when it did not get there.
    bool Boot();
    // The play button of level n, then the start popup's play; steps until the first shot can
    // be fired. False when the level did not start.
    bool StartLevel(int level);
    // Why StartLevel gave false: the level file and its first fault when the game refused it.
    [[nodiscard]] std::string StartRefusal() const;

    // One frame (the clock moves with it), then the taps a player would make.
    void Step(int frames = 1);

    void Aim(engine::Vec2 direction);
    // Lifts the finger; true when a bubble was fired.
    bool Release();
    // Aim, release and frames until the next shot can be fired or the level waits or ended.
    bool Shoot(engine::Vec2 direction);
    void Swap();
    // Readies booster n; false when this level or the stock does not allow it.
    bool Booster(int n);
    // Lifts the finger without firing and puts a readied booster back.
    void Cancel();
    // The out-of-shots offer: "coins", "video" or "decline"; false when not possible now.
    bool Continue(std::string_view choice);
    // Daily-mission slot N's OK, as its card's button pays it; false with the reason.
    bool CollectMission(int slot, std::string& why);
    // Takes a prize as a player would: "reward_box" (every pick, then collect), "lucky_wheel"
    // (stop, and take it once it rests), "daily_bonus" or "free_coin" (from the main screen's
    // bonuses). False with the reason when it is not there to take.
    bool CollectReward(std::string_view what, std::string& why);

    [[nodiscard]] bool ReadyToShoot() const;
    // The level waits for a choice (continue offer) or has ended (clear, fail, left).
    [[nodiscard]] bool Waiting() const;
    [[nodiscard]] bool Ended() const;
    [[nodiscard]] bool Failed() const;

    // The state as one JSON object on one line.
    [[nodiscard]] std::string StateJson() const;
    // The active grid in cell codes joined by ';', up to the last row holding a bubble.
    [[nodiscard]] std::string CellCodes() const;

    engine::Runtime runtime;
    engine::FakeWallClock clock;
    double clockSpeed = 1.0;
    engine::MemoryPreferenceStore memoryStore;
    std::unique_ptr<GameScene> scene;

    // Where guide segment 0 started and the target cell when the last shot was released.
    engine::Vec2 lastLauncher{};
    int lastTarget = -1;
    // The booster readied by Booster, -1 none.
    int readiedBooster = -1;
    // The offers after a clear (reward box, lucky wheel) are left at once, as a player keen to
    // go on would; false leaves them open for a test to handle.
    bool tapOffers = true;

private:
    void TapThrough();
    bool StepUntil(const std::function<bool()>& done, int limit);
};

}  // namespace orbalune
