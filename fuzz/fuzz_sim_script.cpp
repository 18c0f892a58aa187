// Feeds arbitrary bytes to the `sim` script reader: a script is either refused with a reason or
// read into actions that hold exactly the numbers the JSON wrote, in the ranges the player uses,
// asking for no more frames in all than a script may play.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/SimScript.h"
#include "engine/Log.h"

using orbalune::app::Action;
using orbalune::app::ActionKind;

namespace {

// True when `value` is a whole JSON number equal to `number`, with no wrap on the way.
bool SameInteger(const nlohmann::json& value, long long number) {
    if (value.is_number_unsigned()) {
        return number >= 0 && value.get<std::uint64_t>() == static_cast<std::uint64_t>(number);
    }
    return value.is_number_integer() && value.get<std::int64_t>() == number;
}

bool Component(float d) {
    constexpr auto kBound = static_cast<float>(orbalune::app::kMaxAimComponent);
    return std::isfinite(d) && d >= -kBound && d <= kBound;
}

bool Direction(const nlohmann::json& value, const Action& action) {
    return value.is_array() && value.size() == 2 && Component(action.dx) && Component(action.dy) &&
           (action.dx != 0.0f || action.dy != 0.0f);
}

// What the reader promised about action `i` of the script it accepted.
bool Holds(const nlohmann::json& item, const Action& action) {
    if (!item.is_object() || item.size() != 1) {
        return false;
    }
    const nlohmann::json& value = item.begin().value();
    switch (action.kind) {
        case ActionKind::Aim:
        case ActionKind::Shoot:
            return Direction(value, action);
        case ActionKind::Booster:
            return action.number >= 0 && action.number <= 3 && SameInteger(value, action.number);
        case ActionKind::Frames:
            return action.number >= 0 && action.number <= orbalune::app::kMaxScriptFrames &&
                   SameInteger(value, action.number);
        case ActionKind::Continue:
            return action.choice == "coins" || action.choice == "video" ||
                   action.choice == "decline";
        case ActionKind::Collect:
            return value.is_string() && value == action.choice &&
                   (action.number == -1 ? !action.choice.starts_with("mission:")
                                        : action.number >= 0 && action.number <= 2);
        case ActionKind::Release:
        case ActionKind::Swap:
        case ActionKind::Cancel:
            return value == true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    orbalune::engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<Action> actions;
    std::string error;
    if (!orbalune::app::ReadSimScript(text, actions, error)) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    const nlohmann::json script = nlohmann::json::parse(text, nullptr, false);
    if (!script.is_array() || script.size() != actions.size()) {
        std::abort();
    }
    long long frames = 0;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (!Holds(script[i], actions[i])) {
            std::abort();
        }
        if (actions[i].kind == ActionKind::Frames) {
            frames += actions[i].number;
        }
    }
    // The frames asked for stay within what one script may play.
    if (frames > orbalune::app::kMaxScriptFrames) {
        std::abort();
    }
    return 0;
}
