#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Command.h"
#include "level/LevelValidator.h"

namespace orbalune::app {

// orbalune validate [--strict] FILE... | DIR: one line per problem,
// "file:line:column: severity: reason"; as a linter, exit 1 on any error or when a folder has no
// level files, 0 when only warnings were found (1 with --strict).
int RunValidate(CommandContext& context) {
    std::vector<std::string> arguments;
    bool strict = false;
    for (const std::string& argument : context.args) {
        if (argument == "--strict") {
            strict = true;
        } else {
            arguments.push_back(argument);
        }
    }
    if (arguments.empty() || arguments[0] == "--help") {
        std::fprintf(stderr,
                     "usage: orbalune validate [--strict] FILE... | DIR\n"
                     "prints file:line:column: error|warning: reason for each problem; a file\n"
                     "must be a regular file of at most 16 MiB. Exit 1 on any error, 0 when\n"
                     "only warnings were found; --strict makes warnings count as errors\n");
        return arguments.empty() ? kExitUsage : kExitOk;
    }
    bool anyProblem = false;
    bool anyError = false;
    int files = 0;
    for (const std::string& argument : arguments) {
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
            anyError = anyError || problems.HasErrors();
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
            anyError = true;
            std::printf("%s:0:-: error: %s\n", argument.c_str(), listError.c_str());
        }
    }
    std::fflush(stdout);
    // Warnings alone do not fail the run unless asked to.
    const char* verdict = !anyProblem ? "no problems"
                          : anyError  ? "problems found"
                          : strict    ? "problems found (warnings, counted with --strict)"
                                      : "problems found (warnings only)";
    std::fprintf(stderr, "validate: %d file%s, %s\n", files, files == 1 ? "" : "s", verdict);
    return anyError || (strict && anyProblem) ? kExitFailure : kExitOk;
}

}  // namespace orbalune::app
