#pragma once

// A launcher over a real grid of cells in a collision world, stepped by the engine's frame loop
// at 60 Hz. Boards are drawn as rows of characters: '.' empty, '0'..'5' a bubble of that colour.

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "board/CellControl.h"
#include "board/CellMaker.h"
#include "board/CellManager.h"
#include "board/ResourceManager.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/scene/Node.h"
#include "game/GameManager.h"
#include "shooter/BubbleControl.h"
#include "shooter/BubbleShooter.h"

namespace orbalune::testing {

struct LogLines : engine::ILogSink {
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    void Write(engine::LogLevel level, std::string_view line) override {
        lines.emplace_back(level, std::string(line));
    }
    [[nodiscard]] int Count(engine::LogLevel level, std::string_view part = {}) const {
        int n = 0;
        for (const auto& [l, text] : lines) {
            if (l == level && text.find(part) != std::string::npos) {
                ++n;
            }
        }
        return n;
    }
};

class ShooterRig {
public:
    engine::Runtime runtime;
    engine::CollisionWorld world;
    engine::Node root{"Scene"};
    GameManager gameManager;
    ResourceManager resourceManager;
    CellManager cellManager;
    CellMaker cellMaker;
    BubbleShooter shooter;
    int width = 11;
    std::vector<bool> initialContent;
    std::vector<int> initialColor;

    // A board of the given width and grid height (rows = 2 * (height / 2 + 5)), filled from the
    // drawn rows; cells below them are empty.
    explicit ShooterRig(int gridWidth, const std::vector<std::string>& board, int gridHeight = 10,
                        std::uint64_t seed = 7) {
        width = gridWidth;
        runtime.random().Seed(seed);
        gameManager.gridSizeX = width;
        gameManager.gridSizeY = gridHeight;
        gameManager.random = &runtime.random();
        gameManager.inGame = true;
        gameManager.m_eMission = width == 21 ? EMission::BOSS : EMission::NORMAL;
        cellMaker.Link(cellManager, gameManager, shooter, resourceManager, world, runtime);
        cellMaker.editorBuild = true;
        shooter.gameManager = &gameManager;
        shooter.cellManager = &cellManager;
        shooter.resourceManager = &resourceManager;
        shooter.Setup(runtime, world, root);
        cellMaker.Initialize(root);
        cellMaker.CreateGrid(11, gridHeight);
        cellMaker.CreateGridBySync(width, gridHeight, gameManager.m_eMission);
        cellMaker.SetCellBoxPosition({width % 2 == 1 ? -0.25f : 0.25f, 0.0f});
        Fill(board);
        shooter.CreateBubbleShooterEffect();
        // The launcher stands below the drawn rows, as a level start puts it.
        const float lowest = -0.866f * static_cast<float>(board.size());
        shooter.bubbleShooterTransform->localPosition = {0.0f, lowest - 9.0f};
        ReadyToShoot();
    }

    void Fill(const std::vector<std::string>& board) {
        for (int i = 0; i < cellManager.CellCount(); ++i) {
            const int row = i / width;
            const int column = i % width;
            char code = '.';
            if (row < static_cast<int>(board.size()) &&
                column < static_cast<int>(board[static_cast<std::size_t>(row)].size())) {
                code = board[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            }
            const bool on = code >= '0' && code <= '5';
            initialContent.push_back(on);
            initialColor.push_back(on ? code - '0' : -1);
            SetBubble(i, on, on ? code - '0' : -1);
        }
        cellManager.topCell = cellManager.Cell(0);
        cellManager.topCellIndex = 0;
        cellManager.bottomCellIndex = cellManager.CellCount() - 1;
    }

    CellControl* Cell(int i) { return cellManager.Cell(i); }

    void SetBubble(int i, bool on, int color = 0) {
        Cell(i)->SetContent(on, -1, -1, on ? color : -1, -1);
    }

    // Puts every cell back as the board was drawn and lets the last turn's work go.
    void RestoreBoard() {
        runtime.sequences().StopEverything();
        cellManager.StopColorPop();
        for (int i = 0; i < static_cast<int>(initialContent.size()); ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (Cell(i)->BubbleOn != initialContent[k] ||
                Cell(i)->colorNumber[0] != initialColor[k]) {
                SetBubble(i, initialContent[k], initialColor[k]);
            }
        }
        cellManager.lastLandCellControl = nullptr;
    }

    void ReadyToShoot() {
        shooter.shootAble = true;
        shooter.isShooting = false;
        shooter.bubbleColorChanging = false;
        shooter.leftBubbleCount = 1000;
        shooter.bubbleColorNum = {0, 1};
        gameManager.nextTurning = false;
        cellManager.cellMove = false;
    }

    [[nodiscard]] engine::Vec2 Launcher() const { return shooter.ShooterPosition(); }

    // A pointer far along the given angle (degrees from the +x axis) from the launcher.
    [[nodiscard]] engine::Vec2 PointerAt(float degrees, float reach = 40.0f) const {
        const float r = degrees * std::numbers::pi_v<float> / 180.0f;
        return Launcher() + engine::Vec2{std::cos(r), std::sin(r)} * reach;
    }

    void Press(engine::Vec2 pointer) {
        shooter.SetPointer(pointer, true);
        shooter.PointerDown();
        runtime.Step();
    }

    // Releases at the pointer; returns the target chosen at release (null when nothing fired).
    CellControl* Release(engine::Vec2 pointer) {
        shooter.SetPointer(pointer, true);
        shooter.PointerUp();
        return shooter.FlyingBubble() != nullptr ? shooter.targetCellControl : nullptr;
    }

    // Steps frames until the flying bubble is gone; false when it still flies after maxFrames.
    bool Fly(int maxFrames = 600) {
        for (int f = 0; f < maxFrames; ++f) {
            if (shooter.FlyingBubble() == nullptr) {
                return true;
            }
            runtime.Step();
        }
        return shooter.FlyingBubble() == nullptr;
    }
};

}  // namespace orbalune::testing
