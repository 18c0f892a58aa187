// orbalune sim: plays one level headless from a JSON script and prints the state as JSON lines.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Command.h"
#include "app/LevelChoice.h"
#include "app/ScriptValues.h"
#include "app/SimScript.h"
#include "engine/InputFile.h"
#include "engine/Log.h"
#include "engine/UserDataFolder.h"
#include "engine/store/OpenPreferenceStore.h"
#include "game/HeadlessGame.h"

namespace orbalune::app {

namespace {

// The limits in this text are written out by hand. A change to kMaxAimComponent, kMaxScriptFrames
// or a range in ReadAction has to be made here as well.
constexpr const char* kUsage =
    "usage: orbalune sim --data DIR --level N [--seed S] [--profile DIR] [--script FILE]\n"
    "       orbalune sim --level-file FILE [--data DIR] [--seed S] [--script FILE]\n"
    "The script (standard input without --script) is a JSON array of actions:\n"
    "  {\"aim\": [dx, dy]} {\"release\": true} {\"shoot\": [dx, dy]} {\"swap\": true}\n"
    "  {\"booster\": n} {\"cancel\": true} {\"frames\": k} {\"continue\": \"coins\"|\"video\"|"
    "\"decline\"}\n"
    "  {\"collect\": \"mission:N\"} (the OK of daily-mission slot N, 0 to 2)\n"
    "  {\"collect\": \"reward_box\"|\"lucky_wheel\"} (the offer after a clear: every pick and\n"
    "  collect; stop and take) {\"collect\": \"daily_bonus\"|\"free_coin\"} (the main screen's)\n"
    "--clock \"YYYY-MM-DD HH:MM:SS\" starts the game's clock there; --clock-speed K runs it K\n"
    "game seconds per played second.\n"
    "dx and dy are numbers from -1000 to 1000, n a booster 0 to 3, k a frame count. A script\n"
    "plays at most 1000000 frames in all (those it asks for and those its shots wait for);\n"
    "past that the rest is not played and the exit is 1. Script and level files may hold at\n"
    "most 16 MiB. Exit 0; 1 when the level did not start or the frames ran out; 2 for a bad\n"
    "command line, file or script (naming the action), a level number outside the data\n"
    "folder's levels or a level file the reader refuses (its first error as validate says).\n";

// The whole text must be the number. from_chars stops at the first character it cannot use, so
// "12x" ends early and is refused by the comparison with the end; an empty text, a leading space
// or plus sign, and a value too large for int set the error code.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Like ParseInt but over the full unsigned 64-bit range, so a seed may be as large as
// 18446744073709551615, while "-1" is refused because from_chars takes no minus sign for an
// unsigned type.
std::optional<std::uint64_t> ParseSeed(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Checks in three steps, each with its own reason: the shape, the range of each component, then
// the length. The reason leaves out the action's key, which ReadAction puts in front.
bool ReadDirection(const nlohmann::json& value, Action& action, std::string& error) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        error = "needs [dx, dy], two numbers";
        return false;
    }
    const std::optional<float> dx = FloatWithin(value[0], kMaxAimComponent);
    const std::optional<float> dy = FloatWithin(value[1], kMaxAimComponent);
    if (!dx || !dy) {
        error = "needs [dx, dy], each a number from -" + std::to_string(kMaxAimComponent) + " to " +
                std::to_string(kMaxAimComponent);
        return false;
    }
    action.dx = *dx;
    action.dy = *dy;
    // Tested on the floats rather than on the JSON numbers, so that [1e-60, 0], which is not zero
    // in the script but becomes zero as a float, is refused along with [0, 0]. The message quotes
    // the numbers as the script gave them.
    if (engine::Vec2{action.dx, action.dy}.Normalized() == engine::Vec2{}) {
        error = "the direction [" + value[0].dump() + ", " + value[1].dump() + "] points nowhere";
        return false;
    }
    return true;
}

// One action: an object with exactly one known key. Empty error when it is well formed.
Action ReadAction(const nlohmann::json& item, std::string& error) {
    Action action;
    // The size test also makes sure that begin() below points at a real entry; an empty object has
    // none.
    if (!item.is_object() || item.size() != 1) {
        error = "an action is an object with exactly one key";
        return action;
    }
    const std::string key = item.begin().key();
    const nlohmann::json& value = item.begin().value();
    // For the actions without a value of their own. The kind is set even when the value is wrong,
    // so a caller must look at the error before it uses the action; {"swap": false} is an error
    // and not a step that does nothing.
    const auto requireTrue = [&](ActionKind kind) {
        action.kind = kind;
        if (!value.is_boolean() || !value.get<bool>()) {
            error = "\"" + key + "\" takes true";
        }
    };
    if (key == "aim" || key == "shoot") {
        action.kind = key == "aim" ? ActionKind::Aim : ActionKind::Shoot;
        std::string why;
        if (!ReadDirection(value, action, why)) {
            error = "\"" + key + "\" " + why;
        }
    } else if (key == "release") {
        requireTrue(ActionKind::Release);
    } else if (key == "swap") {
        requireTrue(ActionKind::Swap);
    } else if (key == "cancel") {
        requireTrue(ActionKind::Cancel);
    } else if (key == "booster") {
        action.kind = ActionKind::Booster;
        // IntIn takes JSON integers only, so 4 and -1 are out of range and 2.0 is refused too,
        // since it is parsed as a floating-point number.
        if (const auto n = IntIn(value, 0, 3)) {
            action.number = *n;
        } else {
            error = "\"booster\" takes a booster number 0 to 3";
        }
    } else if (key == "frames") {
        action.kind = ActionKind::Frames;
        // This bounds one action alone. ReadSimScript adds the counts up and bounds the sum; 0 is
        // allowed.
        if (const auto n = IntIn(value, 0, kMaxScriptFrames)) {
            action.number = *n;
        } else {
            error = "\"frames\" takes a frame count 0 to " + std::to_string(kMaxScriptFrames);
        }
    } else if (key == "continue") {
        action.kind = ActionKind::Continue;
        if (!value.is_string() || (value != "coins" && value != "video" && value != "decline")) {
            error = R"("continue" takes "coins", "video" or "decline")";
        } else {
            action.choice = value.get<std::string>();
        }
    } else if (key == "collect") {
        action.kind = ActionKind::Collect;
        // A value that is not a string becomes an empty text, which matches no prize and no slot
        // and so reaches the same error message as a wrong name.
        const std::string what = value.is_string() ? value.get<std::string>() : std::string();
        constexpr std::string_view kMission = "mission:";
        if (what == "reward_box" || what == "lucky_wheel" || what == "daily_bonus" ||
            what == "free_coin") {
            // A prize, not a mission slot.
            action.choice = what;
            // The negative number is what PlaySimScript goes by: below 0 it calls CollectReward
            // with the choice, otherwise CollectMission with the slot.
            action.number = -1;
        } else if (what.starts_with(kMission) && what.size() == kMission.size() + 1 &&
                   what.back() >= '0' && what.back() <= '2') {
            action.choice = what;
            // The length test allows one character after the prefix, so "mission:2" gives '2' -
            // '0' = 2, while "mission:12" and "mission:" are refused.
            action.number = what.back() - '0';
        } else {
            error =
                R"("collect" takes "reward_box", "lucky_wheel", "daily_bonus", "free_coin" or "mission:N" with a slot N of 0 to 2)";
        }
    } else {
        error = "unknown action \"" + key + "\"";
    }
    return action;
}

}  // namespace

// The nesting is checked on the raw text because the parser would already have built the values by
// the time it could be asked. On failure the list may hold the actions read so far, the faulty one
// included, so it is of use only when this returns true.
bool ReadSimScript(const std::string& text, std::vector<Action>& actions, std::string& error) {
    if (!JsonNestsWithin(text)) {
        error = "the script nests deeper than " + std::to_string(kMaxScriptDepth) +
                " arrays and objects";
        return false;
    }
    // The last argument turns exceptions off: a syntax error gives a discarded value, which the
    // next test catches together with a valid text that is not an array.
    const nlohmann::json script = nlohmann::json::parse(text, nullptr, false);
    if (script.is_discarded() || !script.is_array()) {
        error = "the script is not a JSON array of actions";
        return false;
    }
    actions.clear();
    actions.reserve(script.size());
    long long frames = 0;
    for (std::size_t i = 0; i < script.size(); ++i) {
        std::string why;
        actions.push_back(ReadAction(script[i], why));
        // A malformed "frames" keeps the reason ReadAction gave and is not added to the sum.
        if (why.empty() && actions.back().kind == ActionKind::Frames) {
            frames += actions.back().number;
            // Two actions of 600000 and 500000 frames pass one by one, but their sum of 1100000 is
            // refused at the second. Stopping at the first sum past the limit also keeps the total
            // small, whatever the script's length.
            if (frames > kMaxScriptFrames) {
                why = "\"frames\" takes the script past " + std::to_string(kMaxScriptFrames) +
                      " frames in all";
            }
        }
        if (!why.empty()) {
            // Actions are counted from 0, as in the messages of PlaySimScript, so the first one is
            // "action 0".
            error = "action " + std::to_string(i) + ": " + why;
            return false;
        }
    }
    return true;
}

// Refused actions are reported and the script goes on; only the frame limit ends it early. The
// returned text is the reason for that stop, without the name of the script, which the caller
// adds.
std::string PlaySimScript(HeadlessGame& game, const std::vector<Action>& actions,
                          const char* command, bool printShots) {
    // A script that takes the offers after a clear finds them waiting for it.
    if (std::ranges::any_of(actions, [](const Action& a) {
            return a.kind == ActionKind::Collect &&
                   (a.choice == "reward_box" || a.choice == "lucky_wheel");
        })) {
        // Turned off before the first action because any step may be the one that clears the
        // level. Scripts that collect only missions, the daily bonus or the free coins leave the
        // setting as it was.
        game.tapOffers = false;
    }
    // Frames that ran before the script, such as those of booting and starting the level, are
    // taken off, so the limit covers only what the script plays.
    const std::int64_t start = game.runtime.time().frameCount();
    const auto used = [&] { return game.runtime.time().frameCount() - start; };
    for (std::size_t i = 0; i < actions.size(); ++i) {
        // Looked at between actions, because the frames a shot waits for are known only once it is
        // done; they count against the action that follows. A script whose last action reaches the
        // limit has been played in full and returns no reason.
        if (used() >= kMaxScriptFrames) {
            return "action " + std::to_string(i) + ": the script has run " +
                   std::to_string(kMaxScriptFrames) + " frames; the rest is not played";
        }
        const Action& a = actions[i];
        switch (a.kind) {
            case ActionKind::Aim:
                game.Aim({a.dx, a.dy});
                break;
            case ActionKind::Release:
                game.Release();
                break;
            case ActionKind::Shoot:
                if (!game.Shoot({a.dx, a.dy})) {
                    std::fprintf(stderr, "orbalune %s: action %zu: the shot was not fired\n",
                                 command, i);
                }
                // Also printed when the shot was not fired, so the number of state lines matches
                // the number of "shoot" actions and a reader can pair them up.
                if (printShots) {
                    std::printf("%s\n", game.StateJson().c_str());
                }
                break;
            case ActionKind::Swap:
                game.Swap();
                break;
            case ActionKind::Booster:
                if (game.Booster(a.number)) {
                    break;
                }
                // The window's flag is what tells the two refusals apart, so it has to be read
                // right after the booster was refused, before another action can change it.
                if (game.scene->uiManager.moreSpecialBubbleWindowShown) {
                    // Not a fault of the script: the player is asked to buy one.
                    std::fprintf(stderr,
                                 "orbalune %s: action %zu: booster %d: none in stock and the "
                                 "gauge is not full; the buy window is open\n",
                                 command, i, a.number);
                } else {
                    std::fprintf(stderr, "orbalune %s: action %zu: booster %d cannot be readied\n",
                                 command, i, a.number);
                }
                break;
            case ActionKind::Cancel:
                game.Cancel();
                break;
            case ActionKind::Frames:
                // Cuts the request to what is left: with 999800 frames used, an action asking for
                // 500 runs 200. The next action, if there is one, then reports that the limit was
                // reached. What is left never exceeds kMaxScriptFrames, so the result fits an int.
                game.Step(
                    static_cast<int>(std::min<std::int64_t>(a.number, kMaxScriptFrames - used())));
                break;
            case ActionKind::Continue:
                if (!game.Continue(a.choice)) {
                    std::fprintf(stderr, "orbalune %s: action %zu: no continue \"%s\" now\n",
                                 command, i, a.choice.c_str());
                }
                break;
            case ActionKind::Collect:
                // The reason is declared in the condition so that both calls can fill it and the
                // message below can still read it.
                if (std::string why; a.number < 0 ? !game.CollectReward(a.choice, why)
                                                  : !game.CollectMission(a.number, why)) {
                    std::fprintf(stderr, "orbalune %s: action %zu: nothing to collect: %s\n",
                                 command, i, why.c_str());
                }
                break;
        }
    }
    return {};
}

// Works from the cheapest check to the dearest: options, level, script, and only then the game.
// Whatever is wrong with the command line or the input ends with the usage code before a game is
// built; the failure code is for a scene or level that does not start and for a script cut short.
int RunSim(CommandContext& context) {
    std::optional<int> level;
    std::optional<std::filesystem::path> levelFile;
    std::optional<std::filesystem::path> scriptFile;
    std::uint64_t seed = 1;
    bool verbose = false;
    const auto& args = context.args;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that needs a value but stands last matches none of the branches that ask for
        // one and ends in the final branch, hence "incomplete" in its message.
        const bool hasValue = i + 1 < args.size();
        // Options are handled from left to right, so a bad one in front of --help is reported
        // first.
        if (a == "--help") {
            std::fputs(kUsage, stdout);
            return kExitOk;
        }
        if (a == "--log") {
            verbose = true;
        } else if (a == "--level" && hasValue) {
            level = ParseInt(args[++i]);
            if (!level || *level < 1) {
                std::fprintf(stderr, "orbalune sim: --level takes a level number from 1\n");
                return kExitUsage;
            }
        } else if (a == "--seed" && hasValue) {
            const auto parsed = ParseSeed(args[++i]);
            if (!parsed) {
                std::fprintf(stderr, "orbalune sim: --seed takes a whole number\n");
                return kExitUsage;
            }
            seed = *parsed;
        } else if (a == "--script" && hasValue) {
            scriptFile = args[++i];
        } else if (a == "--level-file" && hasValue) {
            levelFile = args[++i];
        } else {
            std::fprintf(stderr, "orbalune sim: unknown or incomplete option '%s'\n%s", a.c_str(),
                         kUsage);
            return kExitUsage;
        }
    }
    if (!level && !levelFile) {
        std::fprintf(stderr, "orbalune sim: give --level N or --level-file FILE\n%s", kUsage);
        return kExitUsage;
    }
    // Asked for whenever a number is given, even next to a level file. A level file alone can do
    // without the folder.
    if (level && context.dataDir.empty()) {
        std::fprintf(stderr, "orbalune sim: --level needs a data folder (--data DIR)\n");
        return kExitUsage;
    }

    // A level that cannot be played is said before the script is read.
    const LevelChoice choice{context.dataDir, level, levelFile};
    if (const std::string problem = choice.Problem(); !problem.empty()) {
        std::fprintf(stderr, "orbalune sim: %s\n", problem.c_str());
        return kExitUsage;
    }

    // The script.
    const std::string scriptName = scriptFile ? scriptFile->string() : "standard input";
    std::string text;
    if (std::string error; scriptFile ? !engine::ReadInputFile(*scriptFile, text, error)
                                      : !engine::ReadInputStream(std::cin, text, error)) {
        std::fprintf(stderr, "orbalune sim: cannot read script %s: %s\n", scriptName.c_str(),
                     error.c_str());
        return kExitUsage;
    }
    std::vector<Action> actions;
    if (std::string error; !ReadSimScript(text, actions, error)) {
        std::fprintf(stderr, "orbalune sim: %s: %s\n", scriptName.c_str(), error.c_str());
        return kExitUsage;
    }
    // The actions hold copies of all they need, so the text, which can be megabytes long, is
    // dropped before the game is built.
    text = {};

    // The log stays on standard error; without --log only its errors.
    engine::Log::SetConsoleLevel(verbose ? engine::LogLevel::Info : engine::LogLevel::Error);

    const std::string subject =
        levelFile ? levelFile->string() : "level " + std::to_string(level.value_or(1));
    return RunGuarded("sim", subject, [&] {
        // Progress: the given profile's store, else a fresh one in memory.
        std::optional<engine::OpenedPreferenceStore> opened;
        HeadlessGameOptions options;
        options.seed = seed;
        // Nothing is drawn: the board is built without its pictures.
        options.pictures = false;
        options.clockLocal = context.options.clock;
        options.clockSpeed = context.options.clockSpeed.value_or(1.0);
        // Only a run with --level-file can get here without a folder; it falls back to "data",
        // relative to the working directory.
        options.dataDir = context.dataDir.empty() ? std::filesystem::path("data") : context.dataDir;
        if (levelFile) {
            options.levelFile = *levelFile;
        }
        if (!context.profileDir.empty()) {
            opened.emplace(engine::OpenPreferenceStore(context.profileDir));
            // The options get a plain pointer while the opened store keeps the ownership. It is
            // declared before the game and so is destroyed after it, which keeps the pointer valid
            // for the game's whole life.
            options.store = opened->store.get();
        }
        HeadlessGame game(options);
        if (!game.Boot()) {
            std::fprintf(stderr, "orbalune sim: the game scene did not start\n");
            return kExitFailure;
        }
        // The scene has to be booted first. With a level file and no --level, the level is started
        // under number 1.
        if (!game.StartLevel(level.value_or(1))) {
            std::fprintf(stderr, "orbalune sim: the level did not start: %s\n",
                         game.StartRefusal().c_str());
            return kExitFailure;
        }
        const std::string stopped = PlaySimScript(game, actions, "sim", true);
        // Printed however the script ended, so a script without shots still yields one line. If
        // the last action is a shot, its state appears twice: once from PlaySimScript and once
        // here.
        std::printf("%s\n", game.StateJson().c_str());
        if (!stopped.empty()) {
            // Standard output may be buffered and standard error is not; flushing first keeps the
            // final state ahead of the message when both go to the same place.
            std::fflush(stdout);
            std::fprintf(stderr, "orbalune sim: %s: %s\n", scriptName.c_str(), stopped.c_str());
            return kExitFailure;
        }
        return kExitOk;
    });
}

}  // namespace orbalune::app
