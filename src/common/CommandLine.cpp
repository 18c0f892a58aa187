/*
 * Turns the program's arguments into a ParsedCommandLine in one left-to-right pass and picks the
 * data folder. The argc/argv Parse drops the program name and hands the rest to the span Parse,
 * which splits each argument with SplitFlag and sends value-taking flags to Apply. Two states
 * steer the pass: whether a subcommand has been met, and whether "--" has ended option parsing.
 * The first error stops the pass with its text in error, while options stored before it stay set.
 */
#include "common/CommandLine.h"

#include <charconv>
#include <system_error>

#include "engine/services/LocaleRegion.h"

namespace orbalune {

namespace {

// Splits "--name=value" into name and value; a plain "--name" has no inline value.
struct Flag {
    std::string_view name;
    std::optional<std::string_view> inlineValue;
};

// The split is at the first '=', so "--data=a=b" gives "--data" and "a=b". Both parts are views
// into the argument and own no text.
Flag SplitFlag(std::string_view arg) {
    if (arg.starts_with("--")) {
        if (const auto eq = arg.find('='); eq != std::string_view::npos) {
            return {arg.substr(0, eq), arg.substr(eq + 1)};
        }
    }
    return {arg, std::nullopt};
}

// A name listed here consumes a value, so a new value flag needs an entry here and a branch in
// Apply; without the branch its value would be swallowed silently.
bool TakesValue(std::string_view name) {
    return name == "--data" || name == "--profile" || name == "--frames" || name == "--capture" ||
           name == "--level" || name == "--level-file" || name == "--clock" ||
           name == "--clock-speed" || name == "--region";
}

// Flags recognised after the subcommand too; the rest there belong to the subcommand.
bool IsGlobalAnywhere(std::string_view name) {
    // A value flag left out of this list, such as --frames, goes to the subcommand's own arguments
    // when it stands after the subcommand name.
    return name == "--data" || name == "--profile" || name == "--clock" ||
           name == "--clock-speed" || name == "--region";
}

// The most game seconds a real second may stand for: a year a second is plenty for any test.
constexpr double kMaxClockSpeed = 31'536'000.0;

std::optional<double> ParseClockSpeed(std::string_view text) {
    double value = 0.0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed, so "2x" fails. The negated comparison also rejects NaN,
    // which from_chars can read and for which a plain "value <= 0.0" would be false; infinity
    // fails the upper limit.
    if (ec != std::errc() || ptr != end || !(value > 0.0) || value > kMaxClockSpeed) {
        return std::nullopt;
    }
    return value;
}

// Also reads the number for --level. from_chars takes no leading '+' or spaces, and a number too
// large for int comes back as an error in ec.
std::optional<int> ParseFrames(std::string_view text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < 0) {
        return std::nullopt;
    }
    return value;
}

// Stores one value-taking flag; returns an error text or an empty string.
std::string Apply(GlobalOptions& options, std::string_view name, std::string_view value) {
    // Catches "--data=" as well as an empty separate argument, so the branches below can rely on
    // having text. A repeated flag overwrites the earlier value.
    if (value.empty()) {
        return "option " + std::string(name) + " needs a non-empty value";
    }
    if (name == "--data") {
        options.dataDir = std::filesystem::path(value);
    } else if (name == "--profile") {
        options.profileDir = std::filesystem::path(value);
    } else if (name == "--level-file") {
        options.levelFile = std::filesystem::path(value);
    } else if (name == "--capture") {
        options.capture = std::filesystem::path(value);
    } else if (name == "--frames") {
        const auto frames = ParseFrames(value);
        if (!frames) {
            return "option --frames needs a whole number of frames (0 or more), got '" +
                   std::string(value) + "'";
        }
        options.frames = *frames;
    } else if (name == "--clock") {
        const auto clock = engine::ParseDateTimeText(value);
        if (!clock) {
            return "option --clock needs a local date and time as \"YYYY-MM-DD HH:MM:SS\", got '" +
                   std::string(value) + "'";
        }
        options.clock = *clock;
    } else if (name == "--clock-speed") {
        const auto speed = ParseClockSpeed(value);
        if (!speed) {
            return "option --clock-speed needs a number of game seconds per real second, above 0 "
                   "and at most 31536000, got '" +
                   std::string(value) + "'";
        }
        options.clockSpeed = *speed;
    } else if (name == "--region") {
        const auto region = engine::ParseRegionCode(value);
        if (!region) {
            return "option --region needs a two-letter region code such as KR or FR, got '" +
                   std::string(value) + "'";
        }
        options.region = *region;
    } else if (name == "--level") {
        // ParseFrames accepts 0, which is no valid level, hence the extra lower bound.
        const auto level = ParseFrames(value);
        if (!level || *level < 1) {
            return "option --level needs a level number (1 or more), got '" + std::string(value) +
                   "'";
        }
        options.level = *level;
    }
    return {};
}

}  // namespace

ParsedCommandLine CommandLine::Parse(std::span<const std::string_view> args) {
    ParsedCommandLine out;
    bool inSubcommand = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // From here on arguments are copied verbatim, even ones that look like global flags or a
        // second "--".
        if (optionsEnded) {
            out.args.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            if (!inSubcommand) {
                // Nothing after "--" can name a subcommand: they are plain arguments of the game.
                inSubcommand = true;
            } else {
                // Behind a subcommand the "--" is passed on too, so the subcommand can tell where
                // its own options end.
                out.args.emplace_back(arg);
            }
            continue;
        }
        const Flag flag = SplitFlag(arg);
        // Before the subcommand every value flag counts as global; after it only the
        // IsGlobalAnywhere ones do.
        const bool global = !inSubcommand || IsGlobalAnywhere(flag.name);
        if (global && TakesValue(flag.name)) {
            std::string_view value;
            if (flag.inlineValue) {
                value = *flag.inlineValue;
            } else if (i + 1 < args.size()) {
                // The next argument is taken as the value even when it starts with '-'. Advancing
                // i keeps the loop from reading it a second time.
                value = args[++i];
            } else {
                out.error = "option " + std::string(flag.name) + " needs a value";
                return out;
            }
            if (auto error = Apply(out.options, flag.name, value); !error.empty()) {
                out.error = std::move(error);
                return out;
            }
            continue;
        }
        // This has to come after the value flags and before the switches below: "validate --data
        // DIR --help" stores DIR in the options but leaves "--help" to the subcommand.
        if (inSubcommand) {
            out.args.emplace_back(arg);
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--version") {
            out.version = true;
        } else if (arg == "--startup-times") {
            // The switches are compared with the whole argument, so "--startup-times=1" ends up as
            // an unknown option.
            out.options.startupTimes = true;
        } else if (arg.starts_with("-") && arg.size() > 1) {
            out.error = "unknown option '" + std::string(arg) + "'";
            return out;
        } else {
            // The first argument that is not an option becomes the subcommand. A lone "-" counts
            // as one, because the check above wants more than one character.
            out.subcommand = std::string(arg);
            inSubcommand = true;
        }
    }
    return out;
}

ParsedCommandLine CommandLine::Parse(int argc, const char* const* argv) {
    // An argc of 0 gives an empty span, and the subspan below then starts at 0, since starting
    // past the end would be undefined.
    const std::span<const char* const> all(argv, argc > 0 ? static_cast<std::size_t>(argc) : 0);
    std::vector<std::string_view> args;
    for (const char* arg : all.subspan(all.empty() ? 0 : 1)) {
        args.emplace_back(arg);
    }
    return Parse(args);
}

std::optional<std::filesystem::path> CommandLine::ResolveDataDir(
    const std::optional<std::filesystem::path>& explicitDir,
    std::span<const std::filesystem::path> candidates) {
    // The error_code overload keeps is_directory from throwing; a path that cannot be examined
    // counts as no directory.
    std::error_code ec;
    if (explicitDir) {
        if (std::filesystem::is_directory(*explicitDir, ec)) {
            return explicitDir;
        }
        // A wrong explicit folder is not replaced by a candidate, so the caller can report it
        // instead of running on other data.
        return std::nullopt;
    }
    for (const auto& candidate : candidates) {
        if (!candidate.empty() && std::filesystem::is_directory(candidate, ec)) {
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace orbalune
