#pragma once

namespace orbalune::engine {
class Node;
}  // namespace orbalune::engine

namespace orbalune {

class EditorBindings;
class EditorManager;

// The editor screen's panels, each built once into the box it is given (its top-left corner
// is the panel's origin) with the engine's widgets. Every widget writes into the editor
// through its operations and is read back from it each frame through the bindings.
class EditorPanels {
public:
    // Panel widths and heights in canvas units.
    static constexpr float kPaletteWidth = 332.0f;
    static constexpr float kColumnWidth = 300.0f;
    static constexpr float kPanelHeight = 788.0f;
    static constexpr float kTopBarHeight = 52.0f;
    static constexpr float kBottomBarHeight = 44.0f;

    // Left: tools, brush points, palette, preview and counts.
    static void Palette(engine::Node& panel, EditorManager& m, EditorBindings& b);
    // Right, first column: the level's values, boosters, rewards, difficulty, mission, queue.
    static void Values(engine::Node& panel, EditorManager& m, EditorBindings& b);
    // Right, second column: grid size and operations, test play options, export, problems.
    static void Grid(engine::Node& panel, EditorManager& m, EditorBindings& b);
    // The top bar (level, navigation, save, test, undo, help, version) and the log line.
    static void TopBar(engine::Node& bar, EditorManager& m, EditorBindings& b);
    static void BottomBar(engine::Node& bar, EditorManager& m, EditorBindings& b);
    // The question, help and recovery windows over everything, each shown while it is the
    // editor's open window.
    static void Popups(engine::Node& layer, EditorManager& m, EditorBindings& b);
};

}  // namespace orbalune
