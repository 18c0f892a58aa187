#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace orbalune {

// One thing wrong with a level or table file, placed by file line (1-based) and column name.
struct LevelProblem {
    enum class Severity {
        Error,    // the file breaks the format; the game does not start the level
        Warning,  // the file reads, but breaks a rule of the game's levels
    };

    Severity severity = Severity::Error;
    int line = 0;        // 0 when the problem concerns the whole file
    std::string column;  // empty when it concerns no single column
    std::string reason;
};

// The problems of one file in the order they were found. The first kKept are kept whole; the
// rest are only counted, so a file with a fault in every one of a million cells costs no more
// time or memory to report than one with a hundred.
class LevelProblems {
public:
    static constexpr std::size_t kKept = 100;

    void push_back(LevelProblem problem);
    // `reason` is a text or a callable that makes one; a callable is only called when the
    // problem is kept, so a reason nobody reads is never built.
    template <typename Reason>
    void Add(LevelProblem::Severity severity, int line, std::string_view column, Reason&& reason) {
        if (Full()) {
            Count(severity);
        } else if constexpr (std::is_invocable_v<Reason>) {
            kept_.push_back({severity, line, std::string(column), std::forward<Reason>(reason)()});
        } else {
            kept_.push_back(
                {severity, line, std::string(column), std::string(std::forward<Reason>(reason))});
        }
    }
    // Another part's problems after these, its uncounted ones carried over.
    void Append(const LevelProblems& other);
    // Orders the kept problems by line; problems of one line keep their order.
    void SortByLine();

    // The kept problems.
    [[nodiscard]] std::size_t size() const { return kept_.size(); }
    [[nodiscard]] bool empty() const { return kept_.empty(); }
    [[nodiscard]] auto begin() const { return kept_.begin(); }
    [[nodiscard]] auto end() const { return kept_.end(); }
    [[nodiscard]] const LevelProblem& front() const { return kept_.front(); }
    [[nodiscard]] const LevelProblem& operator[](std::size_t i) const { return kept_[i]; }

    [[nodiscard]] bool Full() const { return kept_.size() >= kKept; }
    // Problems found but not kept.
    [[nodiscard]] std::size_t Dropped() const { return droppedErrors_ + droppedWarnings_; }
    // "... and N more problems", a problem of the whole file (line 0, no column) and an error
    // when any of them is one; nothing when every problem was kept. Printed after the kept ones.
    [[nodiscard]] std::optional<LevelProblem> More() const;
    // Any error, kept or not.
    [[nodiscard]] bool HasErrors() const;

private:
    void Count(LevelProblem::Severity severity);

    std::vector<LevelProblem> kept_;
    std::size_t droppedErrors_ = 0;
    std::size_t droppedWarnings_ = 0;
};

bool HasErrors(const LevelProblems& problems);

// Logs the first kLoggedProblems problems as "path:line:column: reason" after `prefix` (errors
// as errors, warnings as warnings), then one "path: ... and N more problems" line for the rest.
inline constexpr std::size_t kLoggedProblems = 20;
void LogProblems(std::string_view prefix, std::string_view path, const LevelProblems& problems);

// `text` in double quotes for a reason, cut after `limit` bytes (at a character boundary) with
// "..." inside the quotes, so no reason copies the whole of an oversized value.
std::string Quoted(std::string_view text, std::size_t limit = 64);

}  // namespace orbalune
