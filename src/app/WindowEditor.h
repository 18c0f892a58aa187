#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "app/EditorProbe.h"
#include "common/CodeManager.h"
#include "editor/EditorManager.h"
#include "engine/Runtime.h"
#include "engine/store/MemoryPreferenceStore.h"

namespace orbalune {
class EditorScreen;
class LanguageManager;
}  // namespace orbalune

namespace orbalune::engine {
class IDevice;
class Node;
class PreferenceStore;
}  // namespace orbalune::engine

namespace orbalune::app {

class WindowHost;

struct WindowEditorSetup {
    // The player's store: only the chosen language is read from it.
    engine::PreferenceStore* store = nullptr;
    // The data folder: its LevelData is edited in place, its string table gives the texts.
    std::filesystem::path dataDir;
    const engine::IDevice* device = nullptr;
    int level = 1;
    bool sound = false;
};

// The level editor in the window: its texts in the stored language, the editor and its
// screen, and test play, which loads the game scene beside the editor (hidden meanwhile) and
// unloads it when Escape brings the designer back. While the game plays, the window takes the
// shape of the phone chosen with the screen-mode toggles (the game lays itself out for a
// phone), and its own shape comes back after. Test play keeps its progress in a store of its
// own: the editor's game counts every level cleared and gives 99 of each booster, which must
// not reach the player's progress.
class WindowEditor final : public IEditorTestHost {
public:
    ORB_LOG_CLASS(WindowEditor);

    WindowEditor(WindowHost& host, const WindowEditorSetup& setup);
    ~WindowEditor() override;
    WindowEditor(const WindowEditor&) = delete;
    WindowEditor& operator=(const WindowEditor&) = delete;
    WindowEditor(WindowEditor&&) = delete;
    WindowEditor& operator=(WindowEditor&&) = delete;

    [[nodiscard]] EditorManager& manager() { return *manager_; }
    [[nodiscard]] EditorScreen& screen() { return *screen_; }
    [[nodiscard]] const LanguageManager* language() const { return language_; }

    bool BeginLoadGame() override;
    [[nodiscard]] bool GameLoaded() const override;

private:
    void Tick();
    void UseEditorLanguage();

    WindowHost& host_;
    WindowEditorSetup setup_;
    engine::MemoryPreferenceStore testStore_;
    engine::Node* languageRoot_ = nullptr;
    LanguageManager* language_ = nullptr;
    std::unique_ptr<EditorManager> manager_;
    std::unique_ptr<EditorScreen> screen_;
    bool loadPending_ = false;
    bool unloadPending_ = false;
    engine::ScopedFrameCallback tick_;
    // ORBALUNE_PLAYTEST_PROBE: the editor's state for a play-testing script, while the editor
    // shows (during test play the game's own probe writes the same file).
    std::optional<EditorProbe> probe_;
    engine::ScopedFrameCallback probeTick_;
};

}  // namespace orbalune::app
