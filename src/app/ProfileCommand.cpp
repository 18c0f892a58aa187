// orbalune profile show | set KEY VALUE: a player's stored progress as JSON, and one key
// written by hand through the typed key registry (for testers and players who lost progress).

#include <array>
#include <charconv>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Command.h"
#include "engine/UserDataFolder.h"
#include "engine/WallClock.h"
#include "engine/store/OpenPreferenceStore.h"
#include "game/PrefKeyRegistry.h"
#include "game/PrefKeys.h"
#include "services/LocalNotifications.h"

namespace orbalune::app {

namespace {

constexpr const char* kUsage =
    "usage: orbalune profile show [--profile DIR]\n"
    "       orbalune profile set KEY VALUE [--profile DIR]\n"
    "show prints the stored progress as JSON: coins, booster stocks, cleared levels and stars,\n"
    "the daily missions with their progress, every timer, the tutorials seen and the local\n"
    "notifications pending. set writes\n"
    "one key of the game (names as stored, e.g. COIN, CLEAR_STAR_COUNT_7, TUTORIAL_BOMB) as\n"
    "its type: int, long, float, string or flag (true/false/1/0). Without --profile, the\n"
    "player's own folder. Exit 0; 1 when the store cannot be written; 2 for an unknown\n"
    "command, key or a value of the wrong type.\n";

// Levels whose stars and offers are looked for.
constexpr int kLevelsShown = 100000;

std::string LocalText(std::int64_t stamp) {
    const engine::SystemWallClock clock;
    return engine::FormatDateTimeText(clock.LocalFromDateStamp(stamp));
}

// Only reads the store. The ordered JSON type keeps the fields in the order they are added here,
// so the output reads by topic rather than by alphabet.
nlohmann::ordered_json Show(const engine::PreferenceStore& store, const std::string& where) {
    namespace K = PrefKeys;
    nlohmann::ordered_json out;
    out["profile"] = where;
    out["coins"] = store.Get(K::kCoin);
    nlohmann::ordered_json stocks = nlohmann::json::array();
    for (int i = 0; i < 4; ++i) {
        stocks.push_back(store.Get(K::SpecialBubbleItemCount(i)));
    }
    out["stocks"] = stocks;
    out["clearLevel"] = store.Get(K::kClearLevel);
    nlohmann::ordered_json stars = nlohmann::ordered_json::object();
    nlohmann::ordered_json boxes = nlohmann::json::array();
    nlohmann::ordered_json wheels = nlohmann::json::array();
    // The store is asked by key name, level by level, so three keys are tried for each number and
    // gaps between levels do no harm. A level above the limit does not appear in the output.
    for (int level = 1; level <= kLevelsShown; ++level) {
        // HasKey tells a level with a stored count of 0 from one with no count at all; only the
        // first gets an entry.
        if (const auto key = K::ClearStarCount(level); store.HasKey(key.name)) {
            stars[std::to_string(level)] = store.Get(key);
        }
        if (store.Get(K::IsGetRewardBox(level))) {
            boxes.push_back(level);
        }
        if (store.Get(K::IsGetLuckyWheel(level))) {
            wheels.push_back(level);
        }
    }
    out["stars"] = stars;
    out["totalStars"] = store.Get(K::kTotalStar);
    out["rewardBoxesTaken"] = boxes;
    out["luckyWheelsTaken"] = wheels;

    nlohmann::ordered_json missions;
    missions["level"] = store.Get(K::kMissionLevel);
    missions["collectedToday"] = store.Get(K::kClearDailyMissionCount);
    missions["lastReset"] = store.Get(K::kDailyMissionTicks);
    nlohmann::ordered_json slots = nlohmann::json::array();
    // The slot holds a mission id, and progress is stored under that id, not under the slot. A
    // negative id means the slot has no mission, so its progress is given as 0 without forming a
    // key from it.
    for (int slot = 0; slot < 3; ++slot) {
        const int id = store.Get(K::PlayableDailyMission(slot));
        slots.push_back({{"slot", slot},
                         {"mission", id},
                         {"reward", store.Get(K::PlayableDailyMissionReward(slot))},
                         {"progress", id >= 0 ? store.Get(K::DailyMission(id)) : 0}});
    }
    missions["slots"] = slots;
    out["dailyMissions"] = missions;

    nlohmann::ordered_json timers;
    timers["dailyBonus"] = store.Get(K::kDailyBonusTimeCount);
    timers["dailyBonusDay"] = store.Get(K::kDailyCount);
    timers["fortuneWheel"] = store.Get(K::kFortuneWheelTimeCount);
    timers["dailyMissions"] = store.Get(K::kDailyMissionTime);
    timers["freeCoins"] = store.Get(K::kFreeCoinTimeCount);
    timers["freeCoinsToday"] = store.Get(K::kFreeCoin);
    timers["freeCoinsDay"] = store.Get(K::kFreeCoinDay);
    timers["sale"] = store.Get(K::kSaleTimeCount);
    const std::string saved = store.Get(K::kSysString);
    timers["savedAt"] = saved;
    std::int64_t stamp = 0;
    // Gives the address one past the last character without dereferencing the end iterator, which
    // would not be allowed.
    const char* last = std::to_address(saved.cend());
    const auto [end, ec] = std::from_chars(saved.data(), last, stamp);
    // The local time appears only when the whole text is a number; an empty text or one such as
    // "123x" gives null. The raw text stays in "savedAt" either way, so a damaged value can still
    // be seen.
    timers["savedAtLocal"] = ec == std::errc() && end == last
                                 ? nlohmann::ordered_json(LocalText(stamp))
                                 : nlohmann::ordered_json(nullptr);
    out["timers"] = timers;

    nlohmann::ordered_json tutorials;
    // Each tutorial is listed under its stored key name, the form that `profile set` takes, so a
    // name can be copied from this output into a command.
    for (const auto& key : K::kTutorialBooster) {
        tutorials[std::string(key.name)] = store.Get(key);
    }
    // Both ends count here and in the next loop: keys 0 to 9 are ten tutorials, and 0 to 39 are
    // forty.
    for (int i = 0; i <= 9; ++i) {
        tutorials[K::Tutorial0(i).name] = store.Get(K::Tutorial0(i));
    }
    for (int i = 0; i <= 39; ++i) {
        tutorials[K::Tutorial1(i).name] = store.Get(K::Tutorial1(i));
    }
    for (int i = 0; i < 4; ++i) {
        tutorials[K::SpecialBubbleTutorial(i).name] = store.Get(K::SpecialBubbleTutorial(i));
    }
    tutorials[std::string(K::kTargetAttackTutorial.name)] = store.Get(K::kTargetAttackTutorial);
    tutorials[std::string(K::kLevel2Tutorial.name)] = store.Get(K::kLevel2Tutorial);
    out["tutorials"] = tutorials;

    // The local notifications pending, each due at a local date and time.
    nlohmann::ordered_json notifications = nlohmann::json::array();
    const engine::SystemWallClock clock;
    for (const LocalNotifications::Pending& p : LocalNotifications::Read(store)) {
        notifications.push_back({{"id", p.id},
                                 {"due", engine::FormatDateTimeText(clock.ToLocal(p.due))},
                                 {"title", p.title},
                                 {"text", p.text}});
    }
    out["notifications"] = notifications;
    return out;
}

// Stores the value with the setter that matches the type held in the variant, then judges success
// by the store's status. A store that is not persistent, is read-only or reports a problem makes
// the result false, even though the setter was called.
bool Write(engine::PreferenceStore& store, std::string_view key, const engine::PrefValue& value) {
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::int32_t>) {
                store.SetInt(key, v);
            } else if constexpr (std::is_same_v<V, std::int64_t>) {
                store.SetLong(key, v);
            } else if constexpr (std::is_same_v<V, float>) {
                store.SetFloat(key, v);
            } else if constexpr (std::is_same_v<V, std::string>) {
                store.SetString(key, v);
            } else {
                // Takes whatever type the branches above leave, which today is the flag. A type
                // added to PrefValue needs its own branch, or it would end up here.
                store.SetFlag(key, v);
            }
        },
        value);
    // Asked after the setter, so that a problem raised by this very write is included.
    const engine::PreferenceStoreStatus status = store.Status();
    return status.persistent && !status.readOnly && status.problem.empty();
}

}  // namespace

// Checks the command, the key and the value before it opens the store, so a mistyped call ends
// with the usage code and leaves the player's folder alone.
int RunProfile(CommandContext& context) {
    const auto& args = context.args;
    if (args.empty() || args[0] == "--help") {
        // Asked for, the help is normal output with exit 0; with no arguments at all it is an
        // error message with the usage code.
        std::fputs(kUsage, args.empty() ? stderr : stdout);
        return args.empty() ? kExitUsage : kExitOk;
    }
    const std::string& action = args[0];
    // The counts must match exactly, so `show` with an extra word or `set` without a value is
    // refused rather than partly obeyed.
    if (!((action == "show" && args.size() == 1) || (action == "set" && args.size() == 3))) {
        std::fprintf(stderr, "orbalune profile: unknown or incomplete command\n%s", kUsage);
        return kExitUsage;
    }
    // Stays null for `show`. The lines at the end that read it are reached only by `set`, after
    // Find has returned an entry.
    const PrefKeyInfo* info = nullptr;
    engine::PrefValue value;
    if (action == "set") {
        info = PrefKeyRegistry::Find(args[1]);
        if (info == nullptr) {
            std::fprintf(stderr, "orbalune profile: no key \"%s\" in the game\n", args[1].c_str());
            return kExitUsage;
        }
        std::string why;
        // The registry's type for the key decides how the text is read. On failure `why` completes
        // the sentence "KEY takes ...", so it must name what is accepted.
        const auto parsed = PrefKeyRegistry::Parse(info->type, args[2], why);
        if (!parsed) {
            std::fprintf(stderr, "orbalune profile: %s takes %s, not \"%s\"\n", args[1].c_str(),
                         why.c_str(), args[2].c_str());
            return kExitUsage;
        }
        value = *parsed;
    }
    const engine::UserDataFolder folder = engine::UserDataFolder::Resolve(context.profileDir);
    if (folder.path.empty()) {
        std::fprintf(stderr, "orbalune profile: no user data folder: %s\n", folder.problem.c_str());
        return kExitFailure;
    }
    const engine::OpenedPreferenceStore opened = engine::OpenPreferenceStore(folder.path);
    // Only a warning: `show` goes on with what could be opened, and `set` is judged by Write. The
    // moved-aside text is printed only when there is no problem text.
    if (!opened.status.clean()) {
        std::fprintf(stderr, "orbalune profile: %s\n",
                     opened.status.problem.empty() ? opened.status.movedAside.c_str()
                                                   : opened.status.problem.c_str());
    }
    if (action == "show") {
        std::printf("%s\n", Show(*opened.store, opened.status.path).dump().c_str());
        return kExitOk;
    }
    if (!Write(*opened.store, args[1], value)) {
        std::fprintf(stderr, "orbalune profile: %s was not stored\n", args[1].c_str());
        return kExitFailure;
    }
    // The type name is printed with an explicit length, so it need not end in a null character.
    // The confirmation names the key and type but does not repeat the value.
    std::printf("{\"key\":\"%s\",\"type\":\"%.*s\"}\n", args[1].c_str(),
                static_cast<int>(engine::ToString(info->type).size()),
                engine::ToString(info->type).data());
    return kExitOk;
}

}  // namespace orbalune::app
