/*
 * Builds a small data folder on disk, then counts, lists and reads resources in it by folder and
 * name. The pattern matcher behind names with * and ? is also checked alone, and a root that does
 * not exist has its own test. Failures are expected both in the returned result and in the log.
 */
#include "engine/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/store/LogCapture.h"
#include "engine/store/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using orbalune::engine::LogLevel;
using orbalune::engine::Resources;
using orbalune::test::LogCapture;
using orbalune::test::TempFolder;

class ResourcesTest : public ::testing::Test {
protected:
    // Runs after the members are constructed, so the Resources object exists before its files do
    // and must find them when asked.
    void SetUp() override {
        for (const char* name : {"LevelData_1.csv", "LevelData_2.csv", "LevelData_10.csv",
                                 "LevelSummary_3.csv", ".DS_Store"}) {
            TempFolder::WriteFile(data / "LevelData" / name, "Row,Col\n1,2\n");
        }
        fs::create_directories(data / "LevelData" / "LevelData_99");  // a folder, not a file
        // The first three bytes are the UTF-8 byte order mark. The hex escape ends at K only
        // because K is no hex digit; a key starting with A to F would be swallowed by it.
        TempFolder::WriteFile(data / "StringData.csv", "\xEF\xBB\xBFKey,English\n5,Level\n");
        TempFolder::WriteFile(data / "Normal" / "LevelData_1.csv", "x");
    }

    TempFolder data;
    // Must stay declared after data, whose path initialises it.
    Resources resources{data.path()};
};

TEST_F(ResourcesTest, CountsFilesOfAFolderByPrefix) {
    // Levels 1, 2 and 10; the LevelData_99 directory is not counted. The .DS_Store file is left
    // out of the unfiltered count too, so five files give 4.
    EXPECT_EQ(resources.Count("LevelData", "LevelData_"), 3);
    EXPECT_EQ(resources.Count("LevelData", "LevelSummary_"), 1);
    // All resources: the game counts levels as this minus the summary.
    EXPECT_EQ(resources.Count("LevelData"), 4);
    EXPECT_EQ(resources.Count("Normal", "LevelData_"), 1);
    EXPECT_EQ(resources.Count("LevelData", "leveldata_"), 0);
}

TEST_F(ResourcesTest, ListsByPatternInNameOrder) {
    // Order is by character, not by number: LevelData_10 comes before LevelData_2.
    EXPECT_EQ(resources.List("LevelData", "LevelData_*.csv"),
              (std::vector<std::string>{"LevelData_1.csv", "LevelData_10.csv", "LevelData_2.csv"}));
    // The question mark takes exactly one character, so level 10 is not listed.
    EXPECT_EQ(resources.List("LevelData", "LevelData_?.csv").size(), 2u);
    EXPECT_TRUE(resources.List("LevelData", "*.txt").empty());
}

TEST(ResourcesMatches, StarAndQuestionMark) {
    EXPECT_TRUE(Resources::Matches("LevelData_12.csv", "LevelData_*.csv"));
    EXPECT_TRUE(Resources::Matches("a", "*"));
    EXPECT_TRUE(Resources::Matches("", "*"));
    // The star has to take "bc", leaving the second b and the d; stopping at the first b would
    // leave "cbd" for a single question mark.
    EXPECT_TRUE(Resources::Matches("abcbd", "a*b?"));
    EXPECT_FALSE(Resources::Matches("LevelData_12.csv.bak", "LevelData_*.csv"));
    EXPECT_FALSE(Resources::Matches("LevelSummary_1.csv", "LevelData_*"));
    EXPECT_FALSE(Resources::Matches("ab", "a?b"));
}

TEST_F(ResourcesTest, ReadsByNameWithOrWithoutExtension) {
    const auto level = resources.Read("LevelData", "LevelData_2");
    ASSERT_TRUE(level.ok) << level.error;
    EXPECT_EQ(level.text, "Row,Col\n1,2\n");
    EXPECT_EQ(level.path, data / "LevelData" / "LevelData_2.csv");
    EXPECT_TRUE(resources.Read("LevelData", "LevelData_2.csv").ok);
    const auto strings = resources.Read("", "StringData");
    ASSERT_TRUE(strings.ok);
    EXPECT_EQ(strings.text.substr(0, 3), "Key") << "byte order mark kept";
    EXPECT_TRUE(resources.Exists("Normal", "LevelData_1"));
    EXPECT_FALSE(resources.Exists("Normal", "LevelData_2"));
}

TEST_F(ResourcesTest, UnreadableResourcesGiveAnErrorNamingThePath) {
    struct Case {
        const char* folder;
        const char* name;
        const char* inError;
    };
    for (const Case& c :
         {Case{"LevelData", "LevelData_5", "LevelData_5.csv"},
          Case{"LevelData", "LevelData_99", "LevelData_99"},
          Case{"Missing", "LevelData_1", "Missing"}, Case{"..", "secret", "refused"},
          Case{"LevelData", "/etc/passwd", "refused"}}) {
        // A new capture for each case, so an error logged by an earlier one cannot satisfy the
        // search.
        LogCapture log;
        const auto text = resources.Read(c.folder, c.name);
        EXPECT_FALSE(text.ok) << c.name;
        EXPECT_NE(text.error.find(c.inError), std::string::npos) << text.error;
        EXPECT_FALSE(log.Find(LogLevel::Error, {c.inError}).empty()) << c.name;
    }
}

TEST(ResourcesMissingRoot, CountsNothingAndSaysWhere) {
    TempFolder parent;
    const Resources resources(parent / "no-data");
    EXPECT_FALSE(resources.RootExists());
    // Starts after construction, so the warning found below comes from Count.
    LogCapture log;
    EXPECT_EQ(resources.Count("LevelData", "LevelData_"), 0);
    EXPECT_FALSE(log.Find(LogLevel::Warning, {(parent / "no-data").string()}).empty());
    const auto text = resources.Read("LevelData", "LevelData_1");
    EXPECT_FALSE(text.ok);
    EXPECT_NE(text.error.find("data folder " + (parent / "no-data").string() + " is missing"),
              std::string::npos)
        << text.error;
}

}  // namespace
