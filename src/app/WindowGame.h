#pragma once

#include <filesystem>
#include <memory>

#include "common/CodeManager.h"

namespace orbalune {
class GameScene;
}  // namespace orbalune

namespace orbalune::engine {
class Camera;
class IDevice;
class InputRouter;
class Node;
class PreferenceStore;
class Runtime;
class SceneManager;
}  // namespace orbalune::engine

namespace orbalune::app {

// The game scene in the window: a camera on the scene's camera node sized by the screen setup,
// a full-screen play area that hands the mouse to the launcher, and, until the windows have
// their own screens, the taps through the start and tutorial popups that a player would make.
// Starts the given level once the start-up is done; level 0 stays on the main screen. For the
// level editor's test play the level reader stays in editor mode and the game opens the
// editor's level itself.
class WindowGame {
public:
    ORB_LOG_CLASS(WindowGame);

    WindowGame(engine::Runtime& runtime, engine::SceneManager& scenes, engine::InputRouter& router,
               engine::PreferenceStore& store, const std::filesystem::path& dataDir, int level,
               const engine::IDevice* device = nullptr, bool levelEditor = false);
    ~WindowGame();
    WindowGame(const WindowGame&) = delete;
    WindowGame& operator=(const WindowGame&) = delete;
    WindowGame(WindowGame&&) = delete;
    WindowGame& operator=(WindowGame&&) = delete;

    [[nodiscard]] const engine::Node& root() const;
    [[nodiscard]] GameScene& scene();

private:
    struct State;
    void Tick();

    std::unique_ptr<State> state_;
};

}  // namespace orbalune::app
