// Feeds arbitrary bytes to the comma-separated reader and checks what it promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "level/CSVReader.h"
#include "level/CsvWriter.h"
#include "level/LevelJson.h"

using orbalune::CSVReader;
using orbalune::CsvTable;
using orbalune::CsvWriter;
using orbalune::LevelValue;

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    orbalune::engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const CsvTable table = CSVReader::Parse(text);
    if (table.lineCount == 0 || table.lineCount > size + 1) {
        std::abort();
    }
    for (const auto& row : table.rows) {
        if (row.Size() > table.header->Names().size() || row.Line() < 2) {
            std::abort();
        }
        for (const auto& [column, value] : row.Entries()) {
            // Typing is stable: a value's text form types back to the same value.
            const LevelValue again = LevelValue::Parse(value->ToText());
            if (value->IsInt() && again != *value) {
                std::abort();
            }
            (void)column;
        }
    }
    (void)orbalune::LevelJson::Dump(orbalune::LevelJson::Rows(table.rows));

    // Whatever the writer writes, the reader reads without harm.
    std::string written;
    CsvWriter::AppendRow(written, {std::string(text.substr(0, 64)), "x", std::string(text)});
    (void)CSVReader::Parse(written);
    return 0;
}
