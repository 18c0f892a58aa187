/*
 * Captures the log through a scoped sink and checks that LogCurrentVersion writes exactly one
 * line, with ORBALUNE_VERSION inside a colour tag; the macro is a string literal, so the compiler
 * joins it into the expected text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/VersionManager.h"
#include "engine/Log.h"

namespace {

struct Lines : orbalune::engine::ILogSink {
    std::vector<std::string> lines;
    void Write(orbalune::engine::LogLevel, std::string_view line) override {
        lines.emplace_back(line);
    }
};

TEST(VersionManager, LogsTheColouredVersionLine) {
    EXPECT_EQ(orbalune::VersionManager::VersionString(), ORBALUNE_VERSION);
    Lines sink;
    const orbalune::engine::ScopedLogSink scoped(sink);
    orbalune::VersionManager::LogCurrentVersion();
    ASSERT_EQ(sink.lines.size(), 1U);
    EXPECT_EQ(sink.lines[0],
              "[VersionManager.LogCurrentVersion] <color=#EC46EB>ver " ORBALUNE_VERSION "</color>");
}

}  // namespace
