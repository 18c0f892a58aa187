#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "level/LevelProblem.h"

namespace orbalune {

// Checks level files the way a designer needs: the format (what stops the game from starting
// the level) and the rules of the game's levels (grid widths, rising star scores, ...).
class LevelValidator {
public:
    static LevelProblems ValidateText(std::string_view text);
    static LevelProblems ValidateFile(const std::filesystem::path& path);

    // The files `validate` checks for a path: a file as it is, a folder's "*.csv" level files
    // (summaries left out), a data folder's level files under LevelData with its daily-mission
    // folders, sorted.
    static std::vector<std::filesystem::path> Expand(const std::filesystem::path& path,
                                                     std::string& error);

    // "file:line:column: severity: reason", with "-" for a missing column.
    static std::string Format(std::string_view file, const LevelProblem& problem);
};

}  // namespace orbalune
