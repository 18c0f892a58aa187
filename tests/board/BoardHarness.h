#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "board/CellControl.h"
#include "board/CellMaker.h"
#include "board/CellManager.h"
#include "board/IAchievementReporter.h"
#include "board/IBoardAudio.h"
#include "board/IBoardShooter.h"
#include "board/ResourceManager.h"
#include "engine/Runtime.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/scene/Node.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "game/GameManager.h"

namespace orbalune::test {

// A launcher stand-in: holds the shot's colour and booster number and records what the board
// asks of it.
class FakeShooter final : public IBoardShooter {
public:
    // -1 is a plain shot; numbers from 0 on are boosters.
    int special = -1;
    int color = 0;
    engine::Vec2 guide{0.0f, 1.0f};
    std::vector<int> colors;
    int colorSetCalls = 0;
    int shootReadyCalls = 0;
    bool shootAble = false;
    bool isShooting = false;
    int boosterLandings = 0;
    engine::Vec2 collector{0.0f, -12.0f};

    // Room for six colours is taken up front, so filling the pool does not allocate while a test
    // counts allocations.
    FakeShooter() { colors.reserve(6); }

    [[nodiscard]] int ShotSpecialNumber() const override { return special; }
    void SetShotSpecialNumber(int number) override { special = number; }
    [[nodiscard]] int ShotColorNumber() const override { return color; }
    [[nodiscard]] engine::Vec2 LastGuideVector() const override { return guide; }
    std::vector<int>& BubbleOnColorNumberPool() override { return colors; }
    void ColorSet() override { ++colorSetCalls; }
    [[nodiscard]] engine::Vec2 CollectorPosition() const override { return collector; }
    void SetShootAble(bool value) override { shootAble = value; }
    void SetIsShooting(bool value) override { isShooting = value; }
    void ShootAbleTrue() override { shootAble = true; }
    void ShootReady() override { ++shootReadyCalls; }
    void AttachLauncherToCamera(bool /*hitTargetLevel*/) override {}
    void SpecialBubblePop(CellControl& /*cell*/, int /*number*/) override { ++boosterLandings; }
    int lightningEffects = 0;
    void RestartLightningEffect(engine::Vec2 /*at*/) override { ++lightningEffects; }
};

struct SoundLog final : IBoardAudio {
    std::vector<std::string> played;
    // The same reasoning holds for the log: 4096 entries fit without growing, and the names are
    // short enough for the common standard libraries to keep inside the string object.
    SoundLog() { played.reserve(4096); }
    void PopSoundPlay() override { played.emplace_back("pop"); }
    void ChainSoundPlay() override { played.emplace_back("chain"); }
    void IceSoundPlay() override { played.emplace_back("ice"); }
    void GlueSoundPlay() override { played.emplace_back("glue"); }
    void BubbleSoundPlay() override { played.emplace_back("bubble"); }
    void CloudSoundPlay() override { played.emplace_back("cloud"); }
    void BlackHoleSoundPlay() override { played.emplace_back("blackhole"); }
    void BS3_SoundPlay(int) override { played.emplace_back("bs3"); }
    void SpeCialBubbleSoundPlay(int) override { played.emplace_back("special"); }
    void ShootSoundSoundPlay() override { played.emplace_back("shoot"); }
    void BubbleRotateSoundSoundPlay() override { played.emplace_back("rotate"); }
    void StarSoundPlay(int) override { played.emplace_back("star"); }
};

struct AchievementLog final : IAchievementReporter {
    std::vector<int> reported;
    AchievementLog() { reported.reserve(4096); }
    void ReportAchievement(int achievement) override { reported.push_back(achievement); }
};

// The board with its collaborators, built headless: grids, pools, walls and the frame loop.
class BoardHarness {
public:
    engine::Runtime runtime;
    engine::FakeWallClock clock;
    engine::CollisionWorld world;
    engine::Node root{"Board"};
    engine::Node camera{"Camera"};
    engine::MemoryPreferenceStore store;
    ResourceManager resources;
    GameManager game;
    CellManager cells;
    CellMaker maker;
    FakeShooter shooter;
    SoundLog sounds;
    AchievementLog achievements;

    // Collaborators and pointers are set before maker.Initialize() and CreateGrid(), which build
    // the pools and cells from them. The fixed seed makes random picks repeat from run to run.
    // With the default of 90 rows each grid gets ten more, so the 11-wide and 21-wide grids hold
    // 1100 + 2100 = 3200 cells.
    explicit BoardHarness(int gridY = 90, bool editorBuild = true) {
        runtime.SetWallClock(clock);
        runtime.random().Seed(7);
        world.Reserve(4000, 256);
        game.random = &runtime.random();
        game.preferenceStore = &store;
        game.achievementReporters = {&achievements};
        game.gridSizeY = gridY;
        maker.Link(cells, game, shooter, resources, world, runtime);
        cells.audioManager = &sounds;
        cells.wallClock = &clock;
        cells.cameraTransform = &camera;
        maker.editorBuild = editorBuild;
        maker.Initialize(root);
        runtime.Register(engine::FramePhase::Update,
                         [this](const engine::Time& time) { cells.Tick(time); });
        maker.CreateGrid(game.gridSizeX, gridY);
        // The grid is built over several frames. The limit of 30 keeps a load that does not finish
        // from hanging the test.
        for (int i = 0; i < 30 && maker.isLoading; ++i) {
            runtime.Step();
        }
    }

    // Makes the grid of a level the active one, as the level setup does, and empties it.
    void Level(int gridX, EMission mission, int gridY = 90) {
        game.gridSizeX = gridX;
        game.gridSizeY = gridY;
        game.m_eMission = mission;
        maker.CreateGridBySync(gridX, gridY, mission);
        maker.SetCellBoxPosition({gridX % 2 == 1 ? -0.25f : 0.25f, 0.0f});
        for (int i = 0; i < cells.CellCount(); ++i) {
            // The cells are reused from level to level, so bubbles left by an earlier board have
            // to be emptied here.
            cells.Cell(i)->SetContent(false, -1, -1, 0, -1);
        }
        // This pool points at cells that were clouds on the former board. Write() only appends to
        // it, so it has to start empty.
        game.cloudCellControlPool.clear();
    }

    // Writes the codes from cell 0 on, one row per string (codes separated by ';').
    void Write(const std::vector<std::string>& rows) {
        // The index runs on from row to row and is not realigned, so each string needs exactly
        // gridSizeX codes. On an 11-wide board the second string then starts at cell 11. Cells
        // after the last code keep their content.
        int i = 0;
        for (const std::string& row : rows) {
            std::string_view rest = row;
            while (!rest.empty()) {
                const std::size_t cut = rest.find(';');
                const std::string_view code = rest.substr(0, cut);
                cells.WriteCellCode(i, code);
                CellControl* c = cells.Cell(i);
                if (c->BubbleOn && c->specialBubbleNumber[0] == 4) {
                    // Writing a cloud again without Level() in between adds the same cell a second
                    // time.
                    game.cloudCellControlPool.push_back(c);
                }
                ++i;
                rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
            }
        }
    }

    // The shot lands in a cell, as the flying bubble's trigger would make it.
    void Shoot(int cellNumber, int color, int special = -1) {
        // The board asks the shooter for colour and booster while the bubble lands, so both are
        // set before BubblePlace(). The pop count and combo flag belong to one shot and are reset
        // with it.
        shooter.color = color;
        shooter.special = special;
        cells.cellPopCount = 0;
        game.comboCountUp = false;
        cells.Cell(cellNumber)->BubblePlace();
    }

    // What the turn cycle does after the pops: floating check, then the scroll and clear check.
    void EndTurn() {
        cells.UnconnectedCellCheck();
        cells.CellBoxPositionSet(false);
    }

    void Step(int frames = 1) { runtime.StepFrames(frames); }
    // Steps until the board handed the turn back (or the frame limit).
    int StepUntilTurn(int limit = 600) {
        // The count is taken on entry, so only a turn handed back during the steps ends the loop.
        // If Shoot() already did so, as beside a black hole, the loop runs to the limit. A result
        // equal to the limit can thus mean that no turn came.
        const int before = game.nextTurnCount;
        int frames = 0;
        while (game.nextTurnCount == before && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }

    // Rows of canonical codes, as written.
    [[nodiscard]] std::vector<std::string> Read(int rowCount) const {
        std::vector<std::string> rows;
        const int w = game.gridSizeX;
        for (int r = 0; r < rowCount; ++r) {
            std::string row;
            for (int c = 0; c < w; ++c) {
                if (c > 0) {
                    row += ';';
                }
                // Cells are numbered row by row: row 2, column 3 of an 11-wide board is cell 2 *
                // 11 + 3 = 25.
                row += cells.ReadCellCode(r * w + c);
            }
            rows.push_back(row);
        }
        return rows;
    }
    [[nodiscard]] int Score() const { return game.score; }
    // The pointer is not checked, so the index must name a cell of the active grid.
    [[nodiscard]] CellControl& Cell(int i) const { return *cells.Cell(i); }
};

// A row of W codes: every cell empty except those given as (column, code).
inline std::string Row(int width, std::initializer_list<std::pair<int, const char*>> cells) {
    std::string row;
    for (int c = 0; c < width; ++c) {
        if (c > 0) {
            row += ';';
        }
        const char* code = "X-1-10x";
        // The search does not stop at a match, so the last entry for a column wins, and columns
        // outside the row are ignored. Row(3, {{1, "O-1-10x"}}) gives "X-1-10x;O-1-10x;X-1-10x".
        for (const auto& [column, given] : cells) {
            if (column == c) {
                code = given;
            }
        }
        row += code;
    }
    return row;
}

}  // namespace orbalune::test
