/*
 * Gathers problems up to a fixed limit and counts the rest by severity, so the verdict on errors
 * covers those whose text was dropped. Additions pass through the same limit, and More turns the
 * counters into one summary entry. LogProblems applies a second, smaller limit when it writes to
 * the log.
 */
#include "level/LevelProblem.h"

#include <algorithm>

#include "engine/Log.h"

namespace orbalune {

void LevelProblems::push_back(LevelProblem problem) {
    if (Full()) {
        Count(problem.severity);
    } else {
        kept_.push_back(std::move(problem));
    }
}

void LevelProblems::Count(LevelProblem::Severity severity) {
    ++(severity == LevelProblem::Severity::Error ? droppedErrors_ : droppedWarnings_);
}

// With 90 kept here, and 30 kept plus 5 dropped in `other`, 10 are added and the dropped count
// grows by 20 + 5.
void LevelProblems::Append(const LevelProblems& other) {
    for (const LevelProblem& problem : other.kept_) {
        push_back(problem);
    }
    droppedErrors_ += other.droppedErrors_;
    droppedWarnings_ += other.droppedWarnings_;
}

void LevelProblems::SortByLine() {
    std::ranges::stable_sort(kept_, {}, &LevelProblem::line);
}

std::optional<LevelProblem> LevelProblems::More() const {
    const std::size_t dropped = Dropped();
    if (dropped == 0) {
        return std::nullopt;
    }
    // Made from the counters on request and not stored, so size() and iteration leave it out.
    return LevelProblem{
        droppedErrors_ > 0 ? LevelProblem::Severity::Error : LevelProblem::Severity::Warning, 0, "",
        "... and " + std::to_string(dropped) + (dropped == 1 ? " more problem" : " more problems")};
}

bool LevelProblems::HasErrors() const {
    return droppedErrors_ > 0 || std::ranges::any_of(kept_, [](const LevelProblem& problem) {
               return problem.severity == LevelProblem::Severity::Error;
           });
}

bool HasErrors(const LevelProblems& problems) {
    return problems.HasErrors();
}

void LogProblems(std::string_view prefix, std::string_view path, const LevelProblems& problems) {
    std::size_t logged = 0;
    const std::optional<LevelProblem> more = problems.More();
    bool errorLeft = more && more->severity == LevelProblem::Severity::Error;
    for (const LevelProblem& problem : problems) {
        const bool error = problem.severity == LevelProblem::Severity::Error;
        if (logged == kLoggedProblems) {
            // The loop runs on past the limit because an unlogged error must still raise the
            // summary line to error level.
            errorLeft = errorLeft || error;
            continue;
        }
        ++logged;
        std::string line(prefix);
        line += path;
        line += ':';
        line += std::to_string(problem.line);
        line += ':';
        line += problem.column.empty() ? "-" : problem.column;
        line += ": ";
        line += problem.reason;
        engine::Log::Write(error ? engine::LogLevel::Error : engine::LogLevel::Warning, line);
    }
    // With 100 kept and 5 dropped, 20 are logged and 100 - 20 + 5 = 85 are left.
    const std::size_t left = problems.size() - logged + problems.Dropped();
    if (left > 0) {
        std::string line(prefix);
        line += path;
        line +=
            ": ... and " + std::to_string(left) + (left == 1 ? " more problem" : " more problems");
        engine::Log::Write(errorLeft ? engine::LogLevel::Error : engine::LogLevel::Warning, line);
    }
}

std::string Quoted(std::string_view text, std::size_t limit) {
    std::string out = "\"";
    if (text.size() <= limit) {
        out += text;
    } else {
        // text[cut] is the first byte left out, and it exists because the text is longer than
        // `limit`. With limit 4 and the bytes 61 62 63 C3 A9, A9 is a continuation byte, so the
        // cut moves to 3 and the result is "abc...".
        std::size_t cut = limit;
        // Never split a UTF-8 sequence: back off over its continuation bytes.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0U) == 0x80U) {
            --cut;
        }
        out += text.substr(0, cut);
        out += "...";
    }
    out += '"';
    return out;
}

}  // namespace orbalune
