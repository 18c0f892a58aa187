// orbalune sim: plays one level headless from a JSON script and prints the state as JSON lines.

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Command.h"
#include "app/SimScript.h"
#include "engine/Log.h"
#include "engine/UserDataFolder.h"
#include "engine/store/OpenPreferenceStore.h"
#include "game/HeadlessGame.h"

namespace orbalune::app {

namespace {

constexpr const char* kUsage =
    "usage: orbalune sim --data DIR --level N [--seed S] [--profile DIR] [--script FILE]\n"
    "       orbalune sim --level-file FILE [--data DIR] [--seed S] [--script FILE]\n"
    "The script (standard input without --script) is a JSON array of actions:\n"
    "  {\"aim\": [dx, dy]} {\"release\": true} {\"shoot\": [dx, dy]} {\"swap\": true}\n"
    "  {\"booster\": n} {\"cancel\": true} {\"frames\": k} {\"continue\": \"coins\"|\"video\"|"
    "\"decline\"}\n";

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint64_t> ParseSeed(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

bool ReadDirection(const nlohmann::json& value, Action& action, std::string& error) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        error = "needs [dx, dy], two numbers";
        return false;
    }
    action.dx = value[0].get<float>();
    action.dy = value[1].get<float>();
    if (action.dx == 0.0f && action.dy == 0.0f) {
        error = "the direction [0, 0] points nowhere";
        return false;
    }
    return true;
}

// One action: an object with exactly one known key. Empty error when it is well formed.
Action ReadAction(const nlohmann::json& item, std::string& error) {
    Action action;
    if (!item.is_object() || item.size() != 1) {
        error = "an action is an object with exactly one key";
        return action;
    }
    const std::string key = item.begin().key();
    const nlohmann::json& value = item.begin().value();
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
        if (!value.is_number_integer() || value.get<int>() < 0 || value.get<int>() > 3) {
            error = "\"booster\" takes a booster number 0 to 3";
        } else {
            action.number = value.get<int>();
        }
    } else if (key == "frames") {
        action.kind = ActionKind::Frames;
        if (!value.is_number_integer() || value.get<long long>() < 0 ||
            value.get<long long>() > 1000000) {
            error = "\"frames\" takes a frame count 0 to 1000000";
        } else {
            action.number = value.get<int>();
        }
    } else if (key == "continue") {
        action.kind = ActionKind::Continue;
        if (!value.is_string() || (value != "coins" && value != "video" && value != "decline")) {
            error = R"("continue" takes "coins", "video" or "decline")";
        } else {
            action.choice = value.get<std::string>();
        }
    } else {
        error = "unknown action \"" + key + "\"";
    }
    return action;
}

}  // namespace

bool ReadSimScript(const std::string& text, std::vector<Action>& actions, std::string& error) {
    const nlohmann::json script = nlohmann::json::parse(text, nullptr, false);
    if (script.is_discarded() || !script.is_array()) {
        error = "the script is not a JSON array of actions";
        return false;
    }
    actions.clear();
    actions.reserve(script.size());
    for (std::size_t i = 0; i < script.size(); ++i) {
        std::string why;
        actions.push_back(ReadAction(script[i], why));
        if (!why.empty()) {
            error = "action " + std::to_string(i) + ": " + why;
            return false;
        }
    }
    return true;
}

void PlaySimScript(HeadlessGame& game, const std::vector<Action>& actions, const char* command,
                   bool printShots) {
    for (std::size_t i = 0; i < actions.size(); ++i) {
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
                if (printShots) {
                    std::printf("%s\n", game.StateJson().c_str());
                }
                break;
            case ActionKind::Swap:
                game.Swap();
                break;
            case ActionKind::Booster:
                if (!game.Booster(a.number)) {
                    std::fprintf(stderr, "orbalune %s: action %zu: booster %d cannot be readied\n",
                                 command, i, a.number);
                }
                break;
            case ActionKind::Cancel:
                game.Cancel();
                break;
            case ActionKind::Frames:
                game.Step(a.number);
                break;
            case ActionKind::Continue:
                if (!game.Continue(a.choice)) {
                    std::fprintf(stderr, "orbalune %s: action %zu: no continue \"%s\" now\n",
                                 command, i, a.choice.c_str());
                }
                break;
        }
    }
}

int RunSim(CommandContext& context) {
    std::optional<int> level;
    std::optional<std::filesystem::path> levelFile;
    std::optional<std::filesystem::path> scriptFile;
    std::uint64_t seed = 1;
    bool verbose = false;
    const auto& args = context.args;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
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
    if (level && context.dataDir.empty()) {
        std::fprintf(stderr, "orbalune sim: --level needs a data folder (--data DIR)\n");
        return kExitUsage;
    }

    // The script.
    std::string text;
    if (scriptFile) {
        std::ifstream in(*scriptFile, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "orbalune sim: cannot read script %s\n",
                         scriptFile->string().c_str());
            return kExitUsage;
        }
        text.assign(std::istreambuf_iterator<char>(in), {});
    } else {
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
    }
    std::vector<Action> actions;
    if (std::string error; !ReadSimScript(text, actions, error)) {
        std::fprintf(stderr, "orbalune sim: %s\n", error.c_str());
        return kExitUsage;
    }

    // The log stays on standard error; without --log only its errors.
    engine::Log::SetConsoleLevel(verbose ? engine::LogLevel::Info : engine::LogLevel::Error);

    // Progress: the given profile's store, else a fresh one in memory.
    std::optional<engine::OpenedPreferenceStore> opened;
    HeadlessGameOptions options;
    options.seed = seed;
    options.dataDir = context.dataDir.empty() ? std::filesystem::path("data") : context.dataDir;
    if (levelFile) {
        options.levelFile = *levelFile;
    }
    if (!context.profileDir.empty()) {
        opened.emplace(engine::OpenPreferenceStore(context.profileDir));
        options.store = opened->store.get();
    }
    HeadlessGame game(options);
    if (!game.Boot()) {
        std::fprintf(stderr, "orbalune sim: the game scene did not start\n");
        return kExitFailure;
    }
    if (!game.StartLevel(level.value_or(1))) {
        std::fprintf(stderr, "orbalune sim: the level did not start (see --log)\n");
        return kExitFailure;
    }
    PlaySimScript(game, actions, "sim", true);
    std::printf("%s\n", game.StateJson().c_str());
    return kExitOk;
}

}  // namespace orbalune::app
