#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "common/CodeManager.h"
#include "editor/EditorBindings.h"
#include "editor/EditorManager.h"
#include "engine/Runtime.h"
#include "engine/Vec2.h"
#include "engine/scene/RectTransform.h"

namespace orbalune::engine {
class Canvas;
class InputRouter;
class Node;
class SceneManager;
}  // namespace orbalune::engine

namespace orbalune {

class EditorGridView;
class EditorManager;

// The level editor on screen: the grid in the world between the panels, the panels of tools,
// palette and values on a canvas laid out for a landscape desktop window (1600 x 900, matched
// to the height, never narrower than 1280 units so a portrait window keeps every panel), the
// windows and the hover text.
//
// Each frame it turns the pointer and the keys into the editor's calls (the pointer in world
// units, over the grid only where no widget lies, keys to the editor unless a text field takes
// them) and, late in the frame, reads the editor back into every widget and the grid view.
// Hidden while test play runs.
class EditorScreen {
public:
    ORB_LOG_CLASS(EditorScreen);

    static constexpr std::string_view kRootName = "00.LevelEditor";
    static constexpr float kReferenceWidth = 1600.0f;
    static constexpr float kReferenceHeight = 900.0f;
    static constexpr float kMinWidth = 1280.0f;

    EditorScreen(engine::Runtime& runtime, engine::SceneManager& scenes,
                 engine::InputRouter& router, EditorManager& manager);
    ~EditorScreen();
    EditorScreen(const EditorScreen&) = delete;
    EditorScreen& operator=(const EditorScreen&) = delete;
    EditorScreen(EditorScreen&&) = delete;
    EditorScreen& operator=(EditorScreen&&) = delete;

    [[nodiscard]] engine::Node& root() const { return *root_; }
    [[nodiscard]] engine::Node& canvasNode() const { return *canvasNode_; }
    [[nodiscard]] const EditorGridView& gridView() const { return *grid_; }
    // The free area between the panels, in screen pixels.
    [[nodiscard]] engine::Rect GridArea() const;

    // The frame's two halves; the runtime runs them, tests may too.
    void HandleInput();
    void Refresh();

private:
    void Build();
    void Layout();
    void HandleKeys();
    void Hover(engine::Vec2 pointer);
    void FillStrokeGap(const EditorPointer& pointer);

    engine::SceneManager& scenes_;
    engine::InputRouter& router_;
    EditorManager& manager_;
    EditorBindings bindings_;
    engine::Node* root_ = nullptr;
    engine::Node* canvasNode_ = nullptr;
    engine::Canvas* canvas_ = nullptr;
    engine::Node* tooltip_ = nullptr;
    engine::Node* tooltipText_ = nullptr;
    std::unique_ptr<EditorGridView> grid_;
    engine::Vec2 laidOut_{};
    // A click whose up came in the same frame as its down: held for that frame, released in
    // the next, so the tools see it as any press.
    bool quickClickUp_ = false;
    // Where the held stroke was last frame, in world units.
    std::optional<engine::Vec2> lastStroke_;
    engine::ScopedFrameCallback input_;
    engine::ScopedFrameCallback refresh_;
};

}  // namespace orbalune
