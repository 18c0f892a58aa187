// The second right column: the grid's size and its insert, delete and move operations, the test
// play options, the summary and copy, and the level's problems.

#include <algorithm>
#include <array>
#include <string>

#include "editor/EditorBindings.h"
#include "editor/EditorKit.h"
#include "editor/EditorManager.h"
#include "editor/EditorPanels.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/InputField.h"
#include "engine/scene/Node.h"
#include "engine/scene/Toggle.h"

namespace orbalune {

namespace {

using EditorKit::kRow;
using engine::InputField;
using engine::Node;
using engine::TextAlignment;

// Builds the controls that resize and shift the grid, choose how test play looks, export data and
// list problems. Each helper creates nodes under the panel at a given top, sends user input to the
// EditorManager through callbacks, and gives EditorBindings getters that read the manager's state
// back. The manager therefore holds the state and the widgets mirror it. The callbacks and getters
// capture the manager by reference, so it must outlive the panel and the bindings.
// EditorPanels::Grid places the helpers from top to bottom.
constexpr float kLeft = 12.0f;
// The rows are 20 high and start 6 below the box's top, so fourteen end at 6 + 14 * 20 = 286. The
// box height depends on kPanelHeight instead, so check both when changing this number.
constexpr int kProblemLines = 14;

// Typing and presets report a choice to the manager at once, while the new size is requested with
// the apply button alone. The field texts live in the manager, which lets a preset and the fields
// share them.
void Size(Node& panel, EditorManager& m, EditorBindings& b, float top) {
    const auto width = EditorKit::MakeField(panel, "GridWidth", kLeft, top, 58.0f, kRow,
                                            InputField::ContentType::IntegerNumber, 3);
    EditorKit::Text(panel, "Times", kLeft + 58.0f, top, 20.0f, kRow, "x", EditorKit::kBodySize,
                    EditorKit::kTextDim, TextAlignment::MiddleCenter);
    const auto height = EditorKit::MakeField(panel, "GridHeight", kLeft + 78.0f, top, 58.0f, kRow,
                                             InputField::ContentType::IntegerNumber, 3);
    // Makes one listener per field. The returned listener keeps a pointer to the manager's own
    // string and a reference to the manager, nothing local to Size, so it stays valid after this
    // function returns.
    const auto typed = [&m](std::string* into) {
        return [&m, into](const std::string& value) {
            // A notification carrying the text already stored, such as one raised by writing that
            // text back into the field, must not count as typing. Without this test it would reach
            // GridCustomChanged and could undo a preset choice.
            if (*into != value) {
                *into = value;
                // Called after the string is stored, so the manager sees the new text.
                m.GridCustomChanged();
            }
        };
    };
    width.field->onValueChanged.AddListener(typed(&m.gridWidthField));
    height.field->onValueChanged.AddListener(typed(&m.gridHeightField));
    b.Field(EditorField::GridWidth, *width.field, *width.frame, [&m] { return m.gridWidthField; });
    b.Field(EditorField::GridHeight, *height.field, *height.frame,
            [&m] { return m.gridHeightField; });
    // Typing merely stores text; the change of size starts here, with a request the manager can
    // put to the user first.
    EditorKit::CaptionButton(panel, "GridApply", kLeft + 146.0f, top, 130.0f, kRow,
                             m.text.Get(EditorMsg::LabelApplySize), true,
                             [&m] { m.GridChangeAsk(); });

    // The width belongs to the toggle on screen, not to the grid. A null caption stands for the
    // translated custom label, which can't be a constant.
    struct Preset {
        const char* caption;
        float width;
    };
    // The widths and the gaps of 2 fill the column: 12 + 62 + 2 + 62 + 2 + 80 + 2 + 64 = 286, just
    // inside the right edge at 288 that the other rows keep. The position in this array is also
    // the index used by the switch and by presetToggle.
    const std::array<Preset, 4> presets = {{
        {"11 x 90", 62.0f},
        {"21 x 90", 62.0f},
        {"100 x 100", 80.0f},
        {nullptr, 64.0f},
    }};
    float x = kLeft;
    for (int i = 0; i < static_cast<int>(presets.size()); ++i) {
        const Preset& p = presets[static_cast<std::size_t>(i)];
        const std::string caption =
            p.caption != nullptr ? p.caption : m.text.Get(EditorMsg::LabelCustom);
        const auto parts =
            EditorKit::MakeToggle(panel, "Preset_" + std::to_string(i), x, top + 36.0f, p.width,
                                  kRow, caption, {}, [&m, i](bool on) {
                                      // The first three presets pass on both states, so the
                                      // manager hears when one is switched off too.
                                      switch (i) {
                                          case 0:
                                              m.GridPreset1(on);
                                              break;
                                          case 1:
                                              m.GridPreset2(on);
                                              break;
                                          case 2:
                                              m.GridPreset3(on);
                                              break;
                                          default:
                                              // Switching the custom toggle off is ignored;
                                              // whatever replaced it makes its own report.
                                              if (on) {
                                                  m.GridCustomChanged();
                                              }
                                              break;
                                      }
                                  });
        // Captions such as "100 x 100" have to fit a narrow toggle. The minimum can shrink the
        // font but never enlarge one that is already smaller.
        parts.caption->text->fontSize =
            std::min(parts.caption->text->fontSize, EditorKit::kSmallSize);
        // The lit state comes from the manager rather than from the click, so typing in a size
        // field can move the highlight to another preset.
        b.Toggle(*parts.toggle, [&m, i] { return m.presetToggle[static_cast<std::size_t>(i)]; });
        x += p.width + 2.0f;
    }
}

// Lays out three rows of four arrows. The row chooses the tool and operation, and the column
// chooses the side, passed on as a number from 0 to 3.
void Operations(Node& panel, EditorManager& m, EditorBindings& b, float top) {
    // The order left, right, up, down is the side number handed to the tools. It must stay in step
    // with kSides, which supplies the tooltip for the same index.
    constexpr std::array<const char*, 4> kArrows = {"\u2190", "\u2192", "\u2191", "\u2193"};
    constexpr std::array<EditorMsg, 4> kSides = {EditorMsg::LabelLeft, EditorMsg::LabelRight,
                                                 EditorMsg::LabelTop, EditorMsg::LabelBottom};
    struct Row {
        EditorMsg label;
        const char* name;
        int kind;  // 0 insert, 1 delete, 2 move
    };
    constexpr std::array<Row, 3> kRows = {{
        {EditorMsg::LabelInsert, "Insert", 0},
        {EditorMsg::LabelDelete, "Delete", 1},
        {EditorMsg::LabelMove, "Move", 2},
    }};
    for (std::size_t r = 0; r < kRows.size(); ++r) {
        const Row row = kRows[r];
        const float y = top + static_cast<float>(r) * (kRow + 4.0f);
        EditorKit::Text(panel, std::string(row.name) + "Title", kLeft, y, 78.0f, kRow,
                        m.text.Get(row.label), EditorKit::kBodySize, EditorKit::kTextDim);
        // Delete takes the insert panel's count, as the two share one panel.
        if (row.kind != 1) {
            // The two tools are seen through their shared GridCountField part, so one listener and
            // one getter serve both rows. The reference points into the manager and not to a
            // local, which is why the lambdas may keep it.
            GridCountField& counter = row.kind == 0
                                          ? static_cast<GridCountField&>(m.insertDeleteTool)
                                          : static_cast<GridCountField&>(m.moveTool);
            const auto count =
                EditorKit::MakeField(panel, std::string(row.name) + "Count", kLeft + 80.0f, y,
                                     42.0f, kRow, InputField::ContentType::IntegerNumber, 3);
            // The count is handed over when editing ends, so a half-typed number doesn't reach the
            // tool.
            count.field->onEndEdit.AddListener(
                [&counter](const std::string& value) { counter.OnEndEdit(value); });
            b.Field(row.kind == 0 ? EditorField::InsertCount : EditorField::MoveCount, *count.field,
                    *count.frame, [&counter] { return counter.field; });
        }
        // Buttons 34 wide at steps of 38 end at 12 + 128 + 3 * 38 + 34 = 288, the column's right
        // edge.
        for (int d = 0; d < 4; ++d) {
            auto& button = EditorKit::CaptionButton(
                panel, std::string(row.name) + "_" + std::to_string(d),
                kLeft + 128.0f + static_cast<float>(d) * 38.0f, y, 34.0f, kRow,
                kArrows[static_cast<std::size_t>(d)], false, [&m, row, d] {
                    // The row and side are captured by value because the click comes long after
                    // the loop has ended. Each operation also receives the manager's cellMaker.
                    if (row.kind == 0) {
                        m.insertDeleteTool.OnClick_Insert(m.cellMaker, d);
                    } else if (row.kind == 1) {
                        m.insertDeleteTool.OnClick_Delete(m.cellMaker, d);
                    } else {
                        m.moveTool.OnClick_Move(m.cellMaker, d);
                    }
                });
            // An arrow alone tells neither the operation nor the side, so the tooltip joins both
            // labels.
            b.Tooltip(button.node(), m.text.Get(row.label) + " · " +
                                         m.text.Get(kSides[static_cast<std::size_t>(d)]));
        }
    }
}

// The screen modes go through a manager method, whereas the tutorial switch is a plain flag
// written directly.
void TestPlay(Node& panel, EditorManager& m, EditorBindings& b, float top) {
    EditorKit::Header(panel, "ScreenModeTitle", kLeft, top, 276.0f,
                      m.text.Get(EditorMsg::LabelScreenMode));
    // The phone shapes test play lays the game out for: 16:9, a tall 2320 x 1080 phone, and the
    // landscape view.
    constexpr std::array<const char*, 3> kModes = {"1080 x 1920", "1080 x 2320", "1920 x 1080"};
    // The index is the mode number given to ToggleScreenMode and the place in screenModeToggle, so
    // the order of kModes matters. Both on and off are reported.
    for (int i = 0; i < 3; ++i) {
        const auto parts = EditorKit::MakeToggle(
            panel, "ScreenMode_" + std::to_string(i), kLeft + static_cast<float>(i) * 93.0f,
            top + 22.0f, 89.0f, kRow, kModes[static_cast<std::size_t>(i)], {},
            [&m, i](bool on) { m.ToggleScreenMode(i, on); });
        parts.caption->text->fontSize =
            std::min(parts.caption->text->fontSize, EditorKit::kSmallSize);
        b.Toggle(*parts.toggle,
                 [&m, i] { return m.screenModeToggle[static_cast<std::size_t>(i)]; });
    }
    const float row = top + 60.0f;
    EditorKit::Text(panel, "TutorialsTitle", kLeft, row, 180.0f, kRow,
                    m.text.Get(EditorMsg::LabelTutorials), EditorKit::kBodySize,
                    EditorKit::kTextDim);
    // The switch is put together by hand from two pictures that fill the same rectangle, one for
    // each state.
    Node& sw = EditorKit::At(panel, "Tutorials", 232.0f, row, 56.0f, kRow);
    Node& off = EditorKit::Fill(sw, "Off");
    EditorKit::Picture(off, "toggle_off").preserveAspect = true;
    Node& on = EditorKit::Fill(sw, "On");
    EditorKit::Picture(on, "toggle_on").preserveAspect = true;
    auto& toggle = sw.AddComponent<engine::Toggle>();
    // The toggle takes charge of the On picture as its graphic, which leaves just the Off picture
    // needing a visibility rule.
    toggle.SetGraphic(&on);
    toggle.onValueChanged.AddListener([&m](bool isOn) { m.tutorialSwitch = isOn; });
    b.Toggle(toggle, [&m] { return m.tutorialSwitch; });
    // Hidden while the switch is on, as the two pictures would otherwise overlap.
    b.Shown(off, [&m] { return !m.tutorialSwitch; });
}

// Both summary buttons share SaveLevelSummary; true asks for the working summary and false for the
// release one.
void Export(Node& panel, EditorManager& m, EditorBindings& b, float top) {
    EditorKit::CaptionButton(panel, "WorkingSummary", kLeft, top, 276.0f, kRow,
                             m.text.Get(EditorMsg::LabelWorkingSummary), false,
                             [&m] { m.SaveLevelSummary(true); });
    // The release summary ends at the last level, typed beside it.
    const float row = top + kRow + 6.0f;
    EditorKit::CaptionButton(panel, "ReleaseSummary", kLeft, row, 200.0f, kRow,
                             m.text.Get(EditorMsg::LabelReleaseSummary), false,
                             [&m] { m.SaveLevelSummary(false); });
    const auto last = EditorKit::MakeField(panel, "LastLevel", kLeft + 206.0f, row, 70.0f, kRow,
                                           InputField::ContentType::IntegerNumber, 6);
    // Each keystroke is stored, so the manager holds the current text even before the edit ends.
    last.field->onValueChanged.AddListener(
        [&m](const std::string& value) { m.lastLevelField = value; });
    // SetLastLevel waits for the end of the edit, so it doesn't act on the 1 and the 12 while 120
    // is being typed. The text is stored first because the call takes no argument.
    last.field->onEndEdit.AddListener([&m](const std::string& value) {
        m.lastLevelField = value;
        m.SetLastLevel();
    });
    b.Field(EditorField::LastLevel, *last.field, *last.frame, [&m] { return m.lastLevelField; });
    b.Tooltip(*last.node, m.text.Get(EditorMsg::EnterLastLevel));
    EditorKit::CaptionButton(panel, "CopyToResources", kLeft, row + kRow + 6.0f, 276.0f, kRow,
                             m.text.Get(EditorMsg::LabelCopyToResources), false, [&m] {
                                 // The name is built when the button is clicked, so it follows the
                                 // level open at that moment: level 12 gives "LevelData_12.csv".
                                 m.CopyToResources("LevelData_" + std::to_string(m.level) + ".csv");
                             });
}

// The lines are created once and stay in place; their getters decide what each shows as the list
// of problems grows and shrinks.
void Problems(Node& panel, EditorManager& m, EditorBindings& b, float top) {
    EditorKit::Header(panel, "ProblemsTitle", kLeft, top, 200.0f,
                      m.text.Get(EditorMsg::LabelProblems));
    // The height cancels out top, so the box ends 12 above the bottom of the panel wherever it
    // starts.
    Node& box = EditorKit::Framed(panel, "ProblemList", kLeft, top + 22.0f, 276.0f,
                                  EditorPanels::kPanelHeight - top - 34.0f, EditorKit::kField,
                                  EditorKit::kSlot);
    for (int i = 0; i < kProblemLines; ++i) {
        Node& line = EditorKit::Text(box, "Problem_" + std::to_string(i), 8.0f,
                                     6.0f + static_cast<float>(i) * 20.0f, 260.0f, 20.0f, {},
                                     EditorKit::kSmallSize, EditorKit::kText);
        b.Text(
            line,
            [&m, i]() -> std::string {
                const auto index = static_cast<std::size_t>(i);
                // With no problems the first line says so and the rest stay blank.
                if (m.problems.empty()) {
                    return i == 0 ? m.text.Get(EditorMsg::NoProblems) : std::string{};
                }
                if (index + 1 == kProblemLines && m.problems.size() > kProblemLines) {
                    return "+" + std::to_string(m.problems.size() - kProblemLines + 1);
                }
                // The bounds test comes before the access, as most lines may lie past the end of a
                // short list. Long texts are fitted to the line's width of 260.
                return index < m.problems.size()
                           ? EditorKit::Fit("\u2022 " + m.problems[index].text, 260.0f,
                                            EditorKit::kSmallSize)
                           : std::string{};
            },
            [&m, i] {
                const auto index = static_cast<std::size_t>(i);
                if (m.problems.empty()) {
                    return EditorKit::kTextDim;
                }
                // Red marks a problem flagged as refused, gold the others. Blank lines get gold
                // too, which doesn't show.
                return index < m.problems.size() && m.problems[index].refused ? EditorKit::kRed
                                                                              : EditorKit::kGold;
            });
    }
}

}  // namespace

// The tops are fixed numbers, not sums of the section heights. A section that grows needs those
// below it moved by hand; the problem list then gives up the height.
void EditorPanels::Grid(Node& panel, EditorManager& m, EditorBindings& b) {
    Size(panel, m, b, 12.0f);
    Operations(panel, m, b, 96.0f);
    TestPlay(panel, m, b, 206.0f);
    Export(panel, m, b, 308.0f);
    Problems(panel, m, b, 420.0f);
}

}  // namespace orbalune
