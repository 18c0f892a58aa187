/*
 * Turns each log line into one UTC-stamped line of an append-only file. The constructor makes the
 * folder and opens the stream once; if that fails, the reason is kept as text and later writes
 * return without doing anything.
 */
#include "engine/FileLogSink.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace orbalune::engine {

FileLogSink::FileLogSink(std::filesystem::path file) : path_(std::move(file)) {
    std::error_code ec;
    if (path_.has_parent_path()) {
        // The error code is not looked at: if the folder cannot be made, the open below fails and
        // reports it.
        std::filesystem::create_directories(path_.parent_path(), ec);
    }
    file_.open(path_, std::ios::out | std::ios::app | std::ios::binary);
    if (!file_.is_open()) {
        problem_ = "cannot open the log file " + path_.string() + " for appending";
        // Not registered yet, so this goes to the other sinks and the console only.
        Log::Error("[FileLogSink.FileLogSink] " + problem_);
    }
}

void FileLogSink::Write(LogLevel level, std::string_view line) {
    if (!file_.is_open()) {
        return;
    }
    using std::chrono::system_clock;
    const system_clock::time_point now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The remainder is the part of the second that strftime cannot print: 1700000000042 ms gives
    // 42, written as .042Z.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    std::array<char, 32> stamp{};
    const std::size_t length =
        std::strftime(stamp.data(), stamp.size(), "%Y-%m-%dT%H:%M:%S", &parts);
    std::array<char, 8> fraction{};
    std::snprintf(fraction.data(), fraction.size(), ".%03dZ ", static_cast<int>(millis));
    file_ << std::string_view(stamp.data(), length) << fraction.data() << ToString(level) << ' '
          << line << '\n'
          << std::flush;
}

}  // namespace orbalune::engine
