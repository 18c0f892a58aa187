/*
 * Captures log lines in a sink of its own and checks that the prefix holds the declared class name
 * and the calling method.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CodeManager.h"
#include "engine/Log.h"

namespace {

struct Lines : orbalune::engine::ILogSink {
    std::vector<std::string> lines;
    void Write(orbalune::engine::LogLevel, std::string_view line) override {
        lines.emplace_back(line);
    }
};

struct GameManagerLike {
    // The prefix takes this name, not the struct's own.
    ORB_LOG_CLASS(GameManager);
    void LevelSet() { ORB_LOG("level 12"); }
};

}  // namespace

TEST(Log, PrefixNamesClassAndOperation) {
    Lines sink;
    orbalune::engine::ScopedLogSink scoped(sink);
    GameManagerLike().LevelSet();
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines[0], "[GameManager.LevelSet] level 12");
}
