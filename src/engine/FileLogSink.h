#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Log.h"

namespace orbalune::engine {

// Appends every log line to a file, one per line with the UTC time and level, flushed at once so
// the lines before a crash are there. Register it with ScopedLogSink.
class FileLogSink final : public ILogSink {
public:
    // Opens (and creates) the file for appending; its folder is created when missing. A file
    // that cannot be opened is reported in Problem() and the sink drops lines.
    explicit FileLogSink(std::filesystem::path file);

    void Write(LogLevel level, std::string_view line) override;

    [[nodiscard]] bool IsOpen() const { return file_.is_open(); }
    [[nodiscard]] const std::string& Problem() const { return problem_; }
    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    std::ofstream file_;
    std::string problem_;
};

}  // namespace orbalune::engine
