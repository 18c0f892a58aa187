// The top bar (the level, moving between levels, save, test, undo and help, the version) and
// the bottom bar (the log line and the cell under the pointer).

#include <string>

#include "editor/EditorBindings.h"
#include "editor/EditorKit.h"
#include "editor/EditorManager.h"
#include "editor/EditorPanels.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/InputField.h"
#include "engine/scene/Node.h"

namespace orbalune {

namespace {

using engine::InputField;
using engine::Node;
using engine::TextAlignment;

// 11 units above and 30 of button leave 11 below in the 52-unit top bar, which centres the row; a
// new bar or button height needs a new top as well.
constexpr float kButtonTop = 11.0f;
constexpr float kButtonHeight = 30.0f;

// A box hugging the parent's right edge, its top-right corner `right` in from that edge.
Node& RightAligned(Node& parent, std::string name, float right, float y, float w, float h) {
    // The x of 0 does not last: anchors and pivot move to the top-right corner and the position is
    // replaced. Both offsets are negated because they run left and down from that corner, so a
    // right of 18 keeps the box 18 units inside the edge at any bar width.
    Node& node = EditorKit::At(parent, std::move(name), 0.0f, y, w, h);
    node.rect->anchorMin = {1.0f, 1.0f};
    node.rect->anchorMax = {1.0f, 1.0f};
    node.rect->pivot = {1.0f, 1.0f};
    node.rect->anchoredPosition = {-right, -y};
    return node;
}

}  // namespace

// Runs once to build the bar; the callbacks it registers keep a reference to the editor and run
// later, so the editor must outlive the widgets and bindings.
void EditorPanels::TopBar(Node& bar, EditorManager& m, EditorBindings& b) {
    Node& label = EditorKit::Text(bar, "LevelLabel", 18.0f, 0.0f, 150.0f, kTopBarHeight, {}, 20.0f,
                                  EditorKit::kText, TextAlignment::MiddleLeft, "title");
    // The word is fetched once and copied into the callback, while the number and colour are read
    // from the editor at each refresh. An empty levelLabel blanks the whole text instead of
    // leaving the word alone.
    b.Text(
        label,
        [&m, word = m.text.Get(EditorMsg::LabelLevel)] {
            return m.levelLabel.empty() ? std::string{} : word + " " + m.levelLabel;
        },
        [&m] { return m.levelLabelColor; });
    // The edited marker: the level's state at a glance, in the label's colour.
    Node& marker = EditorKit::At(bar, "EditedMarker", 170.0f, 19.0f, 14.0f, 14.0f);
    auto& dot = EditorKit::Picture(marker, "spark_round");
    // Follows the same colour as the label: green after a save, white after a normal load, yellow
    // for a level without a file.
    b.Add([&m, &dot] { dot.color = m.levelLabelColor; });

    EditorKit::Text(bar, "TargetTitle", 196.0f, 0.0f, 54.0f, kTopBarHeight,
                    m.text.Get(EditorMsg::LabelLevel), EditorKit::kBodySize, EditorKit::kTextDim,
                    TextAlignment::MiddleRight);
    const auto target =
        EditorKit::MakeField(bar, "TargetLevel", 256.0f, kButtonTop, 64.0f, kButtonHeight,
                             InputField::ContentType::IntegerNumber, 6);
    // Typing changes only targetLevelField, not the current level; TargetLevelLoad parses it later
    // and refuses a non-number or anything below 1.
    target.field->onValueChanged.AddListener(
        [&m](const std::string& value) { m.targetLevelField = value; });
    b.Field(EditorField::TargetLevel, *target.field, *target.frame,
            [&m] { return m.targetLevelField; });

    // The run member is a plain function pointer, so the table's lambdas can capture nothing and
    // take the editor as an argument. The keys text only feeds the tooltip.
    struct Action {
        const char* name;
        EditorMsg label;
        float x;
        float width;
        bool primary;
        void (*run)(EditorManager&);
        const char* keys;
    };
    // Positions are set by hand: 4 units between neighbours, about 20 between groups. Load ends at
    // 326 + 86 = 412 and Previous starts at 416, so widening one button means moving those after
    // it.
    static constexpr Action kActions[] = {
        {"Load", EditorMsg::LabelLoad, 326.0f, 86.0f, false,
         [](EditorManager& e) { e.TargetLevelLoad(); }, "Enter"},
        {"Previous", EditorMsg::LabelPrevious, 416.0f, 86.0f, false,
         [](EditorManager& e) { e.AskSave(false); }, "\u2190"},
        {"Next", EditorMsg::LabelNext, 506.0f, 86.0f, false,
         [](EditorManager& e) { e.AskSave(true); }, "\u2192"},
        {"Save", EditorMsg::LabelSave, 612.0f, 92.0f, true, [](EditorManager& e) { e.DataSave(); },
         "Ctrl+S"},
        {"Test", EditorMsg::LabelTest, 708.0f, 92.0f, true, [](EditorManager& e) { e.GoToTest(); },
         ""},
        {"Undo", EditorMsg::LabelUndo, 822.0f, 104.0f, false,
         [](EditorManager& e) { e.UndoStep(); }, "Ctrl+Z"},
        {"Redo", EditorMsg::LabelRedo, 930.0f, 104.0f, false,
         [](EditorManager& e) { e.RedoStep(); }, "Ctrl+Y"},
        {"Help", EditorMsg::LabelHelp, 1038.0f, 86.0f, false,
         [](EditorManager& e) { e.ShowHelp(); }, ""},
    };
    for (const Action& a : kActions) {
        auto& button =
            EditorKit::CaptionButton(bar, a.name, a.x, kButtonTop, a.width, kButtonHeight,
                                     m.text.Get(a.label), a.primary, [&m, run = a.run] { run(m); });
        // An empty keys text, as for Test and Help, means no tooltip.
        if (*a.keys != '\0') {
            b.Tooltip(button.node(), m.text.Get(a.label) + "  (" + a.keys + ")");
        }
    }

    Node& version = RightAligned(bar, "Version", 18.0f, 0.0f, 120.0f, kTopBarHeight);
    version.text.emplace();
    version.text->fontSize = EditorKit::kSmallSize;
    version.text->color = EditorKit::kTextDim;
    version.text->alignment = TextAlignment::MiddleRight;
    b.Text(version, [&m] { return m.versionLabel; });
}

void EditorPanels::BottomBar(Node& bar, EditorManager& m, EditorBindings& b) {
    Node& log = EditorKit::Fill(bar, "Log", 18.0f, 0.0f, 420.0f, 0.0f);
    log.text.emplace();
    log.text->fontSize = EditorKit::kBodySize;
    log.text->alignment = TextAlignment::MiddleLeft;
    b.Text(
        log, [&m] { return m.printLog.text; }, [&m] { return m.printLog.color; });

    // The cell under the pointer: its number, row and column from 1, and its code.
    Node& cell = RightAligned(bar, "PointerCell", 18.0f, 0.0f, 390.0f, kBottomBarHeight);
    cell.text.emplace();
    cell.text->fontSize = EditorKit::kSmallSize;
    cell.text->color = EditorKit::kTextDim;
    cell.text->alignment = TextAlignment::MiddleRight;
    // The return type is spelled out because the empty braces below give the compiler nothing to
    // deduce a string from.
    b.Text(cell, [&m]() -> std::string {
        const int n = m.targetCenterCellControl;
        // The index is -1 after cells are applied, and the sign is tested before the cast, which
        // would turn a negative into a huge number. The width test keeps the division below from
        // dividing by zero.
        if (n < 0 || static_cast<std::size_t>(n) >= m.cellData.size() || m.gridSizeX <= 0) {
            return {};
        }
        // Cells are numbered from 0 along each row: in a grid 11 wide, cell 25 gives 25 / 11 + 1 =
        // 3 and 25 % 11 + 1 = 4, shown as row 3, column 4.
        return "CELL_" + std::to_string(n) + "   " + std::to_string(n / m.gridSizeX + 1) + " : " +
               std::to_string(n % m.gridSizeX + 1) + "   " +
               m.cellData[static_cast<std::size_t>(n)];
    });
}

}  // namespace orbalune
