#include <cstdio>
#include <optional>
#include <string>

#include "app/Command.h"
#include "engine/Log.h"
#include "level/CSVReader.h"
#include "level/LevelJson.h"

namespace orbalune::app {

// orbalune csv FILE: the rows of a comma-separated file as the game reads them, as JSON. FILE is
// a regular file of at most 16 MiB.
int RunCsv(CommandContext& context) {
    if (context.args.size() != 1 || context.args[0] == "--help") {
        std::fprintf(stderr, "usage: orbalune csv FILE\n");
        return context.args.size() == 1 ? kExitOk : kExitUsage;
    }
    const std::string& file = context.args[0];
    return RunGuarded("csv", file, [&] {
        std::string error;
        const std::optional<std::string> text = CSVReader::LoadText(file, error);
        if (!text) {
            std::fprintf(stderr, "orbalune csv: cannot read %s: %s\n", file.c_str(), error.c_str());
            return kExitFailure;
        }
        // Row by row: a large table is never held as rows or as JSON all at once.
        CsvTable table;
        JsonArrayPrinter rows(stdout, 0);
        CSVReader::ParseRows(*text, table,
                             [&rows](const LevelRow& row) { rows.Add(LevelJson::Row(row)); });
        rows.Finish();
        std::fputc('\n', stdout);
        if (table.lineCount < 2) {
            std::fprintf(stderr, "orbalune csv: %s: fewer than 2 lines, no rows\n", file.c_str());
        }
        return table.lineCount < 2 ? kExitFailure : kExitOk;
    });
}

}  // namespace orbalune::app
