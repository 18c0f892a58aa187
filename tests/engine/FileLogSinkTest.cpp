/*
 * Checks that a log sink writes each line through to its file at once, and that a path it cannot
 * open leaves a sink that reports the problem and still accepts lines. Lines arrive through the
 * global log while a scoped registration lives, or by a direct Write.
 */
#include "engine/FileLogSink.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/store/LogCapture.h"
#include "engine/store/TempFolder.h"

namespace {

using orbalune::engine::FileLogSink;
using orbalune::engine::Log;
using orbalune::engine::LogLevel;
using orbalune::engine::ScopedLogSink;
using orbalune::test::TempFolder;

std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FileLogSink, EachLineIsInTheFileWhenWriteReturns) {
    TempFolder temp;
    // Nothing here makes the logs folder, so the sink has to create it.
    const auto file = temp / "logs" / "orbalune.log";
    FileLogSink sink(file);
    ASSERT_TRUE(sink.IsOpen()) << sink.Problem();
    {
        const ScopedLogSink scoped(sink);
        Log::Warning("[GameManager.LevelSet] level 12");
        // Read while the sink is still open: nothing may wait in a buffer.
        const std::string text = Contents(file);
        EXPECT_NE(text.find(" warning [GameManager.LevelSet] level 12\n"), std::string::npos)
            << text;
        Log::Info("second");
    }
    Log::Info("after the sink left");
    const std::string text = Contents(file);
    EXPECT_NE(text.find(" info second\n"), std::string::npos);
    EXPECT_EQ(text.find("after the sink left"), std::string::npos);
}

TEST(FileLogSink, UnopenableFileIsReportedAndLinesAreDropped) {
    TempFolder temp;
    // A regular file stands where the log's folder should be, so the path below it cannot be
    // opened.
    TempFolder::WriteFile(temp / "file", "");
    // Installed before the sink is built, to catch an error logged by its constructor.
    orbalune::test::LogCapture log;
    FileLogSink sink(temp / "file" / "orbalune.log");
    EXPECT_FALSE(sink.IsOpen());
    EXPECT_NE(sink.Problem().find((temp / "file" / "orbalune.log").string()), std::string::npos);
    EXPECT_FALSE(log.Find(LogLevel::Error, {"orbalune.log"}).empty());
    sink.Write(LogLevel::Info, "dropped");
}

}  // namespace
