#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Command.h"
#include "level/LevelValidator.h"

namespace orbalune::app {

// orbalune validate FILE... | DIR: one line per problem, "file:line:column: severity: reason";
// exit 1 when any file has a problem or a folder has no level files.
int RunValidate(CommandContext& context) {
    if (context.args.empty() || context.args[0] == "--help") {
        std::fprintf(stderr,
                     "usage: orbalune validate FILE... | DIR\n"
                     "prints file:line:column: error|warning: reason for each problem; a file\n"
                     "must be a regular file of at most 16 MiB\n");
        return context.args.empty() ? kExitUsage : kExitOk;
    }
    bool anyProblem = false;
    int files = 0;
    for (const std::string& argument : context.args) {
        std::string listError;
        const std::vector<std::filesystem::path> found =
            LevelValidator::Expand(argument, listError);
        for (const auto& path : found) {
            ++files;
            const std::string name = path.string();
            LevelProblems problems;
            try {
                problems = LevelValidator::ValidateFile(path);
            } catch (const std::exception& e) {
                // One file that cannot be checked does not stop the others.
                problems = {};
                problems.push_back({LevelProblem::Severity::Error, 0, "",
                                    std::string("the check stopped: ") + e.what()});
            }
            for (const LevelProblem& problem : problems) {
                anyProblem = true;
                std::printf("%s\n", LevelValidator::Format(name, problem).c_str());
            }
            if (const std::optional<LevelProblem> more = problems.More()) {
                std::printf("%s\n", LevelValidator::Format(name, *more).c_str());
            }
        }
        if (found.empty() && listError.empty()) {
            // A folder without levels is a wrong path far more often than a finished check.
            listError = "no level files (*.csv, level summaries aside) in the folder " + argument;
        }
        if (!listError.empty()) {
            anyProblem = true;
            std::printf("%s:0:-: error: %s\n", argument.c_str(), listError.c_str());
        }
    }
    std::fflush(stdout);
    std::fprintf(stderr, "validate: %d file%s, %s\n", files, files == 1 ? "" : "s",
                 anyProblem ? "problems found" : "no problems");
    return anyProblem ? kExitFailure : kExitOk;
}

}  // namespace orbalune::app
