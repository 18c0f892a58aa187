/*
 * Gives tests a log sink that registers itself on construction and stores each line with its
 * level, to be searched or counted afterwards. Create it just before the action under test, so
 * that earlier lines stay out.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"

namespace orbalune::test {

// Collects the log lines written while it lives.
class LogCapture : public engine::ILogSink {
public:
    LogCapture() : scoped_(*this) {}

    void Write(engine::LogLevel level, std::string_view line) override {
        // Copies the text, since the view need not outlast the call.
        lines.push_back({level, std::string(line)});
    }

    // The first line of the level that holds every piece, or empty.
    [[nodiscard]] std::string Find(engine::LogLevel level,
                                   std::initializer_list<std::string_view> pieces) const {
        for (const auto& entry : lines) {
            if (entry.level != level) {
                continue;
            }
            bool all = true;
            for (std::string_view piece : pieces) {
                // The pieces may occur in any order; with none given, the first line of the level
                // matches.
                all = all && entry.text.find(piece) != std::string::npos;
            }
            if (all) {
                return entry.text;
            }
        }
        return {};
    }

    [[nodiscard]] std::size_t Count(engine::LogLevel level) const {
        std::size_t n = 0;
        for (const auto& entry : lines) {
            n += entry.level == level ? 1 : 0;
        }
        return n;
    }

    struct Entry {
        engine::LogLevel level;
        std::string text;
    };
    std::vector<Entry> lines;

private:
    // Declared after lines, so it is built last and destroyed first: the vector exists for as long
    // as the sink is registered.
    engine::ScopedLogSink scoped_;
};

}  // namespace orbalune::test
