#include "level/LevelProblem.h"

#include <algorithm>

namespace orbalune {

bool HasErrors(const LevelProblems& problems) {
    return std::ranges::any_of(problems, [](const LevelProblem& problem) {
        return problem.severity == LevelProblem::Severity::Error;
    });
}

}  // namespace orbalune
