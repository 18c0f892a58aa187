/*
 * Feeds argument lists to CommandLine::Parse and compares the parsed result, then lets
 * ResolveDataDir choose between folders below ORBALUNE_SOURCE_DIR. Accepted and refused inputs are
 * held in two tables. The accepted rows check that global options, the subcommand and its own
 * arguments end up apart; the refused rows check that the error text contains the offending option
 * or value.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/CommandLine.h"

namespace {

using orbalune::CommandLine;
using orbalune::ParsedCommandLine;

// Takes a vector so that tests can pass a braced list. The views point at string literals, so
// their text outlives the call although the vector does not.
ParsedCommandLine Parse(std::vector<std::string_view> args) {
    return CommandLine::Parse(args);
}

struct GoodCase {
    std::vector<std::string_view> args;
    std::string subcommand;
    std::vector<std::string> rest;
    std::string dataDir;  // empty: not given
    std::string profileDir;
};

TEST(CommandLine, SplitsGlobalOptionsSubcommandAndItsArguments) {
    // When an option is repeated the later one wins, even across the subcommand: --profile p, then
    // sim, then --profile=q gives sim with profile q and no arguments of its own.
    const std::vector<GoodCase> cases = {
        {{}, "", {}, "", ""},
        {{"--data", "d"}, "", {}, "d", ""},
        {{"--data=d", "--profile=p"}, "", {}, "d", "p"},
        {{"validate", "a.csv", "b.csv"}, "validate", {"a.csv", "b.csv"}, "", ""},
        // --data and --profile are global wherever they stand.
        {{"validate", "--data", "d", "x"}, "validate", {"x"}, "d", ""},
        {{"--profile", "p", "sim", "--profile=q"}, "sim", {}, "", "q"},
        // A subcommand's own flags, --help included, pass through untouched.
        {{"sim", "--help", "--seed", "3", "-v"}, "sim", {"--help", "--seed", "3", "-v"}, "", ""},
        // After "--" nothing is an option.
        {{"csv", "--", "--data", "x"}, "csv", {"--", "--data", "x"}, "", ""},
        // A value that looks like a flag is still the value.
        {{"--data", "--odd-name"}, "", {}, "--odd-name", ""},
    };
    for (const auto& c : cases) {
        const auto parsed = Parse(c.args);
        // The row without arguments has no args[0] to name, hence the check.
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : std::string(c.args[0]));
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_EQ(parsed.subcommand, c.subcommand);
        EXPECT_EQ(parsed.args, c.rest);
        // value_or turns an absent option into the empty string, the table's sign for not given.
        EXPECT_EQ(parsed.options.dataDir.value_or("").string(), c.dataDir);
        EXPECT_EQ(parsed.options.profileDir.value_or("").string(), c.profileDir);
        EXPECT_FALSE(parsed.help);
        EXPECT_FALSE(parsed.version);
    }
}

TEST(CommandLine, HelpVersionAndWindowOptions) {
    EXPECT_TRUE(Parse({"--help"}).help);
    EXPECT_TRUE(Parse({"-h"}).help);
    EXPECT_TRUE(Parse({"--version"}).version);

    const auto parsed = Parse({"--frames", "120", "--capture", "out.bmp"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.options.frames, 120);
    EXPECT_EQ(parsed.options.capture.value_or("").string(), "out.bmp");
    // Zero frames is accepted, whereas --level 0 is among the refused rows below.
    EXPECT_EQ(Parse({"--frames=0"}).options.frames, 0);
    EXPECT_EQ(Parse({"--level", "7"}).options.level, 7);
    EXPECT_EQ(Parse({"--level-file", "t.csv"}).options.levelFile.value_or("").string(), "t.csv");
    EXPECT_FALSE(Parse({}).options.startupTimes);
    EXPECT_TRUE(Parse({"--startup-times", "--level", "1"}).options.startupTimes);
    // After the subcommand it is the subcommand's own.
    EXPECT_FALSE(Parse({"sim", "--startup-times"}).options.startupTimes);
}

TEST(CommandLine, MalformedInputIsAnErrorNamingTheProblem) {
    struct BadCase {
        std::vector<std::string_view> args;
        // Text the error must contain: for the overlong number that is the option name, for the
        // other bad frame counts the value itself.
        std::string_view mentions;
    };
    const std::vector<BadCase> cases = {
        {{"--bogus"}, "--bogus"},
        {{"-x"}, "-x"},
        {{"--data"}, "--data"},
        {{"validate", "--profile"}, "--profile"},
        {{"--data="}, "--data"},
        {{"--frames", "ten"}, "ten"},
        {{"--frames", "-1"}, "-1"},
        {{"--frames", "12x"}, "12x"},
        {{"--frames", "99999999999999999999"}, "--frames"},
        {{"--level", "0"}, "--level"},
    };
    for (const auto& c : cases) {
        const auto parsed = Parse(c.args);
        EXPECT_FALSE(parsed.ok()) << c.args[0];
        EXPECT_NE(parsed.error.find(c.mentions), std::string::npos) << parsed.error;
    }
}

TEST(CommandLine, DataFolderPrefersExplicitThenFirstExistingCandidate) {
    const std::filesystem::path root = ORBALUNE_SOURCE_DIR;
    const std::filesystem::path missing = root / "no-such-folder";
    // The missing folder stands first and root, which exists too, last, so getting src shows both
    // that absent candidates are skipped and that order decides.
    const std::vector<std::filesystem::path> candidates = {missing, root / "src", root};

    EXPECT_EQ(CommandLine::ResolveDataDir(std::nullopt, candidates), root / "src");
    EXPECT_EQ(CommandLine::ResolveDataDir(root / "tests", candidates), root / "tests");
    // An explicit folder that does not exist is not silently replaced by a default.
    EXPECT_EQ(CommandLine::ResolveDataDir(missing, candidates), std::nullopt);
    const std::vector<std::filesystem::path> none = {missing};
    EXPECT_EQ(CommandLine::ResolveDataDir(std::nullopt, none), std::nullopt);
}

}  // namespace
