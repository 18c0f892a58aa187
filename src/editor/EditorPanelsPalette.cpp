// The left panel: the drawing tools and brush points, the palette of colours and specials, the
// brush preview and the level's bubble counts.

#include <array>
#include <string>

#include "editor/EditorBindings.h"
#include "editor/EditorKit.h"
#include "editor/EditorManager.h"
#include "editor/EditorPanels.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Toggle.h"

namespace orbalune {

namespace {

using EditorKit::kRow;
using engine::Color;
using engine::Node;
using engine::TextAlignment;

// Builds the controls that decide what the pointer draws, along with a preview of the choice and
// the bubble counts. The toggles report to the EditorManager, and bindings read its state back to
// light, show or hide them, so a choice made elsewhere appears here too. Toggles of one set
// exclude each other because their getters compare one manager value with their own index.
// EditorPanels::Palette puts everything under the first colour row into one node, which moves as a
// whole when the second colour appears.
constexpr float kLeft = 12.0f;
constexpr float kSwatch = 44.0f;  // a colour toggle
// Leaves 7 between swatches. Six end at 12 + 5 * 51 + 44 = 311, inside the 332 wide second-colour
// box; a seventh would end at 362.
constexpr float kSwatchStep = 51.0f;
constexpr float kSpecial = 40.0f;  // a special toggle
constexpr float kSpecialStep = 44.0f;
// Seven toggles end at 12 + 6 * 44 + 40 = 316, which still fits the 332 wide overlay box.
constexpr int kGroupColumns = 7;
// Serves as the distance from the first colour header to the second, as the height of the second
// box and as the shift of what lies below. The three have to agree, or the rows overlap or leave a
// gap.
constexpr float kSecondColourRoom = 74.0f;

// Layer-1 toggles 7 to 22 carry the numbers 14 to 29; group 1 holds 14 to 22, group 0 the rest.
constexpr int kGroupOneFirst = 14;
// The numbers 23 to 29 fill one row of seven, while 14 to 22 need a second row for the last two.
constexpr int kGroupZeroFirst = 23;

std::string Numbered(const EditorManager& m, EditorMsg label, int number) {
    return m.text.Get(label) + " " + std::to_string(number);
}

// Places the four tools in two columns, with the brush points to their right.
void Tools(Node& panel, EditorManager& m, EditorBindings& b) {
    struct Tool {
        DrawingTool tool;
        EditorMsg label;
        const char* key;
        const char* name;
    };
    constexpr std::array<Tool, 4> kTools = {{
        {DrawingTool::PEN, EditorMsg::LabelPen, "Q", "Tool_Pen"},
        {DrawingTool::BUCKET, EditorMsg::LabelBucket, "W", "Tool_Bucket"},
        {DrawingTool::LINE, EditorMsg::LabelLine, "E", "Tool_Line"},
        {DrawingTool::COPY, EditorMsg::LabelCopy, "", "Tool_Copy"},
    }};
    for (std::size_t i = 0; i < kTools.size(); ++i) {
        const Tool t = kTools[i];
        // The remainder picks the column and the quotient the line: tool 3 stands at x = 112 on
        // the second line.
        const float x = kLeft + static_cast<float>(i % 2) * 100.0f;
        const int line = i / 2;
        const float y = 14.0f + static_cast<float>(line) * (kRow + 6.0f);
        std::string caption = m.text.Get(t.label);
        // The shortcut is added to the caption when there is one, and the tooltip reuses the same
        // text.
        if (*t.key != '\0') {
            caption += "  ";
            caption += t.key;
        }
        const auto parts =
            EditorKit::MakeToggle(panel, t.name, x, y, 96.0f, kRow, caption, {}, [&m, t](bool on) {
                // When the choice moves, the toggle being left may report off. Acting on that
                // would select the old tool again, so just the on report counts.
                if (on) {
                    m.SelectTool(t.tool);
                }
            });
        // Compared with currentTool, so exactly the chosen tool is lit, also after a change that
        // didn't come from these toggles.
        b.Toggle(*parts.toggle, [&m, t] { return m.currentTool == t.tool; });
        b.Tooltip(*parts.node, caption);
    }

    // The brush points, laid out as they stand around the pointer: grey when off, gold when on.
    constexpr float kUnit = 21.0f;
    // Points stand 21 apart and are 18 wide, which leaves 3 between neighbours.
    constexpr float kPoint = 18.0f;
    const float cx = 266.0f;
    const float cy = 47.0f;
    for (int i = 0; i < EditorManager::kCursorPoints; ++i) {
        // Read while the panel is built, so the points keep their places even if the offsets
        // change later. Offsets count y upwards and the panel counts downwards, hence the minus
        // below. An offset of (1, 0) puts the corner at 266 + 21 - 9 = 278 and 47 - 9 = 38.
        const engine::Vec2 offset = m.cursorOffsets[static_cast<std::size_t>(i)];
        Node& point = EditorKit::At(panel, "Point_" + std::to_string(i),
                                    cx + offset.x * kUnit - kPoint * 0.5f,
                                    cy - offset.y * kUnit - kPoint * 0.5f, kPoint, kPoint);
        // The faint empty bubble stays underneath, so a point that is off can still be seen and
        // clicked.
        EditorKit::Picture(EditorKit::Fill(point, "Picture"), m.resources.EmptyBubble(),
                           Color{1.0f, 1.0f, 1.0f, 0.55f});
        Node& on = EditorKit::Fill(point, "On");
        EditorKit::Picture(on, m.resources.Bubble(1));
        auto& toggle = point.AddComponent<engine::Toggle>();
        // The gold bubble is the toggle's graphic and covers the empty one while the point is on.
        toggle.SetGraphic(&on);
        toggle.onValueChanged.AddListener([&m, i](bool isOn) {
            // The centre point always paints.
            m.cursorToggle[static_cast<std::size_t>(i)] =
                isOn || i == EditorManager::centerCursorIndex;
            // Runs after each change, once the new state is stored, so the check sees the whole
            // brush as it now is.
            m.CursorToggleCheck();
        });
        // The first getter gives the state. The second holds for all points while the pen is
        // chosen, and for the centre point with every tool.
        b.Toggle(
            toggle, [&m, i] { return m.cursorToggle[static_cast<std::size_t>(i)]; },
            [&m, i] {
                return m.currentTool == DrawingTool::PEN || i == EditorManager::centerCursorIndex;
            });
    }
}

// The two colour rows work alike but keep separate state: the first writes colorToggle0, the
// second colorToggle1, each with its own list of selectable colours.
void Colours(Node& panel, EditorManager& m, EditorBindings& b, float top) {
    EditorKit::Header(panel, "ColourTitle", kLeft, top, 300.0f, m.text.Get(EditorMsg::LabelColour));
    for (int c = 0; c < ResourceManager_Editor::kColors; ++c) {
        const float x = kLeft + static_cast<float>(c) * kSwatchStep;
        const auto parts = EditorKit::MakeToggle(
            panel, "Color0_" + std::to_string(c), x, top + 22.0f, kSwatch, kSwatch, {},
            m.resources.Bubble(c),
            [&m, c](bool on) {
                if (on) {
                    m.SetColorToggle0(c);
                }
            },
            true);
        // The second getter reads the manager's list of colours that may be picked with the
        // current choice.
        b.Toggle(
            *parts.toggle, [&m, c] { return m.colorToggle0 == c; },
            [&m, c] { return m.colorSelectable0[static_cast<std::size_t>(c)]; });
    }

    // The second colour of the two-colour bubble, only while that bubble is chosen.
    Node& box = EditorKit::At(panel, "SecondColour", 0.0f, top + kSecondColourRoom, 332.0f,
                              kSecondColourRoom);
    // The whole box is hidden, so the swatches need no visibility rule of their own. Their
    // positions count from the box, which is why the row stands at 22 rather than top + 22.
    b.Shown(box, [&m] { return m.secondColorBoxShown; });
    EditorKit::Header(box, "Title", kLeft, 0.0f, 300.0f, m.text.Get(EditorMsg::LabelSecondColour));
    for (int c = 0; c < ResourceManager_Editor::kColors; ++c) {
        const float x = kLeft + static_cast<float>(c) * kSwatchStep;
        const auto parts = EditorKit::MakeToggle(
            box, "Color1_" + std::to_string(c), x, 22.0f, kSwatch, kSwatch, {}, m.resources.Duet(c),
            [&m, c](bool on) {
                if (on) {
                    m.SetColorToggle1(c);
                }
            },
            true);
        b.Toggle(
            *parts.toggle, [&m, c] { return m.colorToggle1 == c; },
            [&m, c] { return m.colorSelectable1[static_cast<std::size_t>(c)]; });
    }
}

// Toggle 0 means no special and shows the close icon; the others are one ahead of the numbers they
// stand for.
void BaseSpecials(Node& panel, EditorManager& m, EditorBindings& b, float top) {
    EditorKit::Header(panel, "BaseTitle", kLeft, top, 300.0f,
                      m.text.Get(EditorMsg::LabelBaseSpecial));
    for (int k = 0; k < EditorManager::kSpecial0Toggles; ++k) {
        const float x = kLeft + static_cast<float>(k) * kSpecialStep;
        // The shift by one also keeps the index from going below zero: toggle 1 shows special 0
        // and toggle 3 shows special 2. The tooltip uses the same shift.
        const std::string_view picture = k == 0 ? "icon_close" : m.resources.Special0(k - 1);
        const auto parts = EditorKit::MakeToggle(
            panel, "Special0_" + std::to_string(k), x, top + 22.0f, kSpecial, kSpecial, {}, picture,
            [&m, k](bool on) {
                if (on) {
                    m.SetSpecial0Toggle(k);
                }
            },
            true);
        b.Toggle(*parts.toggle, [&m, k] { return m.special0Toggle == k; });
        if (k > 0) {
            b.Tooltip(*parts.node, Numbered(m, EditorMsg::LabelBaseSpecial, k - 1));
        }
    }
}

// Builds one overlay toggle for either the first row or the grouped grid, so both share the
// selection and the visibility rule. The position counts from the parent. The parts are returned
// so that Overlays can put the count on the counter's toggle.
EditorKit::ToggleParts Special1Toggle(Node& parent, EditorManager& m, EditorBindings& b, int t,
                                      float x, float y) {
    // Toggles and overlay numbers differ, so the manager translates. The selection works with the
    // toggle index, while picture and tooltip need the number.
    const int number = EditorManager::Special1Number(t);
    std::string_view picture = t == 0                               ? std::string_view("icon_close")
                               : t == EditorManager::kCounterToggle ? m.resources.CounterBadge()
                                                                    : m.resources.Special1(number);
    const auto parts = EditorKit::MakeToggle(
        parent, "Special1_" + std::to_string(t), x, y, kSpecial, kSpecial, {}, picture,
        [&m, t](bool on) {
            if (on) {
                m.SetSpecial1Toggle(t);
            }
        },
        true);
    b.Toggle(*parts.toggle, [&m, t] { return m.special1Toggle == t; });
    // Decided for each toggle by the manager. The grouped toggles rely on it, as the two groups
    // occupy the same places.
    b.Shown(*parts.node, [&m, t] { return m.Special1Visible(t); });
    if (t > 0) {
        b.Tooltip(*parts.node, Numbered(m, EditorMsg::LabelOverlay, number));
    }
    return parts;
}

// Stacks the plain overlays with the counter, the counter's value, the two tabs and the grouped
// toggles in one box that appears and disappears as a whole.
void Overlays(Node& panel, EditorManager& m, EditorBindings& b, float top) {
    Node& box = EditorKit::At(panel, "Overlay", 0.0f, top, 332.0f, 240.0f);
    b.Shown(box, [&m] { return m.special1BoxShown; });
    EditorKit::Header(box, "Title", kLeft, 0.0f, 300.0f, m.text.Get(EditorMsg::LabelOverlay));
    // The end is inclusive, as the counter is the last toggle of this row.
    for (int t = 0; t <= EditorManager::kCounterToggle; ++t) {
        const auto parts =
            Special1Toggle(box, m, b, t, kLeft + static_cast<float>(t) * kSpecialStep, 22.0f);
        if (t == EditorManager::kCounterToggle) {
            Node& count =
                EditorKit::Text(*parts.node, "Count", 0.0f, 0.0f, kSpecial, kSpecial, {}, 17.0f,
                                EditorKit::kText, TextAlignment::MiddleCenter, "number");
            // The badge and the value between the buttons below read the same number, so they
            // can't differ.
            b.Text(count, [&m] { return std::to_string(m.countBubbleCount); });
        }
    }

    // The counter's count.
    const float row = 70.0f;
    EditorKit::Text(box, "CountTitle", kLeft, row, 120.0f, 26.0f, m.text.Get(EditorMsg::LabelCount),
                    EditorKit::kBodySize, EditorKit::kTextDim);
    // The button passes a step of -1 or 1, not a new value; the manager applies it and the labels
    // read the result.
    EditorKit::CaptionButton(box, "CountDown", 140.0f, row, 36.0f, 26.0f, "-", false,
                             [&m] { m.CountBubbleCountControl(-1); });
    Node& value = EditorKit::Text(box, "CountValue", 180.0f, row, 40.0f, 26.0f, {}, 17.0f,
                                  EditorKit::kText, TextAlignment::MiddleCenter, "number");
    b.Text(value, [&m] { return std::to_string(m.countBubbleCount); });
    EditorKit::CaptionButton(box, "CountUp", 224.0f, row, 36.0f, 26.0f, "+", false,
                             [&m] { m.CountBubbleCountControl(1); });

    // The two groups of the other overlays, one tab each.
    const float tabs = 104.0f;
    struct Tab {
        int group;
        int first;
        int last;
    };
    // The group with the higher numbers stands on the left. The group number and not the position
    // is what goes to the manager, so the tabs can be reordered without touching the callback.
    constexpr std::array<Tab, 2> kTabs = {{{0, kGroupZeroFirst, 29}, {1, kGroupOneFirst, 22}}};
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        const Tab tab = kTabs[i];
        const std::string caption = std::to_string(tab.first) + " – " + std::to_string(tab.last);
        const auto parts = EditorKit::MakeToggle(
            box, "GroupTab_" + std::to_string(tab.group), kLeft + static_cast<float>(i) * 152.0f,
            tabs, 148.0f, 28.0f, caption, m.resources.Special1(tab.first), [&m, tab](bool on) {
                if (on) {
                    // Exactly one of the two flags becomes true: group 0 gives {true, false}. The
                    // index is set before ToggleSpecialBubbles, which isn't told the group.
                    m.groupTab = {tab.group == 0, tab.group == 1};
                    m.SetSpecialBubblesIndex(tab.group);
                    m.ToggleSpecialBubbles(true);
                }
            });
        b.Toggle(*parts.toggle, [&m, tab] { return m.currentSpecialBubbles == tab.group; });
    }
    // Toggles of both groups are built up front, each group starting again at the first place.
    // Number 14 is toggle 7 and number 23 is toggle 16, and both land at k = 0. Number 22 gets k =
    // 8, so column 1 of the second line.
    for (int number = kGroupOneFirst; number <= 29; ++number) {
        const int t = number - 7;
        const int k =
            number >= kGroupZeroFirst ? number - kGroupZeroFirst : number - kGroupOneFirst;
        const float x = kLeft + static_cast<float>(k % kGroupColumns) * kSpecialStep;
        const int line = k / kGroupColumns;
        // The second line starts at 104 + 36 + 44 = 184 and ends at 224, within the box's height
        // of 240.
        const float y = tabs + 36.0f + static_cast<float>(line) * kSpecialStep;
        Special1Toggle(box, m, b, t, x, y);
    }
}

// Shows the chosen bubble as a stack of pictures and, beside it, the counts for the level.
void Preview(Node& panel, EditorManager& m, EditorBindings& b, float top) {
    Node& frame = EditorKit::Framed(panel, "Preview", kLeft, top, 84.0f, 84.0f, EditorKit::kField,
                                    EditorKit::kEdge);
    // Each layer starts without a picture, as its binding supplies one. The explicit return type
    // hands back the node in the tree itself, which the binding needs, instead of a copy.
    const auto layer = [&frame](const char* name) -> Node& {
        Node& n = EditorKit::Fill(frame, name, 10.0f, 10.0f, 10.0f, 10.0f);
        EditorKit::Picture(n, {}).preserveAspect = true;
        return n;
    };
    // The four layers fill the same area. These calls fix their order as children of the frame,
    // from the base bubble up to the overlay.
    b.Picture(layer("Bubble"), [&m] { return m.preview.bubble; });
    b.Picture(layer("Duet"), [&m] { return m.preview.duet; });
    b.Picture(layer("Special0"), [&m] { return m.preview.special0; });
    b.Picture(
        layer("Special1"), [&m] { return m.preview.special1; },
        [&m] {
            // The overlay can be drawn with the resource manager's transparent colour, so what
            // lies beneath shows through.
            return m.preview.special1Transparent ? m.resources.transparentColor
                                                 : m.resources.defaultColor;
        });
    Node& count = EditorKit::Text(frame, "Count", 0.0f, 0.0f, 84.0f, 84.0f, {}, 24.0f,
                                  EditorKit::kText, TextAlignment::MiddleCenter, "number");
    // The outline keeps the number readable on top of a bubble picture.
    count.text->outlineWidth = 0.12f;
    count.text->outlineColor = EditorKit::kField;
    b.Text(count, [&m] { return m.previewCount; });

    // The counts of the level's bubbles.
    const float x = 112.0f;
    constexpr std::array<EditorMsg, 3> kTotals = {EditorMsg::LabelTotal, EditorMsg::LabelPlain,
                                                  EditorMsg::LabelSpecial};
    for (std::size_t i = 0; i < kTotals.size(); ++i) {
        const float y = top + static_cast<float>(i) * 22.0f;
        EditorKit::Text(panel, "CountLabel_" + std::to_string(i), x, y, 140.0f, 22.0f,
                        m.text.Get(kTotals[i]), EditorKit::kBodySize, EditorKit::kTextDim);
        Node& value = EditorKit::Text(panel, "CountValue_" + std::to_string(i), 250.0f, y, 70.0f,
                                      22.0f, {}, EditorKit::kBodySize, EditorKit::kText,
                                      TextAlignment::MiddleRight, "number");
        // Entries 0 to 2 of displayCount are read as total, plain and special, so kTotals has to
        // keep this order.
        b.Text(value, [&m, i] { return std::to_string(m.displayCount[i]); });
    }
    for (int c = 0; c < ResourceManager_Editor::kColors; ++c) {
        const float cxo = x + static_cast<float>(c % 3) * 70.0f;
        const int line = c / 3;
        const float y = top + 70.0f + static_cast<float>(line) * 24.0f;
        Node& icon =
            EditorKit::At(panel, "CountIcon_" + std::to_string(c), cxo, y + 2.0f, 18.0f, 18.0f);
        EditorKit::Picture(icon, m.resources.Bubble(c));
        Node& value = EditorKit::Text(panel, "CountColour_" + std::to_string(c), cxo + 22.0f, y,
                                      44.0f, 22.0f, {}, EditorKit::kBodySize, EditorKit::kText,
                                      TextAlignment::MiddleLeft, "number");
        // The colours follow the three totals, so displayCount needs 3 + kColors entries.
        b.Text(value, [&m, c] { return std::to_string(m.displayCount[3 + c]); });
    }
}

}  // namespace

// The first two sections sit directly on the panel and stay put; the other three are children of
// the node that moves.
void EditorPanels::Palette(Node& panel, EditorManager& m, EditorBindings& b) {
    Tools(panel, m, b);
    Colours(panel, m, b, 108.0f);
    // What lies below the colours moves down to make room for the second colour while the
    // two-colour bubble is chosen.
    Node& below = EditorKit::At(panel, "Below", 0.0f, 0.0f, kPaletteWidth, kPanelHeight);
    // A binding rather than a single assignment, because the choice changes while the panel is in
    // use. A negative y moves the node down. The second box spans 108 + 74 = 182 to 256, and the
    // shift takes the base specials from 184 to 258, just below it.
    b.Add([&m, &below] {
        below.rect->anchoredPosition.y = m.secondColorBoxShown ? -kSecondColourRoom : 0.0f;
    });
    // The node starts at the panel's origin, so these tops read as panel positions while it isn't
    // shifted.
    BaseSpecials(below, m, b, 184.0f);
    Overlays(below, m, b, 256.0f);
    Preview(below, m, b, 512.0f);
}

}  // namespace orbalune
