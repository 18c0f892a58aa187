// Feeds arbitrary bytes to the level decoder, the validator and the summary row builder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "level/CSVReader.h"
#include "level/CellCode.h"
#include "level/LevelData.h"
#include "level/LevelSummaryReader.h"
#include "level/LevelSummaryWriter.h"
#include "level/LevelValidator.h"

using namespace orbalune;

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // Any 7 bytes: a code that decodes encodes back to itself, and its canonical form decodes.
    if (size >= CellCode::kLength) {
        const std::string_view code = text.substr(0, CellCode::kLength);
        const CellCodeResult decoded = CellCode::Decode(code);
        if (decoded.Ok() && decoded.cell.Encode() != code) {
            std::abort();
        }
        if (!CellCode::Decode(decoded.cell.Canonical()).Ok()) {
            std::abort();
        }
    }

    const CsvTable table = CSVReader::Parse(text);
    const LevelDataResult level = LevelData::FromRows(table.rows);
    if (level.Playable()) {
        // A level the game accepts survives the editor's save unchanged.
        const LevelDataResult again = LevelData::FromRow(level.data.ToRow());
        if (!again.Playable() || again.data.cells != level.data.cells) {
            std::abort();
        }
    }
    (void)LevelValidator::ValidateText(text);

    std::string error;
    (void)LevelSummaryWriter::SummaryRow(1, table.rows, error);
    (void)LevelSummaryReader::FromRows(table.rows);
    (void)LevelSummaryReader::ParseUsedSpecialBubbles(text);
    return 0;
}
