/*
 * Turns the palette's toggles into the brush: a base kind, an overlay number, one or two colours
 * and a preview. The setters store a choice and call CellValueSet, which derives the brush numbers
 * afresh and ends in CursorSet for the preview. Toggle indexes and stored numbers differ, so
 * Special1Number maps one way and CopyCell maps back when it picks a brush from a cell. Overlays
 * from 14 up belong to one of two groups, of which one is shown at a time. DisplaySet counts the
 * bubbles on the grid.
 */
#include <cstdint>

#include "editor/EditorManager.h"
#include "engine/Runtime.h"

namespace orbalune {

namespace {

constexpr int kColors = ResourceManager_Editor::kColors;
constexpr int kDuetBubble = 2;
constexpr int kCounterNumber = 5;  // what the counter toggle carries
constexpr int kCounterFirst = 5;   // overlay numbers 5 to 13 are counts 1 to 9
constexpr int kCounterLast = 13;
constexpr int kCountMin = 1;
constexpr int kCountMax = 9;
constexpr int kGroupOneFirst = 14;  // overlay numbers of group 1: 14 to 22
constexpr int kGroupOneLast = 22;
constexpr int kGroupZeroFirst = 23;  // group 0: 23 to 29
constexpr int kGroupZeroLast = 29;
constexpr int kToggleOffset = 7;  // a group toggle's index is its number minus 7

bool IsColor(int color) {
    return color >= 0 && color < kColors;
}

std::size_t At(int index) {
    return static_cast<std::size_t>(index);
}

}  // namespace

// Toggle 0 means no overlay and gives -1. Toggles below the counter are one above their number,
// the counter gives 5 whatever its count, and later toggles add 7 because the counts use up 5 to
// 13: toggle 7 gives 14.
int EditorManager::Special1Number(int toggle) {
    if (toggle <= 0 || toggle >= kSpecial1Toggles) {
        return -1;
    }
    if (toggle < kCounterToggle) {
        return toggle - 1;
    }
    if (toggle == kCounterToggle) {
        return kCounterNumber;
    }
    return toggle + kToggleOffset;
}

bool EditorManager::Special1Visible(int toggle) const {
    if (toggle < 0 || toggle >= kSpecial1Toggles) {
        return false;
    }
    const int number = Special1Number(toggle);
    // Numbers below 14, including the -1 of "no overlay", belong to no group and stay visible in
    // both.
    if (number >= kGroupOneFirst && number <= kGroupOneLast) {
        return currentSpecialBubbles == 1;
    }
    if (number >= kGroupZeroFirst) {
        return currentSpecialBubbles == 0;
    }
    return true;
}

// Works in a fixed order: the base kind decides whether an overlay and a second colour are
// possible, and the preview comes last because it reads the finished numbers.
void EditorManager::CellValueSet() {
    specialNumber_0 = -1;
    specialNumber_1 = -1;
    colorSelectable0.fill(true);

    if (special0Toggle >= 0 && special0Toggle < kSpecial0Toggles) {
        // Toggle 0 is the plain bubble, stored as -1, so toggle 3 is the duet with number 2.
        specialNumber_0 = special0Toggle - 1;
    }

    // Only plain bubbles, blockers and duets take an overlay.
    const bool overlayAllowed = specialNumber_0 >= -1 && specialNumber_0 <= kDuetBubble;
    if (overlayAllowed) {
        special1BoxShown = true;
        const int number = Special1Number(special1Toggle);
        // The counter's number depends on the count: 1 gives 5 and 9 gives 13.
        specialNumber_1 = number == kCounterNumber ? countBubbleCount + 4 : number;
    } else {
        // The choice is dropped, not just hidden, so it does not come back when an overlay is
        // allowed again.
        special1Toggle = 0;
        special1BoxShown = false;
    }

    // Without a valid choice the brush keeps its last colour.
    if (IsColor(colorToggle0)) {
        colorNumber_0 = colorToggle0;
    }

    if (specialNumber_0 == kDuetBubble) {
        secondColorBoxShown = true;
        if (IsColor(colorToggle1)) {
            colorNumber_1 = colorToggle1;
        } else if (colorNumber_1 == -1) {
            // A duet without a second colour takes the one after the first. The remainder wraps
            // the last colour round to 0.
            colorNumber_1 = (colorNumber_0 + 1) % kColors;
        }
        // Each colour locks its twin in the other row, so the two cannot be chosen equal.
        auto lockPair = [this] {
            colorToggle1 = colorNumber_1;
            colorSelectable0.fill(true);
            colorSelectable1.fill(true);
            colorSelectable0[At(colorNumber_1)] = false;
            colorSelectable1[At(colorNumber_0)] = false;
        };
        lockPair();
        // Equal colours can still arrive. Leaving a duet keeps colorToggle1, so with 3 there,
        // choosing 3 for a plain bubble and going back to the duet makes both 3. A new colour is
        // drawn until they differ, which needs at least two colours.
        if (colorNumber_1 == colorNumber_0) {
            while (colorNumber_1 == colorNumber_0) {
                colorNumber_1 = runtime().random().Range(0, kColors);
            }
            // The locks follow the drawn colour, not the one it replaced.
            lockPair();
        }
    } else {
        secondColorBoxShown = false;
        colorNumber_1 = -1;
    }

    CursorSet();
}

void EditorManager::SetColorToggle0(int color) {
    // A locked colour is the duet's other half, so the click is ignored.
    if (!IsColor(color) || !colorSelectable0[At(color)]) {
        return;
    }
    colorToggle0 = color;
    CellValueSet();
}

void EditorManager::SetColorToggle1(int color) {
    if (!IsColor(color) || !secondColorBoxShown || !colorSelectable1[At(color)]) {
        return;
    }
    colorToggle1 = color;
    CellValueSet();
}

void EditorManager::SetSpecial0Toggle(int toggle) {
    if (toggle < 0 || toggle >= kSpecial0Toggles) {
        return;
    }
    special0Toggle = toggle;
    CellValueSet();
}

void EditorManager::SetSpecial1Toggle(int toggle) {
    // A hidden toggle cannot be clicked: the box is closed or its group is not shown.
    if (!special1BoxShown || !Special1Visible(toggle)) {
        return;
    }
    special1Toggle = toggle;
    CellValueSet();
}

void EditorManager::CountBubbleCountControl(int num) {
    // Wide arithmetic: a button may pass any step.
    const std::int64_t next = std::int64_t{countBubbleCount} + num;
    // Stops at the limit and says so: 9 plus 1 stays 9. The brush is rebuilt in either case, since
    // the overlay number contains the count.
    if (next < kCountMin) {
        countBubbleCount = kCountMin;
        DebugLog(text.Get(EditorMsg::CounterMin), PrintLog::kRed);
    } else if (next > kCountMax) {
        countBubbleCount = kCountMax;
        DebugLog(text.Get(EditorMsg::CounterMax), PrintLog::kRed);
    } else {
        countBubbleCount = static_cast<int>(next);
    }
    CellValueSet();
}

void EditorManager::CopyCell(int cell) {
    if (cell < 0 || At(cell) >= cellControlPool.size()) {
        return;
    }
    const CellControl_Editor source = cellControlPool[At(cell)];
    const int overlay = source.specialBubbleNumber[1];

    // The group goes first, so its switch sees the palette as it was.
    if (overlay >= kGroupOneFirst && overlay <= kGroupOneLast) {
        SetSpecialBubblesIndex(1);
        ToggleSpecialBubbles(true);
    } else if (overlay >= kGroupZeroFirst && overlay <= kGroupZeroLast) {
        SetSpecialBubblesIndex(0);
        ToggleSpecialBubbles(true);
    }

    // A cell without a first colour leaves the palette's choice alone.
    if (IsColor(source.colorNumber[0])) {
        colorToggle0 = source.colorNumber[0];
    }
    colorToggle1 = IsColor(source.colorNumber[1]) ? source.colorNumber[1] : -1;

    const int base = source.specialBubbleNumber[0];
    // Reverses the minus one of CellValueSet: -1 goes to toggle 0 and 2 to toggle 3. A number with
    // no toggle falls back to the plain bubble.
    special0Toggle = base >= -1 && base + 1 < kSpecial0Toggles ? base + 1 : 0;

    if (overlay >= 0 && overlay < kCounterFirst) {
        special1Toggle = overlay + 1;
    } else if (overlay >= kCounterFirst && overlay <= kCounterLast) {
        special1Toggle = kCounterToggle;
        // The inverse of the count rule, so overlay 8 sets the count to 4.
        countBubbleCount = overlay - 4;
    } else if (overlay >= kGroupOneFirst && overlay <= kGroupZeroLast) {
        // Takes off the offset that Special1Number adds: 14 returns to toggle 7 and 29 to toggle
        // 22.
        special1Toggle = overlay - kToggleOffset;
    } else {
        special1Toggle = 0;
    }
    CellValueSet();
}

void EditorManager::CheckSpecialBubbles() {
    for (std::size_t i = 0; i < groupTab.size(); ++i) {
        // The first tab that is on decides. With none on, the current group is kept and its tab is
        // switched on again.
        if (groupTab[i]) {
            currentSpecialBubbles = static_cast<int>(i);
            break;
        }
    }
    SpecialBubblesOn(currentSpecialBubbles);
}

void EditorManager::SetSpecialBubblesIndex(int index) {
    if (index < 0 || At(index) >= groupTab.size()) {
        return;
    }
    currentSpecialBubbles = index;
    groupTab.fill(false);
    groupTab[At(index)] = true;
}

void EditorManager::ToggleSpecialBubbles(bool isOn) {
    if (isOn) {
        SpecialBubblesOn(currentSpecialBubbles);
    }
}

void EditorManager::SpecialBubblesOn(int index) {
    if (index < 0 || At(index) >= groupTab.size()) {
        return;
    }
    currentSpecialBubbles = index;
    groupTab.fill(false);
    groupTab[At(index)] = true;
    // From the first grouped number on (the lightning bubble too), so a hidden choice never
    // stays on the brush. Switching the toggle runs the brush rebuild, as a click would.
    if (specialNumber_1 >= kGroupOneFirst) {
        special1Toggle = 0;
        CellValueSet();
    } else if (index == 0 && special0Toggle >= 0 && special0Toggle < kSpecial0Toggles) {
        specialNumber_0 = special0Toggle - 1;
    }
}

void EditorManager::CursorSet() {
    // Starts from an empty preview, so a sprite or count of the previous brush cannot remain.
    preview = {};
    previewCount.clear();
    preview.bubble = resources.Bubble(colorNumber_0);
    preview.duet = resources.Duet(colorNumber_1);
    if (specialNumber_0 >= 0 && specialNumber_0 != kDuetBubble) {
        preview.special0 = resources.Special0(specialNumber_0);
        // A special base other than the duet takes the place of the coloured bubble.
        preview.bubble = {};
    }
    if (specialNumber_1 >= 0) {
        preview.special1 = resources.Special1(specialNumber_1);
        if (specialNumber_1 >= kCounterFirst && specialNumber_1 <= kCounterLast) {
            preview.count = specialNumber_1 - 4;
            previewCount = std::to_string(preview.count);
        }
    }
    preview.special1Transparent = specialNumber_1 == 23 || specialNumber_1 == 24;
}

// Slot 0 is the total, 1 the plain bubbles, 2 the special ones, and from 3 on there is one slot
// per colour. A duet is one bubble but adds to two colours, so two plain bubbles and a duet give a
// total of 3 and a colour sum of 4.
void EditorManager::DisplaySet() {
    displayCount.fill(0);
    auto countColor = [this](int color) {
        if (IsColor(color)) {
            ++displayCount[At(3 + color)];
        }
    };
    for (const CellControl_Editor& cell : cellControlPool) {
        if (!cell.BubbleOn) {
            continue;
        }
        const int base = cell.specialBubbleNumber[0];
        if (base < 0) {
            ++displayCount[1];
            countColor(cell.colorNumber[0]);
        } else if (base == kDuetBubble) {
            ++displayCount[2];
            countColor(cell.colorNumber[0]);
            countColor(cell.colorNumber[1]);
        } else {
            // Other special bubbles count towards no colour, even if the cell still stores one.
            ++displayCount[2];
        }
    }
    displayCount[0] = displayCount[1] + displayCount[2];
}

void EditorManager::OnPointerEnter(std::string_view hover) {
    if (hover != tooltip) {
        tooltip = std::string(hover);
    }
}

void EditorManager::OnPointerExit() {
    tooltip.clear();
    tooltipPosition = {-200.0f, 2000.0f};
}

}  // namespace orbalune
