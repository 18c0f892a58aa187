/*
 * Starts the program: it parses the command line, answers help and version at once, and otherwise
 * fills a CommandContext and hands it to the chosen command, or to the game when none is named.
 * The command name is checked before the data folder is looked for, so an unknown command is
 * reported first. The exit code is the one the command or the game returns.
 */
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "app/Command.h"
#include "common/CommandLine.h"
#include "common/VersionManager.h"

namespace {

using orbalune::app::Command;
using orbalune::app::CommandContext;

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: orbalune [options] [<command> [<args>...]]\n"
                 "\n"
                 "Without a command, opens the game.\n"
                 "\n"
                 "options:\n"
                 "  -h, --help        show this help and exit\n"
                 "  --version         print the version and exit\n"
                 "  --data DIR        the game's data folder (default: ./data, then the\n"
                 "                    data/ folder of the source tree)\n"
                 "  --profile DIR     the user data folder (progress and settings)\n"
                 "  --frames N        close the window after N frames\n"
                 "  --capture FILE    save the last drawn frame as a BMP (or .png) picture\n"
                 "  --level N         start level N in the window\n"
                 "  --level-file FILE start the level in FILE in the window (numbered as\n"
                 "                    --level, default 1)\n"
                 "  --clock \"YYYY-MM-DD HH:MM:SS\"\n"
                 "                    the game's clock starts at this local time (the window,\n"
                 "                    sim, screenshot)\n"
                 "  --clock-speed K   the game's clock runs K seconds a real second\n"
                 "  --region XX       the device's two-letter region (the window, screenshot);\n"
                 "                    default: the territory of LC_ALL, LC_MESSAGES or LANG\n"
                 "  --startup-times   log when the first frame and the main screen showed\n"
                 "                    (ms from the process's start), print them as JSON, quit\n"
                 "\n"
                 "commands:\n");
    const auto commands = orbalune::app::Commands();
    if (commands.empty()) {
        std::fprintf(out, "  (none in this build)\n");
    }
    for (const Command& command : commands) {
        // The names and summaries are string views, which need not end in a null character, so
        // each is printed with its length. The width of -12 pads the names on the right to line up
        // the summaries.
        std::fprintf(out, "  %-12.*s%.*s\n", static_cast<int>(command.name.size()),
                     command.name.data(), static_cast<int>(command.summary.size()),
                     command.summary.data());
    }
}

// Prints the reason, then the whole usage text, both to stderr, and returns the exit code for main
// to pass on.
int UsageError(const std::string& message) {
    std::fprintf(stderr, "orbalune: %s\n\n", message.c_str());
    PrintUsage(stderr);
    return orbalune::app::kExitUsage;
}

// Where to look for data/ when --data is not given: the working folder, then the tree the
// program was built from, then beside the program.
std::vector<std::filesystem::path> DataCandidates(const char* argv0) {
    std::vector<std::filesystem::path> candidates{"data"};
#ifdef ORBALUNE_SOURCE_DIR
    candidates.emplace_back(std::filesystem::path(ORBALUNE_SOURCE_DIR) / "data");
#endif
    std::error_code ec;
    // The error_code overload reports a missing /proc/self/exe without throwing, and argv[0] made
    // absolute is tried instead.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec && argv0 != nullptr) {
        exe = std::filesystem::absolute(argv0, ec);
    }
    // The same error code covers both attempts: the fallback sets or clears it again, and with no
    // argv[0] the first error stands. In either failure the folder beside the program is left out.
    if (!ec && exe.has_parent_path()) {
        candidates.emplace_back(exe.parent_path() / "data");
    }
    return candidates;
}

}  // namespace

int main(int argc, char** argv) {
    const orbalune::ParsedCommandLine parsed = orbalune::CommandLine::Parse(argc, argv);
    if (!parsed.ok()) {
        return UsageError(parsed.error);
    }
    // Help is tested first, so --help together with --version prints the help.
    if (parsed.help) {
        PrintUsage(stdout);
        return orbalune::app::kExitOk;
    }
    if (parsed.version) {
        const std::string_view version = orbalune::VersionManager::VersionString();
        std::printf("orbalune %.*s\n", static_cast<int>(version.size()), version.data());
        return orbalune::app::kExitOk;
    }

    // Stays null when no command is given, which at the end means opening the game. A name that is
    // given but not found is an error and never falls back to the game.
    const Command* command = nullptr;
    if (!parsed.subcommand.empty()) {
        command = orbalune::app::FindCommand(parsed.subcommand);
        if (command == nullptr) {
            return UsageError("unknown command '" + parsed.subcommand + "'");
        }
    }

    CommandContext context;
    context.options = parsed.options;
    context.args = parsed.args;
    // Assigned only when the option was given, so the context otherwise keeps its own default.
    if (parsed.options.profileDir) {
        context.profileDir = *parsed.options.profileDir;
    }
    // argc may be 0, and then there is no argv[0] to read; the empty span turns that into a null
    // pointer for DataCandidates.
    const std::span<char*> argvSpan(argv, static_cast<std::size_t>(argc));
    const auto candidates = DataCandidates(argvSpan.empty() ? nullptr : argvSpan.front());
    if (const auto dataDir =
            orbalune::CommandLine::ResolveDataDir(parsed.options.dataDir, candidates)) {
        context.dataDir = *dataDir;
    } else if (parsed.options.dataDir) {
        // A missing data folder is an error here only if the user named it with --data. Otherwise
        // the command still runs, with context.dataDir left as it was.
        return UsageError("--data: '" + parsed.options.dataDir->string() + "' is not a folder");
    }

    return command != nullptr ? command->run(context) : orbalune::app::RunGame(context);
}
