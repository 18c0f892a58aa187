// orbalune bot: plays levels headless, choosing every shot itself, and reports per level how
// often it wins, the shots it used, the score spread and the special bubbles it met.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "app/Command.h"
#include "engine/InputFile.h"
#include "engine/Log.h"
#include "game/LevelBand.h"
#include "game/LevelBot.h"

namespace orbalune::app {

namespace {

// Printed to standard output for --help and to standard error after an unknown option. The seed
// starts in the text repeat kTuningSeed and kHeldOutSeed by hand, so a change to either constant
// has to be made here as well.
constexpr const char* kUsage =
    "usage: orbalune bot --data DIR [--levels A-B] [--runs K] [--seed S] [--jobs N] [--json]\n"
    "       orbalune bot --level-file FILE [--data DIR] [--runs K] [--seed S] [--json]\n"
    "       orbalune bot --pool DIR [--levels A-B] ...   (LevelData_1.csv ... of a folder)\n"
    "       [--seeds tuning|held-out] [--check]\n"
    "Plays each level K times (seeds S, S+1, ...) and prints per level the win rate, shots,\n"
    "score spread and the special bubbles met; --json prints one JSON object per level.\n"
    "Each level also gets its win share with a 90% (Wilson) interval, the shares of its wins\n"
    "reaching one, two and three stars, and its band by difficulty (easy 90-100%, normal\n"
    "75-95%, hard 55-80%, very hard 40-65%; first star in >= 95% of wins, third in 5-30%).\n"
    "--seeds picks the seed set: tuning from 1 (what level design may look at), held-out from\n"
    "1000001 (what it never looks at). --check exits 1 when any level is outside its band.\n";

// The held-out seeds start far above any count of tuning runs.
constexpr std::uint64_t kTuningSeed = 1;
// RunBot caps --runs at 100000, so a tuning run from seed 1 ends at seed 100000 at the latest and
// the two sets do not overlap. An explicit --seed can still start anywhere.
constexpr std::uint64_t kHeldOutSeed = 1000001;

// Reads the whole text as one number or gives nothing. std::from_chars skips no spaces, takes no
// plus sign and reports overflow, and for an unsigned T it refuses a minus sign.
template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses leftovers: "12x" parses as 12 with `end` on the x, which is not the
    // end of the text.
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The highest n with LevelData_n.csv in the folder, counting up from 1 without gaps.
int CountLevelFiles(const std::filesystem::path& folder) {
    // With files 1, 2 and 4 the count is 2, because the first missing number ends the loop. The
    // error_code overload makes a folder that cannot be read count as 0 instead of throwing.
    int n = 0;
    std::error_code error;
    while (
        std::filesystem::exists(folder / ("LevelData_" + std::to_string(n + 1) + ".csv"), error)) {
        ++n;
    }
    return n;
}

// The data folder keeps its levels in a LevelData subfolder, while a --pool folder holds the files
// directly and goes to CountLevelFiles as it is.
int CountLevels(const std::filesystem::path& dataDir) {
    return CountLevelFiles(dataDir / "LevelData");
}

// Stays all zero when there was nothing to measure, so a 0/0/0 in the report can mean that no run
// counted.
struct Spread {
    int min = 0;
    int median = 0;
    int max = 0;
};

// Takes its own copy because it sorts. With an even count the median is the upper of the two
// middle values: 3, 5, 8, 9 gives index 4 / 2 = 2, so 8.
Spread SpreadOf(std::vector<int> values) {
    if (values.empty()) {
        return {};
    }
    std::ranges::sort(values);
    return {values.front(), values[values.size() / 2], values.back()};
}

// One level's tally over all its seeds. `runs` includes the runs that did not start; the spreads,
// star counts and special sets come from started runs alone. Both star arrays are indexed by the
// number of stars, 0 to 3.
struct LevelReport {
    int level = 0;
    int runs = 0;
    int wins = 0;
    int failedStarts = 0;
    Spread shots;
    Spread winShots;
    Spread score;
    std::array<int, 4> stars{};
    // Stars of the won runs only.
    std::array<int, 4> wonStars{};
    int boostersUsed = 0;
    int difficulty = 0;
    int mission = 0;
    std::set<int> baseSpecials;
    std::set<int> overlaySpecials;
    // Each run in seed order: won, shots, score (what the level designer's loop reads).
    std::vector<std::array<int, 3>> perRun;
};

// Folds one level's slice of results into a report. A run that did not start still counts in
// `runs`, so it lowers the win rate: 9 wins in 20 runs with 2 failed starts is 45%, not 50%.
LevelReport Summarise(int level, std::span<const LevelBotResult> runs) {
    LevelReport r;
    r.level = level;
    r.runs = static_cast<int>(runs.size());
    std::vector<int> shots;
    std::vector<int> winShots;
    std::vector<int> scores;
    for (const LevelBotResult& run : runs) {
        // Added before the started check, so that entry i stays the run with the i-th seed even
        // when an earlier run did not start.
        r.perRun.push_back({run.won ? 1 : 0, run.shots, run.score});
        if (!run.started) {
            ++r.failedStarts;
            continue;
        }
        shots.push_back(run.shots);
        scores.push_back(run.score);
        if (run.won) {
            ++r.wins;
            winShots.push_back(run.shots);
            // The clamp keeps the index inside the four slots whatever star count the run reports.
            r.wonStars[static_cast<std::size_t>(std::clamp(run.stars, 0, 3))] += 1;
        }
        // Each started run overwrites these two, so the last started one decides. When none
        // started they stay 0, and the level is judged against the band for difficulty 0.
        r.difficulty = run.difficulty;
        r.mission = run.mission;
        r.stars[static_cast<std::size_t>(std::clamp(run.stars, 0, 3))] += 1;
        r.boostersUsed += run.boostersUsed;
        // The sets merge the runs: a special met in several of them is listed once, in ascending
        // order.
        r.baseSpecials.insert(run.baseSpecials.begin(), run.baseSpecials.end());
        r.overlaySpecials.insert(run.overlaySpecials.begin(), run.overlaySpecials.end());
    }
    r.shots = SpreadOf(shots);
    r.winShots = SpreadOf(winShots);
    r.score = SpreadOf(scores);
    return r;
}

// The set is already sorted, so {7, 3} comes out as "3 7". An empty set gives "-", which keeps the
// text report from showing a blank.
std::string Join(const std::set<int>& numbers) {
    std::string out;
    for (const int n : numbers) {
        out += (out.empty() ? "" : " ") + std::to_string(n);
    }
    return out.empty() ? "-" : out;
}

// ordered_json keeps the keys in the order written here; the plain json type would sort them by
// name.
nlohmann::ordered_json SpreadJson(const Spread& s) {
    return {{"min", s.min}, {"median", s.median}, {"max", s.max}};
}

// Keeps three decimals, so a share of 2/3 prints as 0.667 rather than a long fraction.
double Rounded(double share) {
    return std::round(share * 1000.0) / 1000.0;
}

// Writes one line per level to standard output, either a JSON object or text. Progress, totals and
// errors go to standard error instead, so the output can be piped into another program.
void PrintReport(const LevelReport& r, const LevelVerdict& verdict, const std::string& seeds,
                 bool json) {
    // The guard keeps a report without runs from dividing by zero.
    const double rate = r.runs > 0 ? static_cast<double>(r.wins) / r.runs : 0.0;
    const LevelBand band = LevelBand::ForDifficulty(r.difficulty);
    if (json) {
        nlohmann::ordered_json j;
        j["level"] = r.level;
        j["runs"] = r.runs;
        j["wins"] = r.wins;
        j["winRate"] = std::round(rate * 1000.0) / 1000.0;
        j["failedStarts"] = r.failedStarts;
        j["shots"] = SpreadJson(r.shots);
        j["winShots"] = SpreadJson(r.winShots);
        j["score"] = SpreadJson(r.score);
        j["stars"] = r.stars;
        j["boostersUsed"] = r.boostersUsed;
        j["baseSpecials"] = r.baseSpecials;
        j["overlaySpecials"] = r.overlaySpecials;
        j["perRun"] = r.perRun;
        j["seeds"] = seeds;
        j["difficulty"] = r.difficulty;
        j["mission"] = r.mission;
        j["winShare"] = {{"share", Rounded(verdict.win.share)},
                         {"low", Rounded(verdict.win.low)},
                         {"high", Rounded(verdict.win.high)}};
        // A braced list of plain numbers becomes a JSON array, whereas the lists of name and value
        // pairs around it become objects.
        j["starShares"] = {Rounded(verdict.starShares[0]), Rounded(verdict.starShares[1]),
                           Rounded(verdict.starShares[2])};
        j["band"] = {{"name", LevelBand::DifficultyName(r.difficulty)},
                     {"low", band.winLow},
                     {"high", band.winHigh}};
        j["inBand"] = verdict.Pass();
        j["why"] = verdict.why;
        std::printf("%s\n", j.dump().c_str());
        return;
    }
    // The first half of the text line, without a newline; the second printf ends it. The temporary
    // strings behind the c_str() calls live until printf returns, so they must stay inside this
    // one call.
    std::printf(
        "level %d: won %d/%d (%.0f%%), shots %d/%d/%d, score %d/%d/%d (min/median/max), "
        "bases %s, overlays %s%s",
        r.level, r.wins, r.runs, rate * 100.0, r.shots.min, r.shots.median, r.shots.max,
        r.score.min, r.score.median, r.score.max, Join(r.baseSpecials).c_str(),
        Join(r.overlaySpecials).c_str(),
        r.failedStarts > 0 ? (", " + std::to_string(r.failedStarts) + " did not start").c_str()
                           : "");
    std::printf(
        ", win %.0f%% (90%% %.0f-%.0f%%), stars in wins %.0f/%.0f/%.0f%%, %s band %.0f-%.0f%%: "
        "%s%s\n",
        verdict.win.share * 100.0, verdict.win.low * 100.0, verdict.win.high * 100.0,
        verdict.starShares[0] * 100.0, verdict.starShares[1] * 100.0, verdict.starShares[2] * 100.0,
        LevelBand::DifficultyName(r.difficulty), band.winLow * 100.0, band.winHigh * 100.0,
        verdict.Pass() ? "in band" : "OUTSIDE: ", verdict.why.c_str());
}

// The carriage return redraws the bar over the previous one. `done` must not exceed `total`, or
// the count of blanks would turn negative and become a huge string length.
void DrawProgress(std::size_t done, std::size_t total) {
    constexpr int kWidth = 40;
    // Multiplies before dividing because the division is whole: 30 of 120 runs gives 30 * 40 / 120
    // = 10 marks, while 30 / 120 first would give 0.
    const int filled = total > 0 ? static_cast<int>(done * kWidth / total) : kWidth;
    std::fprintf(stderr, "\r[%s%s] %zu/%zu runs", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, ' ').c_str(), done, total);
    std::fflush(stderr);
}

// RunBot fills this by position in a braced list, so a field that is added or moved here needs the
// same change there. When `levelFiles` is not empty, its entry i is the file for level `first` +
// i.
struct BotPlan {
    std::filesystem::path dataDir;
    std::optional<std::filesystem::path> levelFile;
    int first = 1;
    int last = 1;
    int runs = 1;
    std::uint64_t seed = 1;
    unsigned jobs = 1;
    bool json = false;
    // A folder's level files played one by one instead of the data folder's levels.
    std::vector<std::filesystem::path> levelFiles;
    std::string seeds;
    bool check = false;
};

// Plays every run of the plan on `jobs` threads and prints the report.
int PlayLevels(const BotPlan& plan) {
    const int levelCount = plan.last - plan.first + 1;
    const auto runs = static_cast<std::size_t>(plan.runs);
    const std::size_t total = static_cast<std::size_t>(levelCount) * runs;
    // One slot per run, grouped by level and then by seed. The vectors are sized before the
    // threads start and each job writes to its own slot alone, so the workers need no lock.
    std::vector<LevelBotResult> results(total);
    // What a run threw: a thread must not let it escape, and the run counts as not started.
    std::vector<std::string> stopped(total);
    std::atomic<std::size_t> nextJob{0};
    std::atomic<std::size_t> doneJobs{0};
    const auto worker = [&] {
        // The shared counter hands each job number to exactly one thread, and a thread ends when
        // it draws a number at or past `total`. Slow levels therefore do not hold up threads that
        // have finished theirs.
        for (std::size_t job = nextJob++; job < total; job = nextJob++) {
            LevelBotOptions options;
            options.dataDir = plan.dataDir;
            options.levelFile = plan.levelFile.value_or(std::filesystem::path());
            // With 20 runs per level and `first` 3, job 47 is level 3 + 47 / 20 = 5 with seed
            // offset 47 % 20 = 7. This split must match the slices cut for the report below.
            options.level = plan.first + static_cast<int>(job / runs);
            // A pool's file replaces the single level file for this job, and the level number
            // keeps its place in the pool.
            if (!plan.levelFiles.empty()) {
                options.levelFile = plan.levelFiles[job / runs];
            }
            // Each level gets the same row of seeds, whichever thread plays it and however many
            // threads there are.
            options.seed = plan.seed + job % runs;
            try {
                results[job] = LevelBot::Play(options);
            } catch (const std::exception& e) {
                // Starts again from a blank result, then puts level and seed back because the
                // message printed after the threads have ended names them.
                results[job] = LevelBotResult{};
                results[job].level = options.level;
                results[job].seed = options.seed;
                stopped[job] = e.what();
            }
            // Counted outside the try block, after the slot is written, so a run that threw counts
            // as done too. Otherwise the progress loop below would wait for it without end.
            ++doneJobs;
        }
    };
    const auto started = std::chrono::steady_clock::now();
    // The bar needs a terminal; in a redirected log its carriage returns would pile up as clutter.
    const bool showProgress = isatty(fileno(stderr)) != 0;
    // More threads than runs would have nothing to do: 8 jobs for 3 runs start 3 threads.
    const unsigned threadCount = std::min<unsigned>(plan.jobs, static_cast<unsigned>(total));
    {
        // Each jthread joins when it is destroyed, so the end of this block waits for all workers.
        // The code after it can then read the results without a lock, and the time covers the
        // complete work.
        std::vector<std::jthread> threads;
        threads.reserve(threadCount);
        for (unsigned t = 0; t < threadCount; ++t) {
            threads.emplace_back(worker);
        }
        if (showProgress) {
            // Looks at the counter ten times a second. The full bar is drawn after the loop, as
            // the last runs may finish during a sleep.
            while (doneJobs.load() < total) {
                DrawProgress(doneJobs.load(), total);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            DrawProgress(total, total);
            std::fputc('\n', stderr);
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::size_t stops = 0;
    for (std::size_t job = 0; job < total; ++job) {
        // The count goes up only for runs with a message, and the first one in job order is
        // printed in full. With 5 stopped runs that is one full message and then "4 more runs
        // stopped".
        if (!stopped[job].empty() && ++stops == 1) {
            std::fprintf(stderr, "orbalune bot: level %d (seed %llu): stopped: %s\n",
                         results[job].level, static_cast<unsigned long long>(results[job].seed),
                         stopped[job].c_str());
        }
    }
    if (stops > 1) {
        std::fprintf(stderr, "orbalune bot: %zu more runs stopped\n", stops - 1);
    }

    long long shots = 0;
    bool allStarted = true;
    std::vector<int> outside;
    for (int l = 0; l < levelCount; ++l) {
        // Level number l of the plan owns the slots from l * runs up to, but not including, (l +
        // 1) * runs.
        const auto levelRuns = std::span<const LevelBotResult>(results).subspan(
            static_cast<std::size_t>(l) * runs, runs);
        const LevelReport report = Summarise(plan.first + l, levelRuns);
        allStarted = allStarted && report.failedStarts == 0;
        for (const LevelBotResult& r : levelRuns) {
            shots += r.shots;
        }
        // The verdict uses all runs, failed starts included, but the stars of won runs alone.
        const LevelVerdict verdict = JudgeLevel(LevelBand::ForDifficulty(report.difficulty),
                                                report.runs, report.wins, report.wonStars);
        if (!verdict.Pass()) {
            outside.push_back(report.level);
        }
        PrintReport(report, verdict, plan.seeds, plan.json);
    }
    std::fprintf(
        stderr, "orbalune bot: %zu runs, %lld shots in %.2f s (%.0f shots/s, %u threads)\n", total,
        shots, seconds, seconds > 0.0 ? static_cast<double>(shots) / seconds : 0.0, threadCount);
    // The list names at most 50 levels to keep the line readable; the count in front of it covers
    // all of them.
    std::string list;
    for (std::size_t i = 0; i < outside.size() && i < 50; ++i) {
        list += (i == 0 ? "" : " ") + std::to_string(outside[i]);
    }
    std::fprintf(stderr, "orbalune bot: %d of %d levels in band on %s seeds%s%s%s\n",
                 levelCount - static_cast<int>(outside.size()), levelCount, plan.seeds.c_str(),
                 outside.empty() ? "" : "; outside: ", list.c_str(),
                 outside.size() > 50 ? " ..." : "");
    // A run that did not start fails the command with or without --check. Being outside a band
    // does so only with --check.
    if (!allStarted) {
        return kExitFailure;
    }
    return plan.check && !outside.empty() ? kExitFailure : kExitOk;
}

}  // namespace

// Reads the options, settles the seed, picks one of three level sources (a pool, one file or the
// data folder) and hands the plan to PlayLevels. Bad options and level ranges are refused before
// any level is played.
int RunBot(CommandContext& context) {
    int first = 1;
    // Empty means that --levels was not given, in which case the count of levels found becomes the
    // last one.
    std::optional<int> last;
    int runs = 20;
    std::uint64_t seed = 1;
    // hardware_concurrency may return 0 when the number is unknown, so at least one thread is
    // asked for.
    unsigned jobs = std::max(1U, std::thread::hardware_concurrency());
    bool json = false;
    bool check = false;
    std::string seeds = "tuning";
    bool seedGiven = false;
    std::optional<std::filesystem::path> levelFile;
    std::optional<std::filesystem::path> pool;
    const auto& args = context.args;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that needs a value but stands last fails its branch and falls through to the
        // final else, which reports it as incomplete.
        const bool hasValue = i + 1 < args.size();
        if (a == "--help") {
            std::fputs(kUsage, stdout);
            return kExitOk;
        }
        if (a == "--json") {
            json = true;
        } else if (a == "--check") {
            check = true;
        } else if (a == "--seeds" && hasValue) {
            seeds = args[++i];
            if (seeds != "tuning" && seeds != "held-out") {
                std::fprintf(stderr, "orbalune bot: --seeds takes tuning or held-out\n");
                return kExitUsage;
            }
        } else if (a == "--pool" && hasValue) {
            pool = args[++i];
        } else if (a == "--levels" && hasValue) {
            // At most six digits per number, so std::stoi cannot overflow an int. The second
            // number is optional: "7" plays level 7 alone, "3-9" plays seven levels.
            static const std::regex range(R"(^(\d{1,6})(?:-(\d{1,6}))?$)");
            std::smatch m;
            const std::string& text = args[++i];
            // The match has to be tested first, since the groups read after it are filled only by
            // a match. "0" and "5-3" match the pattern but fail the range checks.
            if (!std::regex_match(text, m, range) || std::stoi(m[1]) < 1 ||
                (m[2].matched && std::stoi(m[2]) < std::stoi(m[1]))) {
                std::fprintf(stderr, "orbalune bot: --levels takes N or A-B with 1 <= A <= B\n");
                return kExitUsage;
            }
            first = std::stoi(m[1]);
            last = m[2].matched ? std::stoi(m[2]) : first;
        } else if (a == "--runs" && hasValue) {
            const auto n = ParseNumber<int>(args[++i]);
            if (!n || *n < 1 || *n > 100000) {
                std::fprintf(stderr, "orbalune bot: --runs takes a count from 1\n");
                return kExitUsage;
            }
            runs = *n;
        } else if (a == "--seed" && hasValue) {
            const auto n = ParseNumber<std::uint64_t>(args[++i]);
            if (!n) {
                std::fprintf(stderr, "orbalune bot: --seed takes a whole number\n");
                return kExitUsage;
            }
            seed = *n;
            seedGiven = true;
        } else if (a == "--jobs" && hasValue) {
            const auto n = ParseNumber<unsigned>(args[++i]);
            if (!n || *n < 1 || *n > 1024) {
                std::fprintf(stderr, "orbalune bot: --jobs takes a thread count from 1\n");
                return kExitUsage;
            }
            jobs = *n;
        } else if (a == "--level-file" && hasValue) {
            levelFile = args[++i];
        } else {
            std::fprintf(stderr, "orbalune bot: unknown or incomplete option '%s'\n%s", a.c_str(),
                         kUsage);
            return kExitUsage;
        }
    }
    const std::filesystem::path dataDir =
        context.dataDir.empty() ? std::filesystem::path("data") : context.dataDir;
    // An explicit --seed wins over --seeds, wherever the two stand on the command line. The label
    // in the reports then becomes, for example, "from 42" instead of the name of a set.
    if (seedGiven) {
        seeds = "from " + std::to_string(seed);
    } else {
        seed = seeds == "held-out" ? kHeldOutSeed : kTuningSeed;
    }
    std::vector<std::filesystem::path> levelFiles;
    if (pool) {
        const int count = CountLevelFiles(*pool);
        if (levelFile || count == 0) {
            std::fprintf(stderr, "orbalune bot: %s\n",
                         levelFile ? "--pool and --level-file do not go together"
                                   : ("no LevelData_1.csv in " + pool->string()).c_str());
            return kExitUsage;
        }
        last = last.value_or(count);
        if (*last > count) {
            std::fprintf(stderr, "orbalune bot: %s holds levels 1-%d only\n",
                         pool->string().c_str(), count);
            return kExitUsage;
        }
        // The files go in from `first` upwards, the order in which PlayLevels looks them up: for
        // levels 3-5, entry 0 is LevelData_3.csv. Each is checked here so that a bad one ends the
        // command before any thread starts.
        for (int n = first; n <= *last; ++n) {
            levelFiles.push_back(*pool / ("LevelData_" + std::to_string(n) + ".csv"));
            if (const std::string why = engine::CheckInputFile(levelFiles.back()); !why.empty()) {
                std::fprintf(stderr, "orbalune bot: %s: %s\n", levelFiles.back().string().c_str(),
                             why.c_str());
                return kExitUsage;
            }
        }
    } else if (levelFile) {
        if (const std::string why = engine::CheckInputFile(*levelFile); !why.empty()) {
            std::fprintf(stderr, "orbalune bot: %s: %s\n", levelFile->string().c_str(),
                         why.c_str());
            return kExitUsage;
        }
        // A single file is played as level 1, whatever --levels said.
        first = 1;
        last = 1;
    } else {
        // A folder without levels counts as failed work, exit 1, while asking for a level beyond
        // the last one is a usage error, exit 2.
        const int count = CountLevels(dataDir);
        if (count == 0) {
            std::fprintf(stderr, "orbalune bot: no levels in %s\n",
                         (dataDir / "LevelData").string().c_str());
            return kExitFailure;
        }
        if (!last) {
            last = count;
        }
        if (*last > count) {
            std::fprintf(stderr, "orbalune bot: %s holds levels 1-%d only\n",
                         (dataDir / "LevelData").string().c_str(), count);
            return kExitUsage;
        }
    }

    // Only the log's errors, on standard error.
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    const std::string subject = pool        ? pool->string()
                                : levelFile ? levelFile->string()
                                            : (dataDir / "LevelData").string();
    // Covers what is thrown outside the workers, such as a failed allocation of the result list.
    // The workers catch exceptions for themselves, because one that leaves a thread's function
    // ends the program.
    return RunGuarded("bot", subject, [&] {
        return PlayLevels({dataDir, levelFile, first, *last, runs, seed, jobs, json,
                           std::move(levelFiles), seeds, check});
    });
}

}  // namespace orbalune::app
