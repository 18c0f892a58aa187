#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace orbalune::app {

// What a command line asks to play, checked before a window opens or a game boots: the data
// folder must hold levels, a level number must name one of them and a level file must be one
// the reader takes. Each refusal names the flag, the problem and the valid range or path.
struct LevelChoice {
    std::filesystem::path dataDir;
    std::optional<int> level;
    std::optional<std::filesystem::path> levelFile;
    // How the level number was asked for, as the messages quote it.
    std::string levelFlag = "--level ";

    // Empty when it can be played; else the message (without the program's name).
    [[nodiscard]] std::string Problem() const;

    // The levels of a data folder: LevelData_1.csv, LevelData_2.csv, ... up to the first gap.
    [[nodiscard]] static int CountLevels(const std::filesystem::path& dataDir);
    // The first error `validate` reports for a level file, in its form
    // ("file:line:column: error: reason"); empty when the file has none.
    [[nodiscard]] static std::string FirstError(const std::filesystem::path& file);
};

}  // namespace orbalune::app
