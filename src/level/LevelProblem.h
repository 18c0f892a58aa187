#pragma once

#include <string>
#include <vector>

namespace orbalune {

// One thing wrong with a level or table file, placed by file line (1-based) and column name.
struct LevelProblem {
    enum class Severity {
        Error,    // the file breaks the format; the game does not start the level
        Warning,  // the file reads, but breaks a rule of the game's levels
    };

    Severity severity = Severity::Error;
    int line = 0;        // 0 when the problem concerns the whole file
    std::string column;  // empty when it concerns no single column
    std::string reason;
};

using LevelProblems = std::vector<LevelProblem>;

bool HasErrors(const LevelProblems& problems);

}  // namespace orbalune
