// Writes the level summary of a folder whose one level file is the fuzz input. The first four
// bytes are the release's last level, the next four the number in the file's name (both signed,
// little-endian); the rest is the file. The summary must be written, account for every level up
// to the last one the folder can give, and read back with as many rows as it reports.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/Log.h"
#include "level/CSVReader.h"
#include "level/LevelSummaryReader.h"
#include "level/LevelSummaryWriter.h"

using namespace orbalune;

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("orbalune_fuzz_summary_" + std::to_string(::getpid()));
    return folder;
}

std::int32_t Int32At(const std::uint8_t* data) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8U) | data[i];
    }
    return static_cast<std::int32_t>(value);
}

void Write(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Check(const LevelSummaryReport& report, long long expected) {
    const long long accounted = static_cast<long long>(report.rows) + report.gapCount +
                                static_cast<long long>(report.skipped.size());
    const auto listed = std::min<long long>(report.gapCount, LevelSummaryWriter::kMaxListedGaps);
    if (!report.written || report.rows > 1 || accounted != expected ||
        static_cast<long long>(report.gaps.size()) != listed) {
        std::abort();
    }
    const CsvTable table = CSVReader::ParseFile(report.path);
    if (!table.opened || static_cast<int>(table.rows.size()) != report.rows) {
        std::abort();
    }
    (void)LevelSummaryReader::FromRows(table.rows);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) {
        return 0;
    }
    const std::int32_t lastLevel = Int32At(data);
    const std::int32_t fileNumber = Int32At(data + 4);
    const std::string_view level(reinterpret_cast<const char*>(data) + 8, size - 8);

    const std::filesystem::path& folder = Folder();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    Write(folder / ("LevelData_" + std::to_string(fileNumber) + ".csv"), level);
    // An older release summary, which a release summary of another number removes.
    const std::filesystem::path older = folder / "LevelSummary_0.csv";
    Write(older, "LEVEL\n1\n");

    // The working summary tries as many levels as there are files: level 1, a row or a gap.
    Check(LevelSummaryWriter::SaveLevelSummary(folder, true), fileNumber >= 1 ? 1 : 0);

    const long long lastTry = std::min<long long>(lastLevel, fileNumber);
    const LevelSummaryReport release =
        LevelSummaryWriter::SaveLevelSummary(folder, false, lastLevel);
    Check(release, std::max<long long>(lastTry, 0));
    if (release.path.filename() != older.filename() && std::filesystem::exists(older)) {
        std::abort();
    }
    if (!std::filesystem::exists(folder / "LevelSummary_Editor.csv")) {
        std::abort();
    }
    return 0;
}
