#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DateTime.h"

namespace orbalune {

// Options that apply whatever the subcommand is. They may stand before or after the subcommand
// name, so `orbalune validate --data DIR` and `orbalune --data DIR validate` mean the same.
struct GlobalOptions {
    std::optional<std::filesystem::path> dataDir;     // --data DIR
    std::optional<std::filesystem::path> profileDir;  // --profile DIR
    std::optional<int> frames;                        // --frames N: quit the window after N frames
    std::optional<std::filesystem::path> capture;     // --capture FILE.bmp: last frame to a file
    std::optional<int> level;                         // --level N: the window starts level N
    std::optional<std::filesystem::path> levelFile;   // --level-file FILE: played as that level
    // --clock "YYYY-MM-DD HH:MM:SS": the game's wall clock starts at this local time.
    std::optional<engine::DateTime> clock;
    // --clock-speed K: seconds of the game's wall clock per real second (above 0).
    std::optional<double> clockSpeed;
    // --region XX: the device's two-letter region (upper case), instead of the locale's.
    std::optional<std::string> region;
    // --startup-times: log when the first frame and the main screen showed, then quit.
    bool startupTimes = false;
};

// The command line split into global options, the subcommand and the subcommand's own
// arguments. Parsing never exits or prints; the caller decides what an error means.
struct ParsedCommandLine {
    GlobalOptions options;
    bool help = false;              // --help / -h before any subcommand
    bool version = false;           // --version
    std::string subcommand;         // empty: open the game
    std::vector<std::string> args;  // everything for the subcommand, in order
    std::string error;              // non-empty when the command line is malformed

    [[nodiscard]] bool ok() const { return error.empty(); }
};

class CommandLine {
public:
    // args excludes the program name. A subcommand's own flags (including its --help) are
    // passed through untouched; "--" ends global option parsing.
    static ParsedCommandLine Parse(std::span<const std::string_view> args);
    static ParsedCommandLine Parse(int argc, const char* const* argv);

    // The data folder: the explicit one when given, else the first candidate that exists
    // (typically ./data, then the source tree's data/). nullopt when none exists.
    static std::optional<std::filesystem::path> ResolveDataDir(
        const std::optional<std::filesystem::path>& explicitDir,
        std::span<const std::filesystem::path> candidates);
};

}  // namespace orbalune
