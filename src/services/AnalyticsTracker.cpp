/*
 * Each event method collects game state and stored preferences into an ordered list of keys and
 * texts, then hands it to SendEvent, which each adapter supplies. Common begins the list with
 * three shared entries, and numbered options follow, many padded by PadNumber. TextMap and
 * ParameterArray turn a finished list into JSON text for the adapters. A null source or store
 * gives fallback values and does not hold the event back. The option numbers are positions with a
 * meaning, so inserting one shifts those after it.
 */
#include "services/AnalyticsTracker.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/store/PreferenceStore.h"
#include "game/PrefKeys.h"
#include "services/IAnalyticsSource.h"

namespace orbalune {

// The sign is not counted in digits: -42 with 5 digits becomes 42, then 00042, then -00042, six
// characters long.
std::string PadNumber(int value, int digits) {
    // Through a wider type, so the lowest int has a magnitude too.
    const long long magnitude = std::llabs(static_cast<long long>(value));
    std::string text = std::to_string(magnitude);
    // The subtraction below is unsigned and would wrap to a huge count for a text longer than
    // digits.
    if (static_cast<int>(text.size()) < digits) {
        text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
    }
    return value < 0 ? "-" + text : text;
}

// The match is exact, including case. It decides whether ImpressionSceneParams adds option2.
bool AnalyticsTracker::ReportsLevel(std::string_view sceneName) {
    static constexpr std::array<std::string_view, 8> kWithLevel = {
        "more_special_bubble", "fail", "more_bubble", "tutorial", "in_game", "pause", "reward",
        "out_of_shot"};
    return std::ranges::find(kWithLevel, sceneName) != kWithLevel.end();
}

int AnalyticsTracker::Level() const {
    return source != nullptr ? source->Level() : 0;
}

// The name goes into the parameters as well as being passed to SendEvent. Callers append their
// options to this list, so these three entries stay in front.
AnalyticsParams AnalyticsTracker::Common(std::string_view event_name,
                                         std::string_view currentTime) const {
    return {{"event_name", std::string(event_name)},
            {"install_date", installDate},
            {"log_date", std::string(currentTime)}};
}

// Adds four consecutive options, so a firstOption of 9 fills option9 to option12. Without a store
// each stock is reported as 0001.
void AnalyticsTracker::AddStocks(AnalyticsParams& params, int firstOption) const {
    for (int i = 0; i < 4; ++i) {
        const int stock = store != nullptr ? store->Get(PrefKeys::SpecialBubbleItemCount(i)) : 1;
        params.push_back({"option" + std::to_string(firstOption + i), PadNumber(stock, 4)});
    }
}

void AnalyticsTracker::UserAppOpen(std::string_view currentTime, std::string_view event_name) {
    namespace K = PrefKeys;
    AnalyticsParams params = Common(event_name, currentTime);
    // Without a store the key's own default is reported, not a plain zero.
    const auto pref = [this](const engine::IntKey& key) {
        return store != nullptr ? store->Get(key) : key.defaultValue;
    };
    // Without a source the group is empty and the text becomes user__set.
    params.push_back(
        {"option1", "user_" + (source != nullptr ? source->AbTestGroup() : "") + "_set"});
    params.push_back({"option2", "0"});
    // Not needed by any report; kept so the twelve options stay in place.
    params.push_back({"option3", "0"});
    params.push_back({"option4", PadNumber(source != nullptr ? source->PlayTime() : 0, 8)});
    params.push_back({"option5", PadNumber(pref(K::kSessionTime), 5)});
    params.push_back({"option6", PadNumber(pref(K::kClearLevel), 4)});
    params.push_back({"option7", PadNumber(pref(K::kPlayTime), 5)});
    params.push_back({"option8", PadNumber(pref(K::kCoinAnalytics), 7)});
    // The four stocks complete the twelve options, so the number passed must follow the last one
    // pushed above.
    AddStocks(params, 9);
    SendEvent(event_name, params);
}

void AnalyticsTracker::ImpressionScenePlay(std::string_view currentTime,
                                           std::string_view event_name) {
    AnalyticsParams params = Common(event_name, currentTime);
    params.push_back({"option1", PadNumber(Level(), 4)});
    params.push_back({"option2", PadNumber(source != nullptr ? source->MaxBubbleCount() : 0, 3)});
    params.push_back(
        {"option3", std::to_string(source != nullptr ? source->LevelDifficulty() : 0)});
    params.push_back(
        {"option4", PadNumber(store != nullptr ? store->Get(PrefKeys::kCoinAnalytics) : 0, 7)});
    // Four options are in place already, so the stocks take option5 to option8.
    AddStocks(params, 5);
    SendEvent(event_name, params);
}

// Builds the list for both outcomes. A clear has the left bubble count as option3, which moves the
// rest up by one: the score is option4 and the stocks are option8 to option11. For a fail the
// score is option3 and the stocks are option7 to option10.
AnalyticsParams AnalyticsTracker::SceneResult(std::string_view currentTime,
                                              std::string_view event_name, bool clear) const {
    AnalyticsParams params = Common(event_name, currentTime);
    int option = 1;
    // The counter is captured by reference and raised after each use, so it ends on the next free
    // number, which AddStocks then takes. The order of the add calls is therefore the numbering.
    const auto add = [&params, &option](std::string value) {
        params.push_back({"option" + std::to_string(option++), std::move(value)});
    };
    const IAnalyticsSource* s = source;
    add(PadNumber(Level(), 4));
    add(PadNumber(s != nullptr ? s->MaxBubbleCount() : 0, 3));
    if (clear) {
        add(PadNumber(s != nullptr ? s->LeftBubbleCount() : 0, 3));
    }
    add(PadNumber(s != nullptr ? s->Score() : 0, 7));
    add(std::to_string(s != nullptr ? s->StarCount() : 0));
    add(std::to_string(s != nullptr ? s->LevelDifficulty() : 0));
    add(PadNumber(store != nullptr ? store->Get(PrefKeys::kCoinAnalytics) : 0, 7));
    AddStocks(params, option);
    return params;
}

void AnalyticsTracker::ImpressionSceneClear(std::string_view currentTime,
                                            std::string_view event_name) {
    SendEvent(event_name, SceneResult(currentTime, event_name, true));
}

void AnalyticsTracker::ImpressionSceneFail(std::string_view currentTime,
                                           std::string_view event_name) {
    SendEvent(event_name, SceneResult(currentTime, event_name, false));
}

AnalyticsParams AnalyticsTracker::ImpressionSceneParams(std::string_view currentTime,
                                                        std::string_view event_name,
                                                        std::string_view sceneName) const {
    AnalyticsParams params = Common(event_name, currentTime);
    // The screen report's own record of the name, which the argument repeats.
    params.push_back(
        {"option1", source != nullptr ? source->CurrentWindowReport() : std::string(sceneName)});
    // The level depends on the sceneName argument, even when option1 came from the source. For
    // other windows option2 is absent rather than zero.
    if (ReportsLevel(sceneName)) {
        params.push_back({"option2", PadNumber(Level(), 4)});
    }
    return params;
}

void AnalyticsTracker::ImpressionScene(std::string_view currentTime, std::string_view event_name,
                                       std::string_view sceneName) {
    SendEvent(event_name, ImpressionSceneParams(currentTime, event_name, sceneName));
}

void AnalyticsTracker::ClickScene(std::string_view currentTime, std::string_view event_name,
                                  std::string_view click) {
    AnalyticsParams params = Common(event_name, currentTime);
    params.push_back({"option1", PadNumber(Level(), 4)});
    params.push_back({"option2", std::string(click)});
    SendEvent(event_name, params);
}

// Kept apart from ClickItem so that an adapter overriding that method can build the same list.
AnalyticsParams AnalyticsTracker::ClickItemParams(std::string_view currentTime,
                                                  std::string_view event_name,
                                                  std::string_view item_name) const {
    AnalyticsParams params = Common(event_name, currentTime);
    params.push_back({"option1", source != nullptr ? source->CurrentWindowReport() : ""});
    params.push_back({"option2", PadNumber(Level(), 4)});
    params.push_back({"option3", std::string(item_name)});
    return params;
}

// The description and count are ignored here; they are in the signature for adapters that override
// this method.
void AnalyticsTracker::ClickItem(std::string_view currentTime, std::string_view event_name,
                                 std::string_view /*description*/, std::string_view item_name,
                                 int /*count*/) {
    SendEvent(event_name, ClickItemParams(currentTime, event_name, item_name));
}

void AnalyticsTracker::ImpressionAds(std::string_view currentTime, std::string_view event_name) {
    SendEvent(event_name, Common(event_name, currentTime));
}

// The ordered JSON type keeps the list's order. A repeated key would keep its first place but take
// the last value.
std::string AnalyticsTracker::TextMap(const AnalyticsParams& params) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const AnalyticsParam& p : params) {
        out[p.key] = p.value;
    }
    // Bytes that are not valid UTF-8 are replaced, since the default handler would throw and lose
    // the event. The -1 keeps the text on one line.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Each parameter becomes a two-element array, so repeated names are kept, unlike in TextMap.
std::string AnalyticsTracker::ParameterArray(const AnalyticsParams& params) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const AnalyticsParam& p : params) {
        if (p.integer) {
            // Parsing in base 10 drops the padding: option2 with text 0012 becomes ["option2",12].
            // Text that does not begin with a number gives 0.
            out.push_back({p.key, std::strtoll(p.value.c_str(), nullptr, 10)});
        } else {
            out.push_back({p.key, p.value});
        }
    }
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace orbalune
