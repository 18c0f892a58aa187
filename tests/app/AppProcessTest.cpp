#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ShellRun.h"

namespace {

struct ProcessResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// Runs the built program through the shell; `prefix` sets environment variables.
ProcessResult RunOrbalune(const std::string& args, const std::string& prefix = "") {
    const std::string command = prefix + " '" ORBALUNE_BINARY "' " + args + " 2>&1";
    const orbalune::testing::ShellResult shell = orbalune::testing::RunShell(command);
    return {shell.exitCode, shell.output};
}

TEST(AppProcess, VersionPrintsTheVersion) {
    const ProcessResult run = RunOrbalune("--version");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "orbalune " ORBALUNE_VERSION "\n");
}

TEST(AppProcess, HelpShowsUsageAndOptions) {
    const ProcessResult run = RunOrbalune("--help");
    EXPECT_EQ(run.exitCode, 0);
    for (const char* text : {"usage: orbalune", "--data DIR", "--profile DIR", "commands:"}) {
        EXPECT_NE(run.output.find(text), std::string::npos) << text << "\n" << run.output;
    }
}

TEST(AppProcess, UnknownCommandOrOptionIsAUsageError) {
    for (const char* args : {"no-such-command", "--no-such-flag", "--data", "--frames x"}) {
        const ProcessResult run = RunOrbalune(args);
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_NE(run.output.find("orbalune: "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("usage: orbalune"), std::string::npos) << run.output;
    }
    const ProcessResult run = RunOrbalune("no-such-command");
    EXPECT_NE(run.output.find("unknown command 'no-such-command'"), std::string::npos);
}

TEST(AppProcess, MissingDataFolderIsAUsageError) {
    const ProcessResult run = RunOrbalune("--data /nonexistent/orbalune-data");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("/nonexistent/orbalune-data"), std::string::npos) << run.output;
}

// Without any display the game says so and exits 1 instead of running unseen.
TEST(AppProcess, NoDisplayFailsCleanly) {
    const ProcessResult run = RunOrbalune(
        "--frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("orbalune: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("window"), std::string::npos) << run.output;
}

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// The median colour of a block of a 24-bit bottom-up BMP, so stray stars do not count.
Rgb MedianColour(const std::vector<unsigned char>& bmp, int x0, int y0, int x1, int y1) {
    const auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bmp[at]) | static_cast<std::uint32_t>(bmp[at + 1]) << 8U |
               static_cast<std::uint32_t>(bmp[at + 2]) << 16U |
               static_cast<std::uint32_t>(bmp[at + 3]) << 24U;
    };
    const std::uint32_t offset = u32(10);
    const auto width = static_cast<int>(u32(18));
    const auto height = static_cast<int>(u32(22));
    const int stride = (width * 3 + 3) & ~3;
    std::vector<int> r;
    std::vector<int> g;
    std::vector<int> b;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::size_t at =
                offset + static_cast<std::size_t>((height - 1 - y) * stride + x * 3);
            b.push_back(bmp[at]);
            g.push_back(bmp[at + 1]);
            r.push_back(bmp[at + 2]);
        }
    }
    const auto median = [](std::vector<int>& v) {
        std::ranges::nth_element(v, v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2));
        return v[v.size() / 2];
    };
    return {median(r), median(g), median(b)};
}

// Headless drawing through SDL's offscreen display: the frame pump runs, quits after the asked
// frames and the captured picture is the play screen: the violet night sky under the launcher at
// the bottom, and the board drawn over the sky above it.
TEST(AppProcess, OffscreenFramesAndCapture) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("orbalune_capture_" + std::to_string(getpid()) + ".bmp");
    std::filesystem::remove(file);
    const ProcessResult run =
        RunOrbalune("--frames 2 --capture '" + file.string() + "'",
                    // The system's GL and EGL libraries leak a little at exit; that is not ours to
                    // report under the sanitizers.
                    "env -u DISPLAY SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software "
                    "ORBALUNE_SHOWCASE=1 ASAN_OPTIONS=detect_leaks=0");
    if (run.output.find("has no window") != std::string::npos) {
        GTEST_SKIP() << "built without SDL2";
    }
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bmp((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    ASSERT_GT(bmp.size(), 54U);
    ASSERT_EQ(bmp[0], 'B');
    ASSERT_EQ(bmp[28], 24);  // bits per pixel
    const auto width = static_cast<int>(bmp[18] | bmp[19] << 8);
    const auto height = static_cast<int>(bmp[22] | bmp[23] << 8);
    EXPECT_NEAR(static_cast<double>(width) / height, 9.0 / 16.0, 0.01);

    const Rgb bottom = MedianColour(bmp, 0, height - height / 40, width, height);
    // The sky never gets near full brightness in any channel; bubbles cover the board with it.
    const int stride = (width * 3 + 3) & ~3;
    const std::size_t offset = bmp[10] | bmp[11] << 8 | bmp[12] << 16;
    int bright = 0;
    int seen = 0;
    for (int y = height / 4; y < height / 2; ++y) {
        for (int x = width / 4; x < 3 * width / 4; ++x, ++seen) {
            const std::size_t at = offset + static_cast<std::size_t>(y * stride + x * 3);
            bright += std::max({bmp[at], bmp[at + 1], bmp[at + 2]}) > 0xC0 ? 1 : 0;
        }
    }
    EXPECT_GT(bright * 4, seen) << "the board is not drawn";
    EXPECT_NEAR(bottom.r, 0x3A, 4);
    EXPECT_NEAR(bottom.g, 0x1C, 4);
    EXPECT_NEAR(bottom.b, 0x5C, 4);
    std::filesystem::remove(file);
}

// The whole cold start in the window: the splash, the game scene loaded behind the title
// panel, the main screen; --startup-times then quits and prints when each showed.
TEST(AppProcess, StartupTimesFollowTheTitleToTheMainScreen) {
    const auto profile =
        std::filesystem::temp_directory_path() / ("orbalune_startup_" + std::to_string(getpid()));
    std::filesystem::remove_all(profile);
    const ProcessResult run =
        RunOrbalune("--startup-times --profile '" + profile.string() + "'",
                    "env -u DISPLAY SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software "
                    "ASAN_OPTIONS=detect_leaks=0");
    std::filesystem::remove_all(profile);
    if (run.output.find("has no window") != std::string::npos) {
        GTEST_SKIP() << "built without SDL2";
    }
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Load Game Scene"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("first frame after "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("main screen after "), std::string::npos) << run.output;
    const auto figure = [&run](const std::string& key) {
        const std::size_t at = run.output.find("\"" + key + "\":");
        return at == std::string::npos ? -1.0 : std::stod(run.output.substr(at + key.size() + 3));
    };
    const double first = figure("firstFrameMs");
    const double main = figure("mainScreenMs");
    EXPECT_GE(first, 0.0) << run.output;
    EXPECT_GT(main, first) << run.output;
    EXPECT_GT(figure("mainScreenMiB"), 0.0) << run.output;
}

}  // namespace

// The window game plays a level file, and the play-testing probe describes what is on screen:
// the start window with its Play button, and the file's own bubbles (layered overlays 15 to 22
// that no campaign level holds).
TEST(AppProcess, WindowPlaysALevelFileAndTheProbeDescribesIt) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("orbalune_probe_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto probe = dir / "probe.json";
    const std::string level =
        std::string(ORBALUNE_SOURCE_DIR) + "/tools/playtest/levels/layered_overlays.csv";
    const ProcessResult run = RunOrbalune(
        "--frames 120 --profile '" + (dir / "profile").string() + "' --level-file '" + level + "'",
        "env -u DISPLAY SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software "
        "ASAN_OPTIONS=detect_leaks=0 ORBALUNE_PLAYTEST_PROBE='" +
            probe.string() + "'");
    if (run.output.find("has no window") != std::string::npos) {
        GTEST_SKIP() << "built without SDL2";
    }
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(probe);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"window\":\"game_ready\""), std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find("game_ready/Panel/PlayButton"), std::string::npos);
    // Cell rows are [number, x, y, base, overlay, colour, colour]; the file holds chain on glue
    // (15) and ice on double chain (22).
    for (const char* overlay : {",-1,15,", ",-1,22,"}) {
        EXPECT_NE(text.find(overlay), std::string::npos) << overlay;
    }
    std::filesystem::remove_all(dir);
}
