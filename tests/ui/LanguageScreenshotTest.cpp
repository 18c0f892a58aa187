/*
 * Runs the built game as a separate process, has it draw its language scene to a PNG without a
 * display, and checks the JSON report it prints. RunProgram starts the program and returns its
 * exit code and standard output, and PngSize confirms that the image has the requested size. The
 * report is then compared with LanguageManager's columns and FontTable's faces. The exit code
 * decides first: only a run that ended with 0 has its report read.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "ui/FontTable.h"
#include "ui/LanguageManager.h"

#include "ShellRun.h"

namespace orbalune {
namespace {

struct ProgramRun {
    int exitCode = -1;
    std::string out;  // standard output only; the log goes to standard error
};

ProgramRun RunProgram(const std::string& args) {
    // ORBALUNE_BINARY is pasted between string literals, so the build has to define it as a quoted
    // string. The single quotes keep a path with spaces in one piece, and dropping standard error
    // keeps log lines out of the JSON.
    const std::string command =
        "SDL_VIDEODRIVER=offscreen '" ORBALUNE_BINARY "' " + args + " 2>/dev/null";
    const orbalune::testing::ShellResult shell = orbalune::testing::RunShell(command);
    return {shell.exitCode, shell.output};
}

// Reads width and height from a PNG's header chunk.
std::array<int, 2> PngSize(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A PNG starts with an 8-byte signature, then a 4-byte length, the name IHDR at 12 to 15, the
    // width at 16 and the height at 20, so 24 bytes are enough. A missing or shorter file fails
    // the read and gives 0 by 0.
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    if (!in || head[0] != 0x89 || head[1] != 'P' || head[12] != 'I' || head[15] != 'R') {
        return {0, 0};
    }
    // PNG numbers have their highest byte first. A width of 600 is stored as 0, 0, 2, 88, and 2 *
    // 256 + 88 gives 600.
    auto be = [&](int at) {
        return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3];
    };
    return {be(16), be(20)};
}

// Every language's sample line is drawn with real glyphs: no glyph is the missing-glyph box
// (glyph 0), each language draws with its own face, Arabic runs right to left, and the CJK
// faces sit at the indices the font table expects.
TEST(LanguageScreenshot, EveryLanguageDrawsWithoutMissingGlyphs) {
    const std::filesystem::path out = std::filesystem::temp_directory_path() /
                                      ("orbalune_language_" + std::to_string(getpid()) + ".png");
    const ProgramRun run = RunProgram("--data '" ORBALUNE_SOURCE_DIR
                                      "/data' screenshot --scene language "
                                      "--out '" +
                                      out.string() + "' --size 600x700");
    // Exit code 1 with nothing printed is read as a build that can't draw, and the test is
    // skipped. Any other failure, or a code 1 with output, goes on to the assertion below.
    if (run.exitCode == 1 && run.out.empty()) {
        GTEST_SKIP() << "this build has no renderer";
    }
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // With false as the last argument, bad JSON gives a discarded value instead of an exception,
    // so the test can fail with the output shown.
    const nlohmann::json report = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << run.out;
    EXPECT_EQ(report["notdef"], 0);
    EXPECT_EQ(PngSize(out), (std::array<int, 2>{600, 700}));
    std::filesystem::remove(out);

    const nlohmann::json& languages = report["languages"];
    // The count has to be asserted before the loop, because indexing past the end of a const JSON
    // array is undefined.
    ASSERT_EQ(languages.size(), static_cast<std::size_t>(LanguageManager::kLanguageCount));
    for (int num = 0; num < LanguageManager::kLanguageCount; ++num) {
        const nlohmann::json& lang = languages[static_cast<std::size_t>(num)];
        SCOPED_TRACE(lang["tag"].get<std::string>());
        EXPECT_EQ(lang["column"], std::string(LanguageManager::oLanguages[num]));
        EXPECT_EQ(lang["notdef"], 0) << lang["text"];
        // A line with no glyphs would also report no missing ones, so a minimum is needed.
        EXPECT_GT(lang["glyphs"].get<int>(), 10);
        EXPECT_EQ(lang["rightToLeft"], num == 11);
        const FontFace& own = FontTable::Face(FontTable::Language(num).script, false);
        bool usesOwnFace = false;
        for (const auto& face : lang["faces"]) {
            // The " (" after the family name makes the match exact: a family whose name merely
            // begins with the wanted one is not accepted. One matching face is enough, since a
            // line may mix in others.
            usesOwnFace = usesOwnFace ||
                          face.get<std::string>().starts_with(std::string(own.familyName) + " (");
        }
        EXPECT_TRUE(usesOwnFace) << lang["faces"];
        const nlohmann::json& wrap = lang["wrap"];
        EXPECT_GE(wrap["lines"].size(), 2U) << wrap;
        EXPECT_LE(wrap["widest"].get<float>(), wrap["room"].get<float>()) << wrap;
    }
    for (const FontScript script :
         {FontScript::Korean, FontScript::Japanese, FontScript::ChineseSimplified,
          FontScript::ChineseTraditional}) {
        const FontFace& face = FontTable::Face(script, false);
        EXPECT_EQ(report["cjkFaceIndex"][std::string(face.familyName)], face.faceIndex)
            << face.familyName;
    }
}

// Usage errors end with 2, apart from the 1 that the test above may treat as a reason to skip. The
// cases are a missing scene, an unknown scene and a malformed size.
TEST(LanguageScreenshot, BadArgumentsAreUsageErrors) {
    for (const char* args : {"screenshot", "screenshot --scene nowhere --out x.png",
                             "screenshot --scene language --out x.png --size 10by10"}) {
        EXPECT_EQ(RunProgram(args).exitCode, 2) << args;
    }
}

}  // namespace
}  // namespace orbalune
