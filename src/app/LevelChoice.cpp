/*
 * Decides whether a requested level can be played and words the refusal if not. Problem takes one
 * of two paths: a level file is judged alone, without looking at the data folder, while otherwise
 * the folder must hold levels and a given number must lead to a usable file. Both paths check that
 * the file can be read before FirstError validates its content, so the simpler reason is the one
 * reported.
 */
#include "app/LevelChoice.h"

#include <algorithm>

#include "engine/InputFile.h"
#include "level/LevelValidator.h"

namespace orbalune::app {

namespace {

std::filesystem::path LevelPath(const std::filesystem::path& dataDir, int level) {
    return dataDir / "LevelData" / ("LevelData_" + std::to_string(level) + ".csv");
}

}  // namespace

int LevelChoice::CountLevels(const std::filesystem::path& dataDir) {
    int n = 0;
    std::error_code error;
    // Counting stops at the first gap: with files 1, 2 and 4 the result is 2. The error_code
    // overload makes an unreadable folder count as 0 instead of throwing.
    while (std::filesystem::is_regular_file(LevelPath(dataDir, n + 1), error)) {
        ++n;
    }
    return n;
}

std::string LevelChoice::FirstError(const std::filesystem::path& file) {
    const LevelProblems problems = LevelValidator::ValidateFile(file);
    // Searches by severity, so warnings listed ahead of an error are passed over; a file with only
    // warnings gives an empty result.
    const auto error =
        std::ranges::find(problems, LevelProblem::Severity::Error, &LevelProblem::severity);
    if (error != problems.end()) {
        return LevelValidator::Format(file.string(), *error);
    }
    // Every kept problem a warning, but errors among those past the cap.
    if (const std::optional<LevelProblem> more = problems.More();
        more && more->severity == LevelProblem::Severity::Error) {
        return LevelValidator::Format(file.string(), *more);
    }
    return {};
}

std::string LevelChoice::Problem() const {
    if (levelFile) {
        const std::string name = levelFile->string();
        if (const std::string why = engine::CheckInputFile(*levelFile); !why.empty()) {
            return "--level-file " + name + ": " + why;
        }
        if (const std::string first = FirstError(*levelFile); !first.empty()) {
            return "--level-file " + name + ": the level cannot be played: " + first;
        }
        return {};
    }
    if (dataDir.empty()) {
        return "no data folder was found; give one with --data DIR";
    }
    const std::string levels = (dataDir / "LevelData").string();
    const int count = CountLevels(dataDir);
    if (count == 0) {
        return "--data " + dataDir.string() + ": no levels (" + LevelPath(dataDir, 1).string() +
               " is missing)";
    }
    // Without a number, the check ends once the folder has a first level; no level's content is
    // validated.
    if (!level) {
        return {};
    }
    const std::string asked = levelFlag + std::to_string(*level);
    const std::string range = "levels 1 to " + std::to_string(count) + " exist in " + levels;
    if (*level < 1) {
        return asked + ": no such level; " + range;
    }
    const std::filesystem::path file = LevelPath(dataDir, *level);
    std::error_code error;
    // A number past the count is refused only if its own file is missing. With files 1, 2 and 4,
    // level 4 passes on to the checks below, while level 3 is refused with the range 1 to 2.
    if (*level > count && !std::filesystem::is_regular_file(file, error)) {
        return asked + ": no such level; " + range;
    }
    if (const std::string why = engine::CheckInputFile(file); !why.empty()) {
        return asked + ": " + file.string() + ": " + why;
    }
    if (const std::string first = FirstError(file); !first.empty()) {
        return asked + ": the level cannot be played: " + first;
    }
    return {};
}

}  // namespace orbalune::app
