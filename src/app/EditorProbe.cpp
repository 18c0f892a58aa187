/*
 * Turns the live state of the level editor into one JSON object and writes it to a file on every
 * sixth frame. Tick counts frames and decides when to write, while Json gathers the state from the
 * manager, the screen and the scene tree without changing them. The helpers above them turn enums
 * into fixed words and scene nodes into widget entries. Scene rectangles and points have y growing
 * upwards, so each is flipped against the screen height before it is written.
 */
#include "app/EditorProbe.h"

#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>

#include "editor/EditorGridView.h"
#include "editor/EditorManager.h"
#include "editor/EditorScreen.h"
#include "engine/scene/Button.h"
#include "engine/scene/Camera.h"
#include "engine/scene/InputField.h"
#include "engine/scene/Layout.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Toggle.h"
#include "level/CsvWriter.h"

namespace orbalune::app {

namespace {

using nlohmann::json;

// There is no default case, so a compiler that checks enum switches can point at a newly added
// popup. Until it gets a case here, such a value reads as "none".
const char* PopupName(EditorPopup popup) {
    switch (popup) {
        case EditorPopup::SaveQuestion:
            return "save";
        case EditorPopup::TestQuestion:
            return "test";
        case EditorPopup::GridQuestion:
            return "grid";
        case EditorPopup::Help:
            return "help";
        case EditorPopup::Recover:
            return "recover";
        case EditorPopup::None:
            break;
    }
    return "none";
}

// PEN shares the final return with any value that has no case, so an unlisted tool is reported as
// "pen".
const char* ToolName(DrawingTool tool) {
    switch (tool) {
        case DrawingTool::BUCKET:
            return "bucket";
        case DrawingTool::LINE:
            return "line";
        case DrawingTool::COPY:
            return "copy";
        case DrawingTool::PEN:
            break;
    }
    return "pen";
}

std::string FieldName(EditorField field) {
    const int value = static_cast<int>(field);
    const int first = static_cast<int>(EditorField::Value0);
    // The value fields are named by their distance from Value0, so the enumerators Value0 to
    // Value11 must stay consecutive and in order. Value3, for example, gives "Value_3".
    if (value >= first && value <= static_cast<int>(EditorField::Value11)) {
        return "Value_" + std::to_string(value - first);
    }
    switch (field) {
        case EditorField::GridWidth:
            return "GridWidth";
        case EditorField::GridHeight:
            return "GridHeight";
        case EditorField::TargetLevel:
            return "TargetLevel";
        case EditorField::InsertCount:
            return "InsertCount";
        case EditorField::MoveCount:
            return "MoveCount";
        case EditorField::LastLevel:
            return "LastLevel";
        default:
            // A field without a name here gives an empty string, which is what "focused" then
            // holds.
            return {};
    }
}

// The node's path under `root`, as "TopBar/Save".
std::string PathUnder(const engine::Node& node, const engine::Node& root) {
    std::string path = node.name;
    // Climbs from the node to the root and puts each parent's name in front; the root's own name
    // is left out. If root is not an ancestor, the climb ends at the topmost node and its name is
    // included.
    for (const engine::Node* p = node.parent(); p != nullptr && p != &root; p = p->parent()) {
        path.insert(0, "/");
        path.insert(0, p->name);
    }
    return path;
}

// The first text shown in the node or under it: a button's or a toggle's caption.
std::string CaptionOf(const engine::Node& node) {
    std::string caption;
    node.VisitWhile([&caption](const engine::Node& n) {
        if (n.text && !n.text->text.empty()) {
            caption = n.text->text;
            // Returning false ends the walk, so a later text cannot replace the first one found.
            // Empty texts are passed over.
            return false;
        }
        return true;
    });
    return caption;
}

// Screen pixels (y up) to window pixels from the top-left corner.
json TopLeftRect(const engine::Rect& r, float screenHeight) {
    // The rectangle's y is its bottom edge, so its height is subtracted too to reach the top edge.
    // On a screen 900 high, y 100 with height 50 gives a top of 900 - 100 - 50 = 750.
    return {{"x", r.x}, {"y", screenHeight - r.y - r.height}, {"w", r.width}, {"h", r.height}};
}

json Widgets(const engine::Node& canvas, float screenHeight) {
    json widgets = json::array();
    // Every path of the callback returns true: a node that is no widget, or has no rectangle, adds
    // no entry but must not stop the walk, as widgets may come after it.
    canvas.VisitWhile([&](const engine::Node& node) {
        if (!node.rect) {
            return true;
        }
        const auto* button = node.GetComponent<engine::Button>();
        const auto* toggle = node.GetComponent<engine::Toggle>();
        const auto* field = node.GetComponent<engine::InputField>();
        if (button == nullptr && toggle == nullptr && field == nullptr) {
            return true;
        }
        json w = TopLeftRect(engine::WorldRect(node), screenHeight);
        w["name"] = PathUnder(node, canvas);
        // One node gives one entry. If it carried several of these components, button would win
        // over toggle and toggle over field.
        if (button != nullptr) {
            w["kind"] = "button";
            w["usable"] = button->IsInteractable();
            w["caption"] = CaptionOf(node);
        } else if (toggle != nullptr) {
            w["kind"] = "toggle";
            w["usable"] = toggle->IsInteractable();
            w["on"] = toggle->isOn();
            w["caption"] = CaptionOf(node);
        } else {
            w["kind"] = "field";
            w["usable"] = field->IsInteractable();
            w["text"] = field->text();
            w["focused"] = field->isFocused();
        }
        widgets.push_back(std::move(w));
        return true;
    });
    return widgets;
}

template <std::size_t N>
json Bools(const std::array<bool, N>& values) {
    json out = json::array();
    for (const bool b : values) {
        out.push_back(b);
    }
    return out;
}

}  // namespace

void EditorProbe::Tick(const EditorManager& manager, const EditorScreen& screen,
                       const engine::SceneManager& scenes) {
    // The counter is raised before the test, so the first write comes on frame 6, then 12, 18 and
    // so on. Frames between return before any JSON is built, which keeps their cost small.
    if (++frame_ % kFramesPerWrite != 0) {
        return;
    }
    // Replaced whole, so a script never reads half a state.
    std::string error;
    // A write that fails does not stop the editor; the state is built afresh and written again at
    // the next due frame.
    CsvWriter::WriteFile(file_, Json(manager, screen, scenes), error);
}

std::string EditorProbe::Json(const EditorManager& m, const EditorScreen& screen,
                              const engine::SceneManager& scenes) const {
    const engine::Vec2 size = scenes.screenSize();
    json j;
    j["scene"] = "editor";
    j["frame"] = frame_;
    j["screen"] = {size.x, size.y};
    j["started"] = m.started;
    j["busy"] = m.Busy();
    j["gridBuilding"] = m.cellMaker.isLoading;
    j["testPlay"] = m.hiddenForTest;
    j["level"] = m.level;
    j["levelLabel"] = m.levelLabel;
    j["labelColor"] = PrintLog::ColorName(m.levelLabelColor);
    j["levelEdit"] = m.levelEdit;
    j["popup"] = PopupName(m.popup);
    j["popupOn"] = m.isPopupOn;
    j["gridSizeX"] = m.gridSizeX;
    j["gridSizeY"] = m.gridSizeY;
    j["cellCount"] = m.cellControlPool.size();
    j["gridFields"] = {m.gridWidthField, m.gridHeightField};
    j["presets"] = Bools(m.presetToggle);
    j["targetLevelField"] = m.targetLevelField;
    // Nested pairs that each begin with a text key become a JSON object, whereas the plain lists
    // above, such as "screen", become arrays.
    j["log"] = {{"text", m.printLog.text},
                {"color", PrintLog::ColorName(m.printLog.color)},
                {"serial", m.printLog.serial}};
    j["tool"] = ToolName(m.currentTool);
    j["brushPoints"] = m.currentCursorCount;
    j["palette"] = {
        {"colour0", m.colorNumber_0},         {"colour1", m.colorNumber_1},
        {"special0", m.specialNumber_0},      {"special1", m.specialNumber_1},
        {"special0Toggle", m.special0Toggle}, {"special1Toggle", m.special1Toggle},
        {"count", m.countBubbleCount},        {"secondColourShown", m.secondColorBoxShown},
        {"overlayShown", m.special1BoxShown}};
    j["counts"] = m.displayCount;
    j["undo"] = m.history.UndoCount();
    j["redo"] = m.history.RedoCount();
    j["atSaved"] = m.history.AtSaved();
    j["focused"] = FieldName(m.focused);
    j["tooltip"] = m.tooltip;
    j["values"] = {{"fields", m.values.dataInputField},
                   {"boosters", Bools(m.values.boosterToggle)},
                   {"rewards", Bools(m.values.rewardToggle)},
                   {"difficulty", m.values.levelDifficultty},
                   {"missions", Bools(m.values.missionToggle)},
                   {"queue", m.values.sequenceBubbleNumber},
                   {"item", m.values.itemData},
                   {"rewardItem", m.values.rewardItemData}};
    // Refused problems are also part of "count", so the two numbers must not be added together.
    int refused = 0;
    for (const EditorProblem& p : m.problems) {
        refused += p.refused ? 1 : 0;
    }
    j["problems"] = {{"count", m.problems.size()}, {"refused", refused}};
    j["pointerCell"] = m.targetCenterCellControl;

    // The grid: the free area, the pixels a cell spans, the centres of the cells in view and
    // the codes of every cell that holds a bubble.
    const engine::Rect area = screen.GridArea();
    j["gridArea"] = TopLeftRect(area, size.y);
    const EditorGridView& view = screen.gridView();
    j["cellPixels"] = view.cellPixels();
    json cells = json::array();
    json codes = json::array();
    // One pass fills both lists, each with its own cap. It cannot stop when "cells" is full,
    // because filled cells further on may still belong in "codes".
    for (std::size_t i = 0; i < m.cellControlPool.size(); ++i) {
        const int n = static_cast<int>(i);
        const engine::Vec2 at = view.camera().WorldToScreen(m.cellMaker.CellWorld(n), size);
        // The area and the point are both still in y-up pixels here, so the test has to use the
        // unflipped point; only the written y is turned round. Cells are listed by their centre,
        // so one that is partly in view with its centre outside the area is left out.
        if (cells.size() < kMaxCells && area.Contains(at)) {
            cells.push_back({n, at.x, size.y - at.y});
        }
        // Filled cells are listed whether or not they are in view, as pairs of cell number and
        // code. A script can thus check parts of the grid that are scrolled away.
        if (codes.size() < kMaxCodes && m.cellControlPool[i].BubbleOn) {
            codes.push_back({n, m.cellControlPool[i].FileCode()});
        }
    }
    j["cells"] = std::move(cells);
    j["codes"] = std::move(codes);
    j["widgets"] = Widgets(screen.canvasNode(), size.y);
    return j.dump() + "\n";
}

}  // namespace orbalune::app
