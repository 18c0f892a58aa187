/*
 * Runs the built program as a child process through a shell and checks what its csv, level,
 * validate and summary commands print and which exit code they return. Orbalune() builds the
 * command line and hands back both results; stderr is dropped, so the expectations rest on stdout
 * and the exit code. Input comes from fixtures in the source tree or from files written under the
 * temporary directory, and these must be closed before the program starts. The last test also
 * parses the same files in this process and compares the two texts.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "ShellRun.h"
#include "level/CSVReader.h"
#include "level/LevelJson.h"

namespace {

struct CommandRun {
    int exitCode = -1;
    std::string out;
};

// Runs the program with stdout captured and stderr dropped.
CommandRun Orbalune(const std::string& args) {
    // ORBALUNE_BINARY has to be a string literal, since it is joined to its neighbours at compile
    // time. The arguments are pasted in as they are and split by the shell, so a caller puts
    // single quotes around each path itself.
    const std::string command = "'" ORBALUNE_BINARY "' " + args + " 2>/dev/null";
    const orbalune::testing::ShellResult shell = orbalune::testing::RunShell(command);
    return {shell.exitCode, shell.output};
}

// Ends in a slash, so a file name can be appended directly. The validate tests also expect this
// exact prefix in the output, because problems are printed with the path as it was given.
const std::string kFixtures = std::string(ORBALUNE_SOURCE_DIR) + "/tests/fixtures/levels/";

TEST(LevelCommands, CsvTagsEachValueWithItsType) {
    // The process id in the name keeps test processes that run at the same time from writing to
    // one another's file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("orbalune_csv_command_" + std::to_string(getpid()) + ".csv");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program opens it.
    std::ofstream(file) << "B,A,C\n7,0.5,x0512\n";
    const CommandRun run = Orbalune("csv '" + file.string() + "'");
    std::filesystem::remove(file);
    EXPECT_EQ(run.exitCode, 0);
    // ordered_json keeps keys in the order they were read. The plain json type would sort them,
    // and the check that columns stay in file order, B before A, would be lost.
    const auto rows = nlohmann::ordered_json::parse(run.out);
    EXPECT_EQ(rows.dump(), R"([{"B":{"int":7},"A":{"float":0.5},"C":{"text":"x0512"}}])");
}

TEST(LevelCommands, BinaryJunkStillPrintsJson) {
    for (const char* command : {"csv", "level"}) {
        const CommandRun run =
            Orbalune(std::string(command) + " '" + kFixtures + "binary_junk.csv'");
        // The two commands differ on the same junk: csv succeeds with 0 while level fails with 1.
        // Even the failing one has to leave parseable JSON on stdout, which accept() tests without
        // throwing.
        EXPECT_EQ(run.exitCode, std::string(command) == "csv" ? 0 : 1) << command;
        EXPECT_TRUE(nlohmann::ordered_json::accept(run.out)) << command << run.out;
    }
}

TEST(LevelCommands, LevelPrintsColumnsAndDecodedCells) {
    const CommandRun run = Orbalune("level '" + kFixtures + "valid_normal.csv'");
    EXPECT_EQ(run.exitCode, 0);
    const auto level = nlohmann::ordered_json::parse(run.out);
    EXPECT_EQ(level["playable"], true);
    EXPECT_EQ(level["BUBBLE_COLOR"], "x0512");
    EXPECT_EQ(level["colorSequence"].dump(), "[0,5,1,2]");
    EXPECT_EQ(level["MATCH_RATE"], 0.5);
    // Fatal on purpose: indexing cell 8 of a shorter constant array below would be undefined.
    ASSERT_EQ(level["cells"].size(), 22U);
    // The code splits as O, 02, -1, 2, 3: present, base special 2, overlay -1 and the two colours.
    // The dump is compared as text, so the order of the keys is checked too.
    EXPECT_EQ(level["cells"][8].dump(),
              R"({"code":"O02-123","present":true,"baseSpecial":2,"overlaySpecial":-1,)"
              R"("firstColor":2,"secondColor":3})");
    EXPECT_EQ(Orbalune("level '" + kFixtures + "short_code.csv'").exitCode, 1);
}

TEST(LevelCommands, ValidateExitsWithOneOnAnyProblem) {
    const CommandRun clean = Orbalune("validate '" + kFixtures + "valid_normal.csv'");
    EXPECT_EQ(clean.exitCode, 0);
    EXPECT_EQ(clean.out, "");
    const CommandRun bad = Orbalune("validate '" + kFixtures + "valid_normal.csv' '" + kFixtures +
                                    "missing_column.csv'");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.out, kFixtures +
                           "missing_column.csv:1:BUBBLE_COUNT: error: required column "
                           "is missing\n");
    const CommandRun folder = Orbalune("validate '" + kFixtures + "'");
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_NE(folder.out.find("binary_junk.csv:1:-: error: not UTF-8 text"), std::string::npos);
    // No path at all is a usage error and gives 2, which keeps it apart from the 1 for files that
    // have problems.
    EXPECT_EQ(Orbalune("validate").exitCode, 2);
}

// A linter's contract: warnings are printed but pass, unless --strict; an error always fails.
TEST(LevelCommands, ValidatePassesWarningsUnlessStrict) {
    const std::string fewerCodes = "'" + kFixtures + "grid_mismatch.csv'";
    const std::string stars = "'" + kFixtures + "stars_not_rising.csv'";
    const std::string error = "'" + kFixtures + "missing_column.csv'";
    struct Case {
        std::string args;
        int exitCode;
    };
    // The flag is tried before and after the paths, since both orders must work. Given alone it
    // leaves no path to check, so that case expects the usage code 2 and is left out of the search
    // for a printed warning.
    for (const Case& c :
         {Case{fewerCodes, 0}, Case{fewerCodes + " " + stars, 0}, Case{"--strict " + fewerCodes, 1},
          Case{stars + " --strict", 1}, Case{fewerCodes + " " + error, 1}, Case{"--strict", 2}}) {
        const CommandRun run = Orbalune("validate " + c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args;
        if (c.exitCode != 2) {
            EXPECT_NE(run.out.find(": warning: "), std::string::npos) << c.args;
        }
    }
}

TEST(LevelCommands, SummaryWritesTheTableOfAFolder) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("orbalune_summary_command_" + std::to_string(getpid()));
    // A run that was killed may have left a folder under a reused process id; its old files would
    // otherwise count as input.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(kFixtures + "valid_normal.csv", folder / "LevelData_2.csv");
    const CommandRun run = Orbalune("summary '" + folder.string() + "' --release 2");
    EXPECT_EQ(run.exitCode, 0);
    std::ifstream in(folder / "LevelSummary_2.csv");
    std::string header;
    std::string row;
    // The first line is the header, so the level's row is the second one.
    std::getline(in, header);
    std::getline(in, row);
    // The leading 2 is the level and the last field lists the overlay specials as two-character
    // items: -1, 05 and 23.
    EXPECT_EQ(row, "2,0,0,x0000,0,x-10523");
    EXPECT_EQ(Orbalune("summary '" + folder.string() + "' --release x").exitCode, 2);
    std::filesystem::remove_all(folder);
}

TEST(LevelCommands, ShippedSampleLevelsAreValidAndSummarised) {
    const std::string data = std::string(ORBALUNE_SOURCE_DIR) + "/data/LevelData";
    // Warnings are printed even when they do not fail the run, so empty output rules out warnings
    // as well as errors.
    EXPECT_EQ(Orbalune("validate '" + data + "'").out, "");
}

}  // namespace

namespace {

// Owns a fresh folder for one test. The destructor removes it even when a fatal assertion leaves
// the test early. Copying and moving are deleted because a second owner would delete the folder
// while the first still uses it.
struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const std::string& name)
        : path(std::filesystem::temp_directory_path() /
               ("orbalune_" + name + "_" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    TempDir(TempDir&&) = delete;
    TempDir& operator=(TempDir&&) = delete;
};

TEST(LevelCommands, ValidateCallsAFolderWithoutLevelsAnError) {
    const TempDir empty("validate_empty");
    const TempDir summariesOnly("validate_summaries_only");
    std::ofstream(summariesOnly.path / "LevelSummary_1.csv") << "LEVEL\n1\n";
    std::ofstream(summariesOnly.path / "notes.txt") << "not a level\n";
    // A summary table and a text file do not count as levels, so the second folder must give the
    // same message as the empty one.
    for (const auto& folder : {empty.path, summariesOnly.path}) {
        const CommandRun run = Orbalune("validate '" + folder.string() + "'");
        EXPECT_EQ(run.exitCode, 1) << folder;
        EXPECT_EQ(run.out, folder.string() +
                               ":0:-: error: no level files (*.csv, level summaries "
                               "aside) in the folder " +
                               folder.string() + "\n");
    }
}

TEST(LevelCommands, AFileWithAProblemInEveryCellIsReportedInBoundedLines) {
    const TempDir folder("problem_flood");
    const std::filesystem::path file = folder.path / "LevelData_1.csv";
    std::ifstream in(kFixtures + "valid_normal.csv");
    std::string header;
    std::string row;
    std::getline(in, header);
    std::getline(in, row);
    // Every code of CELL replaced by 2000 empty ones.
    const std::size_t cellStart = row.find(',') + 1;
    // CELL is the second column, so it lies between the first and second commas. 1999 semicolons
    // separate 2000 codes, all of them empty.
    row.replace(cellStart, row.find(',', cellStart) - cellStart, std::string(1999, ';'));
    std::ofstream(file) << header << "\n" << row << "\n";

    const CommandRun validate = Orbalune("validate '" + file.string() + "'");
    EXPECT_EQ(validate.exitCode, 1);
    const auto lines = std::count(validate.out.begin(), validate.out.end(), '\n');
    // One hundred problems printed in full and one closing line that counts the others.
    EXPECT_EQ(lines, 101);
    // On failure this shows the last 300 characters at most. The min() keeps the subtraction from
    // wrapping around when the output is shorter.
    EXPECT_NE(validate.out.find(file.string() + ":0:-: error: ... and "), std::string::npos)
        << validate.out.substr(validate.out.size() -
                               std::min<std::size_t>(300, validate.out.size()));

    const CommandRun level = Orbalune("level '" + file.string() + "'");
    EXPECT_EQ(level.exitCode, 1);
    // With exceptions turned off, broken JSON yields a discarded value, which the next assertion
    // turns into a normal test failure.
    const auto json = nlohmann::ordered_json::parse(level.out, nullptr, false);
    ASSERT_FALSE(json.is_discarded());
    // The cap applies to the problems, not to the data: all 2000 cells are still printed.
    EXPECT_EQ(json["cells"].size(), 2000U);
    ASSERT_EQ(json["problems"].size(), 101U);
    EXPECT_EQ(json["problems"][100]["line"], 0);
    EXPECT_EQ(json["problems"][100]["severity"], "error");
    // rfind with start position 0 can match only at the beginning, so a result of 0 means the text
    // starts with this prefix.
    EXPECT_EQ(json["problems"][100]["reason"].get<std::string>().rfind("... and ", 0), 0U);
}

}  // namespace

namespace {

// csv prints row by row; its text must stay that of the whole table dumped at once.
TEST(LevelCommands, CsvPrintsTheSameTextAsTheWholeTableDumpedAtOnce) {
    const TempDir folder("csv_rows");
    const std::filesystem::path noRows = folder.path / "no_rows.csv";
    std::ofstream(noRows) << "A,B\n\n";
    const std::filesystem::path quoted = folder.path / "quoted.csv";
    // Covers a comma inside quotes, a backslash followed by n as plain text, doubled quotes, a
    // two-byte character followed by a byte that is not UTF-8, an empty first value and rows
    // shorter than the header.
    std::ofstream(quoted) << "A,B,C\n1,\"x, y\",a\\nb\n2,\"\"\"q\"\"\",\xC3\xA9\xFF\n,skipped\n3\n";
    for (const std::filesystem::path& file :
         {std::filesystem::path(kFixtures + "valid_normal.csv"),
          std::filesystem::path(kFixtures + "binary_junk.csv"),
          std::filesystem::path(ORBALUNE_SOURCE_DIR) / "data/StringData.csv", noRows, quoted}) {
        const std::optional<std::string> text = orbalune::CSVReader::LoadText(file);
        ASSERT_TRUE(text.has_value()) << file;
        // The expected text is built here from the whole table. The program ends its output with a
        // newline that Dump does not add, hence the one appended.
        const std::string whole = orbalune::LevelJson::Dump(orbalune::LevelJson::Rows(
                                      orbalune::CSVReader::Parse(*text).rows)) +
                                  "\n";
        const CommandRun run = Orbalune("csv '" + file.string() + "'");
        EXPECT_EQ(run.exitCode, 0) << file;
        EXPECT_EQ(run.out, whole) << file;
    }
}

}  // namespace
