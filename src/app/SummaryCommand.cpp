/*
 * Reads a folder and an optional last level from the command line, then has LevelSummaryWriter
 * write the summary and prints its report. Command-line mistakes return the usage code before
 * anything is written; a summary that could not be written returns the failure code.
 */
#include <cstdio>
#include <optional>
#include <string>

#include "app/Command.h"
#include "level/LevelSummaryWriter.h"
#include "level/LevelValue.h"

namespace orbalune::app {

// orbalune summary DIR [--release LAST]: the level summary of a folder of level files; the
// working summary LevelSummary_Editor.csv, or with --release the release summary
// LevelSummary_LAST.csv (older release summaries in DIR are removed).
int RunSummary(CommandContext& context) {
    // Returns the usage code so that a mistake can be answered in one statement; --help prints the
    // same text but drops that code and returns success.
    auto usage = [] {
        std::fprintf(stderr, "usage: orbalune summary DIR [--release LAST]\n");
        return kExitUsage;
    };
    std::optional<std::string> folder;
    std::optional<int> lastLevel;
    for (std::size_t i = 0; i < context.args.size(); ++i) {
        const std::string& argument = context.args[i];
        if (argument == "--release") {
            if (i + 1 >= context.args.size()) {
                return usage();
            }
            // The increment steps over the value, so the loop does not take it for the folder.
            const auto number = LevelValue::Parse(context.args[++i]).AsInt();
            if (!number || *number < 1) {
                std::fprintf(stderr, "orbalune summary: --release needs a level number above 0\n");
                return kExitUsage;
            }
            lastLevel = *number;
        } else if (argument == "--help") {
            usage();
            return kExitOk;
        } else if (!folder) {
            folder = argument;
        } else {
            return usage();
        }
    }
    if (!folder) {
        return usage();
    }
    return RunGuarded("summary", *folder, [&] {
        // Without --release the second argument is true and asks for the working summary; the 0
        // then only fills the place of the last level.
        const LevelSummaryReport report =
            LevelSummaryWriter::SaveLevelSummary(*folder, !lastLevel, lastLevel.value_or(0));
        if (!report.written) {
            std::fprintf(stderr, "orbalune summary: %s was not written\n", report.path.c_str());
            return kExitFailure;
        }
        std::printf("%s: %d rows, %zu gaps, %zu files skipped\n", report.path.c_str(), report.rows,
                    static_cast<std::size_t>(report.gapCount), report.skipped.size());
        return kExitOk;
    });
}

}  // namespace orbalune::app
