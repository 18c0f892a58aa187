/*
 * Builds the level editor's widget tree and then works in two halves each frame. HandleInput, in
 * the Update phase, gathers pointer, wheel and modifier state into one EditorPointer, passes key
 * presses on first, and then hands the pointer to the manager. Refresh, in LateUpdate, carries the
 * manager's state back out through bindings_ to the widgets, the grid view and the hover text.
 * Both halves compare the screen size with laidOut_ and lay the canvas out again when it has
 * changed, because pointer conversion and the grid's area depend on the canvas scale.
 */
#include "editor/EditorScreen.h"

#include <cmath>
#include <optional>

#include <algorithm>

#include "editor/EditorGridView.h"
#include "editor/EditorKit.h"
#include "editor/EditorManager.h"
#include "editor/EditorPanels.h"
#include "editor/EditorStatic.h"
#include "engine/input/InputRouter.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Image.h"
#include "engine/scene/InputField.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Widget.h"

namespace orbalune {

namespace {

using engine::Key;
using engine::Node;

constexpr float kFrameMargin = 8.0f;
constexpr float kLeftWidth = EditorPanels::kPaletteWidth + 2.0f * kFrameMargin;
// Two columns need three margins: Build puts Values at one margin and GridTools at two margins
// plus a column, which leaves the third at the right edge.
constexpr float kRightWidth = 2.0f * EditorPanels::kColumnWidth + 3.0f * kFrameMargin;

// A strip along one side of the canvas, from offsetMin to offsetMax about its anchors.
Node& Strip(Node& parent, const char* name, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
            engine::Vec2 offsetMin, engine::Vec2 offsetMax) {
    Node& node = parent.AddChild(name);
    engine::RectTransform rect;
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.SetOffsets(offsetMin, offsetMax);
    node.rect = rect;
    return node;
}

// A panel of a side strip: a fixed width from its left edge, the strip's full height.
Node& Column(Node& strip, const char* name, float x, float width) {
    // The top offset is negative because it is measured from the upper anchor, so the panel stops
    // one margin short of both ends of the strip.
    Node& node = Strip(strip, name, {0.0f, 0.0f}, {0.0f, 1.0f}, {x, kFrameMargin},
                       {x + width, -kFrameMargin});
    EditorKit::Panel(node);
    return node;
}

}  // namespace

EditorScreen::EditorScreen(engine::Runtime& runtime, engine::SceneManager& scenes,
                           engine::InputRouter& router, EditorManager& manager)
    : scenes_(scenes), router_(router), manager_(manager) {
    // Build comes before the callbacks are registered, since both of them use root_, canvas_ and
    // grid_ without a null check.
    Build();
    input_ = runtime.RegisterScoped(engine::FramePhase::Update,
                                    [this](const engine::Time& /*time*/) { HandleInput(); });
    // Late, after the editor's own sequences have run this frame, and before the input router
    // forgets the frame's edges.
    refresh_ = runtime.RegisterScoped(
        engine::FramePhase::LateUpdate, [this](const engine::Time& /*time*/) { Refresh(); }, 1000);
}

EditorScreen::~EditorScreen() {
    // Focus is dropped only when it rests on one of this editor's own fields, and before the nodes
    // go, so the router is not left pointing into a destroyed tree.
    if (router_.focused() != nullptr && bindings_.FieldOf(router_.focused()) != EditorField::None) {
        router_.SetFocus(nullptr);
    }
    // The grid view was built on the World node below root_, so it goes before that node does.
    grid_.reset();
    scenes_.persistentScene().root().DestroyChild(*root_);
}

void EditorScreen::Build() {
    root_ = &scenes_.persistentScene().AddRoot(std::string(kRootName));
    Node& world = root_->AddChild("World");
    grid_ = std::make_unique<EditorGridView>(world, manager_);

    canvasNode_ = &root_->AddChild("Canvas");
    canvas_ = &canvasNode_->AddComponent<engine::Canvas>();
    canvas_->sortingOrder = 10;
    Node& canvas = *canvasNode_;

    // The frame around the grid: opaque, so the world shows only in the area between.
    constexpr float kTopBarHeight = EditorPanels::kTopBarHeight;
    constexpr float kBottomBarHeight = EditorPanels::kBottomBarHeight;
    Node& top =
        Strip(canvas, "TopBar", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -kTopBarHeight}, {0.0f, 0.0f});
    EditorKit::Picture(top, {}, EditorKit::kBar, true);
    Node& bottom = Strip(canvas, "BottomBar", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f},
                         {0.0f, kBottomBarHeight});
    EditorKit::Picture(bottom, {}, EditorKit::kBar, true);
    // The side strips fit between the two bars. GridArea subtracts the same four sizes, so a strip
    // that changes here has to change there too.
    Node& left = Strip(canvas, "Left", {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, kBottomBarHeight},
                       {kLeftWidth, -kTopBarHeight});
    EditorKit::Picture(left, {}, EditorKit::kBar, true);
    Node& right = Strip(canvas, "Right", {1.0f, 0.0f}, {1.0f, 1.0f},
                        {-kRightWidth, kBottomBarHeight}, {0.0f, -kTopBarHeight});
    EditorKit::Picture(right, {}, EditorKit::kBar, true);
    // A thin line where the bars meet the grid.
    Strip(top, "Edge", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 1.0f})
        .AddComponent<engine::Image>()
        .color = EditorKit::kEdge;
    Strip(bottom, "Edge", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -1.0f}, {0.0f, 0.0f})
        .AddComponent<engine::Image>()
        .color = EditorKit::kEdge;

    EditorPanels::TopBar(top, manager_, bindings_);
    EditorPanels::BottomBar(bottom, manager_, bindings_);
    EditorPanels::Palette(Column(left, "Palette", kFrameMargin, EditorPanels::kPaletteWidth),
                          manager_, bindings_);
    EditorPanels::Values(Column(right, "Values", kFrameMargin, EditorPanels::kColumnWidth),
                         manager_, bindings_);
    EditorPanels::Grid(Column(right, "GridTools", 2.0f * kFrameMargin + EditorPanels::kColumnWidth,
                              EditorPanels::kColumnWidth),
                       manager_, bindings_);

    Node& popups = EditorKit::Fill(canvas, "Popups");
    EditorPanels::Popups(popups, manager_, bindings_);

    tooltip_ = &canvas.AddChild("Tooltip");
    engine::RectTransform rect;
    // Anchored to the canvas's lower left corner with the pivot at the box's upper left, so
    // anchoredPosition is where the top left corner lies, in canvas units. The clamping in Refresh
    // relies on this.
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {0.0f, 0.0f};
    rect.pivot = {0.0f, 1.0f};
    rect.sizeDelta = {120.0f, 26.0f};
    tooltip_->rect = rect;
    EditorKit::Picture(*tooltip_, {}, EditorKit::kEdge);
    EditorKit::Picture(EditorKit::Fill(*tooltip_, "Fill", 1.0f, 1.0f, 1.0f, 1.0f), {},
                       EditorKit::kField);
    tooltipText_ = &EditorKit::Fill(*tooltip_, "Text", 8.0f, 0.0f, 8.0f, 0.0f);
    // The text has to exist before its fields are set, and Refresh later dereferences it
    // unchecked.
    tooltipText_->text.emplace();
    tooltipText_->text->fontSize = EditorKit::kSmallSize;
    tooltipText_->text->color = EditorKit::kText;
    tooltipText_->text->alignment = engine::TextAlignment::MiddleLeft;
    tooltip_->SetActive(false);

    Layout();
    bindings_.Sync();
}

void EditorScreen::Layout() {
    const engine::Vec2 screen = scenes_.screenSize();
    // Recorded even for an empty screen, so a window without area is not laid out again each
    // frame; the next different size triggers it. The check below also keeps a zero height out of
    // the division.
    laidOut_ = screen;
    if (screen.x <= 0.0f || screen.y <= 0.0f) {
        return;
    }
    // Matched to the height, unless that leaves too little width for the panels: then the
    // width rules and a tall window gets a tall grid.
    const bool narrow = screen.x / (screen.y / kReferenceHeight) < kMinWidth;
    canvas_->referenceResolution =
        narrow ? engine::Vec2{kMinWidth, kReferenceHeight * kMinWidth / kReferenceWidth}
               : engine::Vec2{kReferenceWidth, kReferenceHeight};
    canvas_->matchWidthOrHeight = narrow ? 0.0f : 1.0f;
    canvas_->SetScreenSize(screen);
}

// Strip sizes are in canvas units and become pixels through the scale factor, with y counted up
// from the bottom. Where the strips would overlap, the width or height ends at zero instead of
// going negative.
engine::Rect EditorScreen::GridArea() const {
    const float scale = canvas_->scaleFactor();
    const engine::Vec2 screen = canvas_->screenSize();
    const float x0 = kLeftWidth * scale;
    const float x1 = screen.x - kRightWidth * scale;
    const float y0 = EditorPanels::kBottomBarHeight * scale;
    const float y1 = screen.y - EditorPanels::kTopBarHeight * scale;
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void EditorScreen::HandleInput() {
    if (manager_.hiddenForTest || EditorStatic::isGame) {
        return;
    }
    // Refresh would catch the new size only late in the frame, but ScreenToWorld below already
    // needs the canvas and the grid view to match it.
    if (scenes_.screenSize() != laidOut_) {
        Layout();
        grid_->Update(GridArea(), scenes_.screenSize());
    }
    const engine::InputState& in = router_.state();
    const engine::Vec2 at = in.pointerPosition();
    engine::Widget* hit = router_.RaycastTarget(at);
    EditorPointer pointer;
    pointer.world = grid_->ScreenToWorld(at);
    pointer.overGrid = hit == nullptr && GridArea().Contains(at);
    pointer.leftDown = in.pointerDownThisFrame();
    if (pointer.leftDown) {
        // A press belongs where the button went down: one on a panel that reached the grid
        // within the same frame still began on the panel, and never paints.
        const engine::Vec2 pressAt = in.pointerPressPosition();
        pointer.overGrid = pointer.overGrid && router_.RaycastTarget(pressAt) == nullptr &&
                           GridArea().Contains(pressAt);
    }
    pointer.leftHeld = in.pointerHeld();
    pointer.leftUp = in.pointerUpThisFrame();
    // This must run before the quick click test below, which sets the flag for the next frame.
    // Frame 1 has down and up together and is reported as held; frame 2 reports the release. If
    // frame 2 brings a new press, the late release is dropped so it cannot end that press.
    if (quickClickUp_) {
        quickClickUp_ = false;
        pointer.leftUp = !pointer.leftDown;
    }
    if (pointer.leftDown && !pointer.leftHeld) {
        pointer.leftHeld = true;
        pointer.leftUp = false;
        quickClickUp_ = true;
    }
    // A right click that goes down and up within one frame is no longer held, so the down edge is
    // added to let it count for that frame.
    pointer.rightHeld = in.secondaryHeld() || in.secondaryDownThisFrame();
    pointer.shift = in.GetKey(Key::Shift);
    pointer.control = in.GetKey(Key::Control);
    pointer.wheel = pointer.overGrid ? in.wheelDelta().y : 0.0f;
    // Keys go first, so the currentTool that FillStrokeGap reads already reflects them. The points
    // in between then reach the manager ahead of the real pointer, which keeps the stroke in
    // order.
    HandleKeys();
    FillStrokeGap(pointer);
    manager_.Update(pointer);
    Hover(at);
}

void EditorScreen::FillStrokeGap(const EditorPointer& pointer) {
    // A fast drag moves the pointer several cells in one frame: the pen (or the eraser) goes
    // through the points between, so a stroke has no holes.
    const bool painting = pointer.leftHeld && !pointer.leftDown && !pointer.shift &&
                          manager_.currentTool == DrawingTool::PEN;
    const bool erasing =
        pointer.rightHeld && !pointer.leftHeld && manager_.currentTool == DrawingTool::PEN;
    // With nothing to join, a button held over the grid still stores its position as the start for
    // the next frame. Off the grid the point is forgotten, so a drag that crosses a panel and
    // comes back does not draw a line from where it left to where it returned.
    if (!(painting || erasing) || !pointer.overGrid || !lastStroke_) {
        lastStroke_ = (pointer.leftHeld || pointer.rightHeld) && pointer.overGrid
                          ? std::optional<engine::Vec2>(pointer.world)
                          : std::nullopt;
        return;
    }
    const engine::Vec2 from = *lastStroke_;
    const engine::Vec2 d = pointer.world - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    constexpr float kStep = 0.4f;  // under a cell, so no cell between two points is skipped
    // A move of 3 units gives 7 steps (7.5 cut down), so the loop sends six points, 3/7 of a unit
    // apart, and HandleInput sends the end point itself. A move under 0.8 units adds none. A
    // length that is not finite gives 0 steps, as it cannot be cast to int.
    const int steps = std::isfinite(length) ? std::min(static_cast<int>(length / kStep), 2000) : 0;
    for (int i = 1; i < steps; ++i) {
        EditorPointer between = pointer;
        between.world = from + d * (static_cast<float>(i) / static_cast<float>(steps));
        // A release or a wheel turn belongs to the real pointer alone; repeated here, it would end
        // the stroke early or scroll once per point.
        between.leftUp = false;
        between.wheel = 0.0f;
        manager_.Update(between);
    }
    lastStroke_ = pointer.world;
}

void EditorScreen::HandleKeys() {
    const engine::InputState& in = router_.state();
    // The router can still name a field whose edit has ended, as after Enter, so held and editing
    // are kept apart.
    const EditorField held = bindings_.FieldOf(router_.focused());
    engine::InputField* field = bindings_.FieldAt(held);
    const bool editing = field != nullptr && field->isFocused();
    const engine::KeyModifiers modifiers{in.GetKey(Key::Shift), in.GetKey(Key::Control),
                                         in.GetKey(Key::Alt)};
    // Remembers what the manager was told, so that a difference after the loop shows that the
    // manager itself changed the focus.
    EditorField told = editing ? held : EditorField::None;
    manager_.focused = told;
    for (int k = static_cast<int>(Key::Back); k < static_cast<int>(Key::Count); ++k) {
        const auto key = static_cast<Key>(k);
        if (!in.GetKeyDown(key)) {
            continue;
        }
        if (key == Key::Enter) {
            // Enter has already ended the edit; the editor still wants to know which field.
            manager_.focused = held;
            // Kept in step with the manager, otherwise the comparison below would take the Enter
            // case for a focus change and focus the field again. Instead the second branch clears
            // the router's focus.
            told = held;
        } else if (editing && key != Key::Tab) {
            continue;  // typed into the field
        }
        manager_.OnKeyDown(key, modifiers);
    }
    if (manager_.focused != told) {
        // The editor moved the focus (Tab) or let it go (a level was loaded).
        router_.SetFocus(bindings_.FieldAt(manager_.focused));
    } else if (!editing && held != EditorField::None) {
        router_.SetFocus(nullptr);
    }
    // Read back from the router, so the manager ends up with a field only if that field really has
    // the focus after the changes above.
    const EditorField now = bindings_.FieldOf(router_.focused());
    engine::InputField* nowField = bindings_.FieldAt(now);
    manager_.focused = nowField != nullptr && nowField->isFocused() ? now : EditorField::None;
}

void EditorScreen::Hover(engine::Vec2 pointer) {
    const engine::Widget* hit = router_.RaycastTarget(pointer);
    const std::string* text = hit != nullptr ? bindings_.TooltipOf(&hit->node()) : nullptr;
    if (text != nullptr && !text->empty()) {
        // Enter is reported only when the text differs from the one showing, not on each frame the
        // pointer rests on the widget. An empty text counts as none.
        if (*text != manager_.tooltip) {
            manager_.OnPointerEnter(*text);
        }
    } else if (!manager_.tooltip.empty()) {
        manager_.OnPointerExit();
    }
}

void EditorScreen::Refresh() {
    // Only hiddenForTest hides the tree. EditorStatic::isGame stops HandleInput but not this half.
    const bool shown = !manager_.hiddenForTest;
    if (root_->activeSelf() != shown) {
        root_->SetActive(shown);
    }
    if (!shown) {
        return;
    }
    if (scenes_.screenSize() != laidOut_) {
        Layout();
    }
    bindings_.Sync();
    grid_->Update(GridArea(), scenes_.screenSize());

    // The hover text follows the pointer, kept inside the canvas.
    const bool tip = !manager_.tooltip.empty();
    if (tooltip_->activeSelf() != tip) {
        tooltip_->SetActive(tip);
    }
    if (tip) {
        if (tooltipText_->text->text != manager_.tooltip) {
            tooltipText_->text->text = manager_.tooltip;
        }
        const float scale = canvas_->scaleFactor();
        const engine::Vec2 size = canvas_->canvasSize();
        const engine::Vec2 at = router_.state().pointerPosition() / scale;
        float chars = 0.0f;
        for (const char ch : manager_.tooltip) {
            // A byte that starts a character; wide scripts take three bytes or more.
            const auto byte = static_cast<unsigned char>(ch);
            if ((byte & 0xC0U) != 0x80U) {
                // Estimates the width in units of the font size. "Undo" counts 4 x 0.58 = 2.32,
                // while two Hangul syllables of three bytes each count 2.0, their trailing bytes
                // being skipped. The 18 added below covers the text's insets of 8 on each side and
                // 2 to spare.
                chars += byte >= 0xE0U ? 1.0f : 0.58f;
            }
        }
        const float width = chars * EditorKit::kSmallSize + 18.0f;
        tooltip_->rect->sizeDelta = {width, 26.0f};
        // The box sits right of and below the pointer. Its pivot is at the top, so y may not fall
        // under 26, the box's own height.
        tooltip_->rect->anchoredPosition = {std::clamp(at.x + 14.0f, 0.0f, size.x - width),
                                            std::clamp(at.y - 18.0f, 26.0f, size.y)};
    }
}

}  // namespace orbalune
