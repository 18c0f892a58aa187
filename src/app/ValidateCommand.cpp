#include <cstdio>
#include <string>

#include "app/Command.h"
#include "level/LevelValidator.h"

namespace orbalune::app {

// orbalune validate FILE... | DIR: one line per problem, "file:line:column: severity: reason";
// exit 1 when any file has a problem.
int RunValidate(CommandContext& context) {
    if (context.args.empty() || context.args[0] == "--help") {
        std::fprintf(stderr,
                     "usage: orbalune validate FILE... | DIR\n"
                     "prints file:line:column: error|warning: reason for each problem\n");
        return context.args.empty() ? kExitUsage : kExitOk;
    }
    bool anyProblem = false;
    int files = 0;
    for (const std::string& argument : context.args) {
        std::string listError;
        for (const auto& path : LevelValidator::Expand(argument, listError)) {
            ++files;
            const std::string name = path.string();
            for (const LevelProblem& problem : LevelValidator::ValidateFile(path)) {
                anyProblem = true;
                std::printf("%s\n", LevelValidator::Format(name, problem).c_str());
            }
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
