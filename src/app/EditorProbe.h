#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "common/CodeManager.h"

namespace orbalune {
class EditorManager;
class EditorScreen;
}  // namespace orbalune

namespace orbalune::engine {
class SceneManager;
}  // namespace orbalune::engine

namespace orbalune::app {

// What a play-testing script needs to see of the level editor in its window, written as one
// JSON file a few times a second when ORBALUNE_PLAYTEST_PROBE names the file (the same variable
// as the game's probe): the level and its state, the open window, the log line, the tool and
// the palette, the values, the undo counts, every widget shown with its caption and its rect,
// and where the cells in view stand. Rects and points are window pixels from the top-left
// corner. The script clicks and types with the real mouse and keyboard; nothing here presses
// anything.
class EditorProbe {
public:
    ORB_LOG_CLASS(EditorProbe);

    static constexpr int kFramesPerWrite = 6;
    // A huge grid in view still lists at most this many cells.
    static constexpr std::size_t kMaxCells = 4000;
    // And the codes of at most this many filled cells.
    static constexpr std::size_t kMaxCodes = 20000;

    explicit EditorProbe(std::filesystem::path file) : file_(std::move(file)) {}

    // Counts the frame and writes every few frames.
    void Tick(const EditorManager& manager, const EditorScreen& screen,
              const engine::SceneManager& scenes);
    // The state as it would be written now.
    [[nodiscard]] std::string Json(const EditorManager& manager, const EditorScreen& screen,
                                   const engine::SceneManager& scenes) const;

private:
    std::filesystem::path file_;
    int frame_ = 0;
};

}  // namespace orbalune::app
