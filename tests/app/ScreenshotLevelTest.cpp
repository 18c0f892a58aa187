/*
 * Runs the built program's screenshot command without a display and checks the PNG it writes or
 * the usage error it gives. Each case writes its script into a folder of its own process, passes
 * the paths through Screenshot(), then looks at the exit code, the merged output and the image
 * file.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ShellRun.h"

namespace {

struct ShotRun {
    int exitCode = -1;
    std::string output;
};

ShotRun Screenshot(const std::string& args) {
    // The system's GL libraries leak a little at exit; not ours to report under the sanitizers.
    const std::string command =
        "env -u DISPLAY SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software "
        "ASAN_OPTIONS=detect_leaks=0 '" ORBALUNE_BINARY "' screenshot --data '" ORBALUNE_SOURCE_DIR
        "/data' " +
        args + " 2>&1";
    // The command ends in 2>&1, so error messages land in the same output the tests search.
    const orbalune::testing::ShellResult shell = orbalune::testing::RunShell(command);
    return {shell.exitCode, shell.output};
}

class ScreenshotLevel : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running at the same time out of each
        // other's folder, which TearDown deletes whole.
        dir = std::filesystem::temp_directory_path() /
              ("orbalune_levelshot_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        const auto file = dir / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the program is started.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    std::filesystem::path dir;
};

TEST_F(ScreenshotLevel, AfterScriptWritesAPngOfTheAskedSize) {
    const auto script = Write("shots.json", R"([{"shoot":[-0.3,1]},{"shoot":[0.2,1]}])");
    const auto out = dir / "play.png";
    const ShotRun run = Screenshot("--level 1 --after '" + script.string() + "' --out '" +
                                   out.string() + "' --size 360x640");
    // Must come before the exit code check: a build without a renderer would otherwise fail
    // instead of being skipped.
    if (run.output.find("no renderer") != std::string::npos) {
        GTEST_SKIP() << "built without SDL2";
    }
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("\"shot\":2"), std::string::npos) << run.output;
    std::ifstream in(out, std::ios::binary);
    const std::vector<unsigned char> png((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    // The signature, chunk length, chunk type, width and height take 8 + 4 + 4 + 4 + 4 = 24 bytes,
    // so the reads below stay in range.
    ASSERT_GT(png.size(), 24U);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    const auto be32 = [&png](std::size_t at) {
        // PNG stores numbers high byte first: 360 is the bytes 0, 0, 1, 104, and 1 << 8 | 104
        // gives 360.
        return png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
    };
    EXPECT_EQ(be32(16), 360);
    EXPECT_EQ(be32(20), 640);
}

TEST_F(ScreenshotLevel, BadScriptOrMixedFormsAreUsageErrors) {
    const auto out = dir / "never.png";
    const auto bad = Write("bad.json", R"([{"jump":true}])");
    const ShotRun badScript =
        Screenshot("--level 1 --after '" + bad.string() + "' --out '" + out.string() + "'");
    EXPECT_EQ(badScript.exitCode, 2) << badScript.output;
    // The script's only action is the bad one, and actions are numbered from 0.
    EXPECT_NE(badScript.output.find("action 0"), std::string::npos) << badScript.output;
    const ShotRun both = Screenshot("--scene main --level 1 --out '" + out.string() + "'");
    EXPECT_EQ(both.exitCode, 2) << both.output;
    const ShotRun afterAlone =
        Screenshot("--scene main --after '" + bad.string() + "' --out '" + out.string() + "'");
    EXPECT_EQ(afterAlone.exitCode, 2) << afterAlone.output;
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
