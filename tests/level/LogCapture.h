/*
 * A log sink for tests that check what was logged. It registers itself through its scoped member,
 * and each line written then lands in two parallel lists that the test reads directly or searches
 * with Has.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"

namespace orbalune::testing {

// Collects the log lines written while it lives, and keeps them off the console.
class LogCapture : public engine::ILogSink {
public:
    LogCapture() : scoped_(*this) { engine::Log::SetConsoleEnabled(false); }
    ~LogCapture() override { engine::Log::SetConsoleEnabled(true); }
    // The registration refers to this very object, so a copy would not be the one that receives
    // the lines.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Copies the view into a string of its own, as the viewed text may be gone after the call.
    // Entry i of both lists belongs to the same line.
    void Write(engine::LogLevel level, std::string_view line) override {
        lines.emplace_back(line);
        levels.push_back(level);
    }

    // Looks for the text within single lines, so a text that spans two lines is not found. An
    // empty text matches as soon as one line exists.
    [[nodiscard]] bool Has(std::string_view text) const {
        for (const auto& line : lines) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> lines;
    std::vector<engine::LogLevel> levels;

private:
    // Declared last, so the lists exist before the sink is registered and are still there when it
    // is removed.
    engine::ScopedLogSink scoped_;
};

}  // namespace orbalune::testing
