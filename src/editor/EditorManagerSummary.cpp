/*
 * Writes the level summary and copies single level files to the packaged resources folder.
 * SetLastLevel turns the typed text into lastLevel, which SaveLevelSummary checks again unless it
 * runs for the summary editor. Both file operations work from the LevelData folder under
 * levelRoot_, leave the writing to LevelSummaryWriter and report the outcome in the log line and
 * the return value. CopyToResources accepts only a plain file directly inside that folder.
 */
#include "editor/EditorManager.h"
#include "level/LevelSummaryWriter.h"
#include "level/LevelValue.h"

namespace orbalune {

namespace {

constexpr int kMinLastLevel = 1;
constexpr int kMaxLastLevel = 100000;
constexpr std::size_t kShownNameLength = 64;

std::string LastLevelRange() {
    return std::to_string(kMinLastLevel) + " ~ " + std::to_string(kMaxLastLevel);
}

// One name inside the level folder: no folder part, so nothing outside it is copied or
// overwritten.
bool IsPlainFileName(std::string_view name) {
    // The length 3 is given because the set contains a null character, at which a plain literal
    // would end. Names over 255 bytes are refused.
    return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace

bool EditorManager::SaveLevelSummary(bool summaryEditor) {
    // The summary editor's call skips the range test. In a normal call 0 counts as not entered and
    // gets its own message, while other bad numbers are answered with the allowed range.
    if (!summaryEditor && (lastLevel < kMinLastLevel || lastLevel > kMaxLastLevel)) {
        const std::string reason =
            lastLevel == 0 ? text.Get(EditorMsg::EnterLastLevel) : LastLevelRange();
        DebugLog(text.Get(EditorMsg::SummaryFailed, {reason}), PrintLog::kRed);
        return false;
    }
    // Stays empty when no resources folder is set, which tells the writer that there is no second
    // place.
    std::optional<std::filesystem::path> packaged;
    if (!resourcesLevelFolder_.empty()) {
        packaged = resourcesLevelFolder_;
    }
    const LevelSummaryReport report = LevelSummaryWriter::SaveLevelSummary(
        levelRoot_ / "LevelData", summaryEditor, lastLevel, packaged);
    // The report names its file on failure too, so both messages can show it.
    const std::string name = report.path.filename().string();
    if (!report.written) {
        DebugLog(text.Get(EditorMsg::SummaryFailed, {name}), PrintLog::kRed);
        return false;
    }
    DebugLog(text.Get(EditorMsg::SummaryWritten, {name, std::to_string(report.rows)}),
             PrintLog::kGreen);
    return true;
}

void EditorManager::SetLastLevel() {
    if (lastLevelField.empty()) {
        DebugLog(text.Get(EditorMsg::EnterLastLevel), PrintLog::kYellow);
        return;
    }
    const std::optional<int> number = LevelValue::Parse(lastLevelField).AsInt();
    if (!number || *number < kMinLastLevel || *number > kMaxLastLevel) {
        DebugLog(text.Get(EditorMsg::SummaryFailed, {LastLevelRange()}), PrintLog::kRed);
        return;
    }
    // Reached only by a number in range; refused text leaves the previous one in force.
    lastLevel = *number;
}

bool EditorManager::CopyToResources(std::string fileName) {
    std::string_view name = fileName;
    // One leading slash is dropped, so "/a" becomes "a". In "//a" a slash remains and the name is
    // refused.
    if (name.starts_with('/')) {
        name.remove_prefix(1);
    }
    // The shortened name is for messages only; the checks and the copy use the full one.
    const std::string shown(name.substr(0, kShownNameLength));
    const std::filesystem::path folder = levelRoot_ / "LevelData";
    // With an error code the status call does not throw, and a missing file simply counts as not
    // regular. The name is tested first, so a path with folder parts never reaches the disk.
    std::error_code ec;
    // A link could lead the copy out of the level folder; level files are plain files.
    const bool plainFile =
        IsPlainFileName(name) && !resourcesLevelFolder_.empty() &&
        std::filesystem::is_regular_file(std::filesystem::symlink_status(folder / name, ec));
    if (!plainFile) {
        ORB_WARN("not a file of the level folder: " + shown);
        DebugLog(text.Get(EditorMsg::CopyFailed, {shown}), PrintLog::kRed);
        return false;
    }
    if (!LevelSummaryWriter::CopyToResources(std::string(name), folder, resourcesLevelFolder_)) {
        DebugLog(text.Get(EditorMsg::CopyFailed, {shown}), PrintLog::kRed);
        return false;
    }
    DebugLog(text.Get(EditorMsg::Copied, {shown}), PrintLog::kGreen);
    return true;
}

}  // namespace orbalune
