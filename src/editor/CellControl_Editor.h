#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Vec2.h"

namespace orbalune {

class ResourceManager_Editor;

// What an editor cell shows, worked out by CellSet: four picture layers (empty: nothing) and
// the counter's number (0: none).
struct CellLook {
    std::string_view bubble;
    std::string_view duet;
    std::string_view special0;
    std::string_view special1;
    int count = 0;
    bool special1Transparent = false;
};

// One position of the editor grid. Cells are plain values held in row-major order by the
// editor; the view draws the ones on screen, so a 256 x 256 grid costs no scene objects.
class CellControl_Editor {
public:
    static constexpr int kNone = -1;

    int cellNumber = 0;
    // Centre in the cell container's space.
    engine::Vec2 position{};
    bool BubbleOn = false;
    std::array<int, 2> colorNumber{0, -1};
    std::array<int, 2> specialBubbleNumber{-1, -1};
    int specialCount = -1;
    bool colorPopAdded = false;
    // Neighbour cell numbers in the order of the editor's six offsets; -1 where none.
    std::array<int, 6> aroundCellControl{-1, -1, -1, -1, -1, -1};
    CellLook look;
    // The cursor outline: the cell is a target of the current tool.
    bool cursorShown = false;

    // "CELL_{n}".
    [[nodiscard]] std::string Name() const;

    // The 7-character code of the cell as the editor's buffer keeps it.
    [[nodiscard]] std::string GetCellData() const;
    // The code as a level file stores it: a special bubble keeps its stored first colour.
    [[nodiscard]] std::string FileCode() const;
    // No bubble, specials -1 and -1, colours 0 and -1.
    void CellReset();
    // Reads a code by position after a reset: 'O' at 0 is a bubble, 1-2 the layer-0 number, 3-4
    // the layer-1 number, 5 the colour, 6 the second colour ('x' = -1). Characters that are not
    // numbers leave the reset value; a short code reads what it has.
    void ReadCode(std::string_view code);
    // Redraws the look from the values (and clears the visited mark).
    void CellSet(const ResourceManager_Editor& resources);

    // The bucket's region: every cell connected to `start` through neighbours whose code equals
    // `cellData`, not yet visited; each is marked and appended to targets. Iterative, so a
    // region of 65,536 cells does not run the stack out.
    static void FindSameCells(std::vector<CellControl_Editor>& cells,
                              const std::vector<std::string>& codes, int start,
                              std::string_view cellData, std::vector<int>& targets);
};

}  // namespace orbalune
