#pragma once

#include <cstdio>
#include <exception>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/CommandLine.h"

namespace orbalune::app {

// Exit codes every subcommand follows.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // ran, but the work failed (bad level, no display, ...)
inline constexpr int kExitUsage = 2;    // malformed command line

// What a subcommand gets: the global options, already checked, and its own arguments.
struct CommandContext {
    GlobalOptions options;
    // The data folder in use; empty when none was given and none was found.
    std::filesystem::path dataDir;
    // The user data folder override; empty means the platform's own folder.
    std::filesystem::path profileDir;
    std::vector<std::string> args;
};

struct Command {
    std::string_view name;
    std::string_view summary;  // one line for --help
    int (*run)(CommandContext&);
};

// Every subcommand this build offers, in the order --help lists them.
std::span<const Command> Commands();
const Command* FindCommand(std::string_view name);

// Runs the part of a command that reads and plays outside data. Whatever it throws (a failed
// allocation, a library's error) ends the command with exit 1 and a message naming `subject`
// (the file or level at work) instead of ending the program. The game itself has no command
// name.
template <typename Body>
int RunGuarded(std::string_view command, std::string_view subject, Body&& body) {
    try {
        return body();
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "orbalune%s%.*s: %.*s: stopped: %s\n", command.empty() ? "" : " ",
                     static_cast<int>(command.size()), command.data(),
                     static_cast<int>(subject.size()), subject.data(), e.what());
        return kExitFailure;
    }
}

// The game itself: what `orbalune` runs without a subcommand.
int RunGame(CommandContext& context);

}  // namespace orbalune::app
