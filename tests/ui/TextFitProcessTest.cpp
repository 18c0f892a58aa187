// `orbalune textfit`: every text of the screens in every language, laid out in its box with the
// real fonts by the rule the screens draw with.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "ui/LanguageManager.h"

#include "ShellRun.h"

namespace orbalune {
namespace {

nlohmann::json RunTextFit(const std::string& args, int& exitCode) {
    const orbalune::testing::ShellResult shell =
        orbalune::testing::RunShell("SDL_VIDEODRIVER=offscreen '" ORBALUNE_BINARY
                                    "' --data '" ORBALUNE_SOURCE_DIR "/data' textfit " +
                                    args + " 2>/dev/null");
    exitCode = shell.exitCode;
    return nlohmann::json::parse(shell.output, nullptr, false);
}

std::string Describe(const nlohmann::json& failures) {
    std::string out;
    for (const nlohmann::json& f : failures) {
        out += f["language"].get<std::string>() + " " + f["path"].get<std::string>() + " '" +
               f["text"].get<std::string>() + "'\n";
    }
    return out;
}

TEST(TextFitProcess, EveryTextFitsItsBoxInEveryLanguage) {
    int exitCode = -1;
    const nlohmann::json report = RunTextFit("", exitCode);
    if (exitCode == 1 && report.is_discarded()) {
        GTEST_SKIP() << "this build has no window module or fonts";
    }
    ASSERT_FALSE(report.is_discarded());
    EXPECT_EQ(report["languages"], LanguageManager::kLanguageCount);
    EXPECT_GT(report["texts"].get<int>(), 1000);
    EXPECT_EQ(report["failureCount"], 0) << Describe(report["failures"]);
    EXPECT_EQ(exitCode, 0);
}

struct NamedText {
    const char* language;
    const char* pathEnd;
    int lines;  // the lines it is shown in
};

// The labels that used to break inside a word, stick out of their box or shrink until hard to
// read: each is whole, on the lines given, and no smaller than its floor.
TEST(TextFitProcess, NamedLabelsStayWholeAndReadable) {
    const NamedText cases[] = {
        {"ja", "out_of_shot/Panel/Header/Title", 1},
        {"ja", "setting/Panel/PrivacyButton/Label", 1},
        {"id", "setting/Panel/LanguageButton/Current", 1},
        {"de", "setting/Panel/PrivacyButton/Label", 1},
        {"th", "setting/Panel/PrivacyButton/Label", 1},
        {"en", "setting/Panel/BlindSwitch/Label", 1},
    };
    for (const NamedText& c : cases) {
        int exitCode = -1;
        const nlohmann::json report =
            RunTextFit(std::string("--all --language ") + c.language, exitCode);
        if (exitCode == 1 && report.is_discarded()) {
            GTEST_SKIP() << "this build has no window module or fonts";
        }
        ASSERT_FALSE(report.is_discarded()) << c.language;
        bool found = false;
        for (const nlohmann::json& e : report["entries"]) {
            const std::string path = e["path"];
            if (!path.ends_with(c.pathEnd)) {
                continue;
            }
            found = true;
            EXPECT_TRUE(e["fits"].get<bool>()) << c.language << " " << path;
            EXPECT_EQ(e["lines"], c.lines) << c.language << " " << path << " " << e["shown"];
            EXPECT_GE(e["fittedSize"].get<float>(), e["floor"].get<float>());
            EXPECT_EQ(e["shown"], e["text"]) << "cut: " << c.language << " " << path;
        }
        EXPECT_TRUE(found) << c.language << " " << c.pathEnd;
    }
}

// Every screen with each of its windows and tutorials open, set up afresh in the language, so
// the texts windows write when they open are checked too; in the scripts that break lines
// differently, the longest words and right-to-left. One language a test, so they run side by
// side.
class TextFitEveryScene : public ::testing::TestWithParam<const char*> {};

TEST_P(TextFitEveryScene, EveryWindowsTextFits) {
    int exitCode = -1;
    const nlohmann::json report =
        RunTextFit(std::string("--every-scene --language ") + GetParam(), exitCode);
    if (exitCode == 1 && report.is_discarded()) {
        GTEST_SKIP() << "this build has no window module or fonts";
    }
    ASSERT_FALSE(report.is_discarded());
    EXPECT_GT(report["texts"].get<int>(), 5000);
    EXPECT_EQ(report["failureCount"], 0) << Describe(report["failures"]);
    EXPECT_EQ(exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Scripts, TextFitEveryScene,
                         ::testing::Values("en", "ja", "th", "ar", "de", "ru", "hi"));

TEST(TextFitProcess, BadArgumentsAreRefused) {
    int exitCode = -1;
    (void)RunTextFit("--language 99", exitCode);
    EXPECT_EQ(exitCode, 2);
    (void)RunTextFit("--nonsense", exitCode);
    EXPECT_EQ(exitCode, 2);
    (void)RunTextFit("--scene nowhere", exitCode);
    EXPECT_EQ(exitCode, 2);
}

}  // namespace
}  // namespace orbalune
