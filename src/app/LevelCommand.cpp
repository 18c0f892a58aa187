#include <cstdio>
#include <optional>
#include <string>

#include "app/Command.h"
#include "level/CSVReader.h"
#include "level/LevelJson.h"
#include "level/LevelValidator.h"

namespace orbalune::app {

// orbalune level FILE: the level decoded, as JSON; exit 1 when the game would not start it (a
// number outside its range among the reasons, LevelData::kRanges) or FILE cannot be read.
int RunLevel(CommandContext& context) {
    if (context.args.size() != 1 || context.args[0] == "--help") {
        std::fprintf(stderr, "usage: orbalune level FILE\n");
        return context.args.size() == 1 ? kExitOk : kExitUsage;
    }
    const std::string& file = context.args[0];
    return RunGuarded("level", file, [&] {
        const CsvTable table = CSVReader::ParseFile(file);
        if (!table.opened) {
            std::fprintf(stderr, "orbalune level: cannot read %s: %s\n", file.c_str(),
                         table.error.c_str());
            return kExitFailure;
        }
        const LevelDataResult result = LevelData::FromRows(table.rows);
        const LevelRow* source = table.rows.empty() ? nullptr : &table.rows.front();
        LevelJson::PrintLevel(stdout, result, source);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        for (const LevelProblem& problem : result.problems) {
            std::fprintf(stderr, "%s\n", LevelValidator::Format(file, problem).c_str());
        }
        if (const std::optional<LevelProblem> more = result.problems.More()) {
            std::fprintf(stderr, "%s\n", LevelValidator::Format(file, *more).c_str());
        }
        return result.Playable() ? kExitOk : kExitFailure;
    });
}

}  // namespace orbalune::app
