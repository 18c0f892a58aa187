// Feeds arbitrary bytes to the `edit` command's readers: the input file reader (the bytes as a
// file) and the script reader. A script is refused with a reason or read into actions whose
// numbers lie in the ranges the editor is told about.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/EditScript.h"
#include "editor/CellMaker_Editor.h"
#include "editor/EditorValues.h"
#include "engine/InputFile.h"
#include "engine/Log.h"

using namespace orbalune;
using app::EditAction;
using app::EditKind;

namespace {

// The process id in the name keeps fuzzers running side by side from overwriting each other's
// input. The path is built once, on the first call.
const std::filesystem::path& File() {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("orbalune_fuzz_edit_script_" + std::to_string(::getpid()) + ".json");
    return file;
}

// Both ends count as inside.
bool In(int value, int lo, int hi) {
    return value >= lo && value <= hi;
}

// The second colour, the special and the overlay may be -1, but the first colour may not. Overlays
// have a hole in their range: 5 and 14 pass, 6 to 13 do not.
bool BrushHolds(const app::EditBrush& b) {
    return In(b.colour, 0, 5) && In(b.colour2, -1, 5) && In(b.special, -1, 5) &&
           In(b.overlay, -1, 29) && !In(b.overlay, 6, 13) && In(b.count, 0, 9);
}

bool Holds(const EditAction& a) {
    constexpr int kMaxSize = CellMaker_Editor::kMaxSize;
    // The last cell index of the largest square grid. A script is checked against this bound, not
    // against the size of a particular level.
    constexpr int kMaxCell = kMaxSize * kMaxSize - 1;
    if (a.key.empty() && a.kind != EditKind::Queue) {
        return false;
    }
    // Cells are checked for every kind, so the cases below need to look only at how many there
    // are.
    for (const int cell : a.cells) {
        if (!In(cell, 0, kMaxCell)) {
            return false;
        }
    }
    switch (a.kind) {
        case EditKind::Brush:
            return BrushHolds(a.brush);
        case EditKind::Paint:
        case EditKind::Erase:
            return !a.cells.empty();
        case EditKind::Line:
            return a.cells.size() == 2;
        case EditKind::Eyedrop:
            return a.cells.size() == 1;
        case EditKind::Insert:
        case EditKind::Delete:
        case EditKind::Move:
            return In(a.direction, 0, 3) && In(a.number, 1, kMaxSize);
        case EditKind::Resize:
            return In(a.width, CellMaker_Editor::kMinSize, kMaxSize) &&
                   In(a.height, CellMaker_Editor::kMinSize, kMaxSize);
        case EditKind::Set:
            for (const auto& [field, text] : a.fields) {
                if (!In(field, 0, EditorValues::kFieldCount - 1)) {
                    return false;
                }
            }
            return !a.fields.empty();
        case EditKind::Booster:
            return In(a.number, 0, EditorValues::kBoosters - 1);
        case EditKind::Reward:
            return In(a.number, 0, EditorValues::kRewardItems - 1);
        case EditKind::Queue:
            // The number matters only when a bubble is added; the other queue operations pass with
            // whatever it holds.
            return a.queue != app::QueueOp::Add || In(a.number, 0, 5);
        case EditKind::Undo:
        case EditKind::Redo:
            return In(a.number, 0, 1000);
        case EditKind::Load:
            return a.number >= 1;
        case EditKind::Tool:
        case EditKind::Save:
            return true;
    }
    // Reached only by a kind that no case names, which then counts as a broken promise and aborts
    // the run.
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    {
        // The inner scope closes the stream, so the bytes are flushed to the file before it is
        // read back.
        std::ofstream out(File(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Under the cap the file comes back byte for byte.
    std::string text;
    std::string error;
    if (!engine::ReadInputFile(File(), text, error) || text != bytes) {
        std::abort();
    }

    std::vector<EditAction> actions;
    // A message left from the file read would otherwise hide a script refusal that gives no
    // reason.
    error.clear();
    if (!app::ReadEditScript(bytes, actions, error)) {
        if (error.empty()) {
            std::abort();
        }
        // A refusal with a reason is a valid outcome, and its actions are not checked.
        return 0;
    }
    for (const EditAction& action : actions) {
        if (!Holds(action)) {
            std::abort();
        }
    }
    return 0;
}
