#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "app/Command.h"

namespace orbalune::app {

// A level number (1 or more) written in plain decimal, or nothing.
std::optional<int> ParseLevelNumber(std::string_view digits);
// The level of a "mission:N" scene name, or nothing for any other name.
std::optional<int> ParseMissionScene(std::string_view scene);
// title, main and mission:N: the game's own screens.
bool IsGameScreenScene(std::string_view scene);
int RunGameScreenScene(const CommandContext& context, std::string_view scene,
                       const std::filesystem::path& out, int width, int height, int mapLevel);

}  // namespace orbalune::app
