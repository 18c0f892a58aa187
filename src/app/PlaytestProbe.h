#pragma once

#include <filesystem>
#include <string>

#include "common/CodeManager.h"
#include "engine/Vec2.h"

namespace orbalune {
class GameScene;
}  // namespace orbalune

namespace orbalune::engine {
class Camera;
class SceneManager;
}  // namespace orbalune::engine

namespace orbalune::app {

// What a play-testing script needs to see of the window game, written as one JSON file a few
// times a second when ORBALUNE_PLAYTEST_PROBE names the file: the front window, the state of
// the level, the camera, every button shown with its screen rect, and the shot the level bot
// would pick (and the one it would like least). The script aims and taps with the real mouse;
// nothing here presses anything.
class PlaytestProbe {
public:
    ORB_LOG_CLASS(PlaytestProbe);

    explicit PlaytestProbe(std::filesystem::path file) : file_(std::move(file)) {}

    // Off unless the variable names a file.
    static std::filesystem::path FileFromEnvironment();
    // ORBALUNE_PLAYTEST_DAILY: the daily-mission type (1 to 4) the window game starts its level
    // as; 0 when unset or not a type.
    static int DailyMissionFromEnvironment();

    void Tick(GameScene& scene, const engine::Camera& camera, const engine::SceneManager& scenes);

private:
    struct Plan {
        bool valid = false;
        engine::Vec2 best;
        engine::Vec2 worst;
        int bestCell = -1;
        int worstCell = -1;
        double bestWorth = 0.0;
    };
    void PlanShot(GameScene& scene);
    std::string Json(GameScene& scene, const engine::Camera& camera,
                     const engine::SceneManager& scenes) const;

    std::filesystem::path file_;
    int frame_ = 0;
    // The plan holds for the shot being readied; a new shot count asks again.
    int plannedShot_ = -1;
    Plan plan_;
};

}  // namespace orbalune::app
