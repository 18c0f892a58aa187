// Opens arbitrary bytes as a level file in the editor, edits it a little and saves it: the
// editor must neither crash nor write a file the level reader cannot read back.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "editor/EditorManager.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "level/CSVReader.h"
#include "level/LevelData.h"

using namespace orbalune;

namespace {

std::filesystem::path Root() {
    static const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                              ("orbalune_fuzz_editor_" + std::to_string(getpid()));
    return root;
}

void Settle(engine::Runtime& runtime, EditorManager& editor) {
    for (int i = 0; i < 400 && (!editor.started || editor.Busy()); ++i) {
        editor.Update({});
        runtime.Step();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    engine::Log::SetConsoleEnabled(false);
    std::filesystem::create_directories(Root() / "LevelData");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = Root() / "LevelData" / "LevelData_1.csv";
    std::error_code ec;
    std::filesystem::remove(file.string() + ".autosave", ec);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Runtime runtime;
    EditorManager editor(runtime, Root(), Root() / "Resources" / "LevelData");
    editor.Start();
    Settle(runtime, editor);
    if (editor.popup == EditorPopup::Recover) {
        editor.Recover(false);
    }
    // A stroke on the first cell, a shift and the queue: the paths a load's values feed.
    EditorPointer press;
    press.overGrid = true;
    press.world = editor.cellMaker.CellWorld(0);
    press.leftDown = true;
    press.leftHeld = true;
    editor.Update(press);
    runtime.Step();
    press.leftDown = false;
    press.leftHeld = false;
    press.leftUp = true;
    editor.Update(press);
    runtime.Step();
    editor.cellMaker.MoveGrid(1, 1);
    editor.SequenceBubbleAdd(3);
    editor.UndoStep();
    if (editor.DataSave()) {
        const CsvTable table = CSVReader::ParseFile(file);
        const LevelDataResult saved = LevelData::FromRows(table.rows);
        if (static_cast<int>(saved.data.cells.size()) != editor.gridSizeX * editor.gridSizeY) {
            std::abort();
        }
    }
    return 0;
}
