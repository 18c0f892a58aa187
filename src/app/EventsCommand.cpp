// orbalune events [--profile DIR] [--since TIME]: the analytics journal of a profile as JSON
// lines, one event per line, oldest first.

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/Command.h"
#include "engine/DateTime.h"
#include "engine/UserDataFolder.h"
#include "engine/store/EventJournal.h"

namespace orbalune::app {

namespace {

constexpr const char* kUsage =
    "usage: orbalune events [--profile DIR] [--since TIME]\n"
    "prints the analytics events the game kept in the profile, oldest first, one JSON object\n"
    "a line: {\"time\", \"adapter\", \"name\", \"params\"}, params in that adapter's own form.\n"
    "Events are kept only once the player's consent steps are over, at most the newest 20000.\n"
    "TIME is local, \"YYYY-MM-DD\" or \"YYYY-MM-DD HH:MM:SS\": only events from then on.\n"
    "Without --profile, the player's own folder. Exit 0 (also with no journal yet); 1 when\n"
    "the journal cannot be read; 2 for a malformed command line.\n";

// The lower bound as the journal's time text, or nullopt when it is not a local time.
std::optional<std::string> SinceText(const std::string& text) {
    // A bare date has 10 characters and gets midnight appended, which makes 10 + 9 = 19, the
    // length of the full form. The whole of that day is therefore included.
    const std::string full = text.size() == 10 ? text + " 00:00:00" : text;
    // The length is checked as well as the parse, so the bound passed on has exactly the
    // 19-character form.
    if (full.size() != 19 || !engine::ParseDateTimeText(full)) {
        return std::nullopt;
    }
    return full;
}

}  // namespace

// Checks the whole command line first, then streams the journal, printing each event as it is read
// instead of collecting them. Bad arguments therefore give no partial output, but a read error can
// come after some events were printed.
int RunEvents(CommandContext& context) {
    const auto& args = context.args;
    std::string since;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help") {
            std::fputs(kUsage, stdout);
            return kExitOk;
        }
        std::string value;
        // Takes the value as the next argument or after an equals sign. A trailing "--since"
        // matches neither form and is reported as unknown.
        if (args[i] == "--since" && i + 1 < args.size()) {
            value = args[++i];
        } else if (args[i].starts_with("--since=")) {
            // 8 is the length of "--since=". Nothing after the sign leaves an empty value, which
            // SinceText refuses by its length.
            value = args[i].substr(8);
        } else {
            std::fprintf(stderr, "orbalune events: unknown argument '%s'\n%s", args[i].c_str(),
                         kUsage);
            return kExitUsage;
        }
        const auto parsed = SinceText(value);
        if (!parsed) {
            std::fprintf(stderr,
                         "orbalune events: --since needs a local time as \"YYYY-MM-DD\" or "
                         "\"YYYY-MM-DD HH:MM:SS\", got '%s'\n",
                         value.c_str());
            return kExitUsage;
        }
        // When the option is repeated, each value must be valid and the last one is used.
        since = *parsed;
    }
    // Reading makes nothing: no folder is created for a profile that has none.
    const std::filesystem::path folder =
        context.profileDir.empty() ? engine::UserDataFolder::DefaultPath() : context.profileDir;
    if (folder.empty()) {
        std::fprintf(stderr, "orbalune events: no user data folder (set HOME or --profile)\n");
        return kExitFailure;
    }
    const std::filesystem::path file = folder / engine::EventJournal::kFileName;
    // Counts the events handed to the callback, so the number in the warning below is a position
    // among those, not a line of the file.
    long long line = 0;
    const std::string error =
        engine::EventJournal::ReadEach(file, since, [&](const engine::JournalEvent& event) {
            ++line;
            // The ordered type keeps the keys in the order they are set here; the plain json type
            // would sort them by name.
            nlohmann::ordered_json out;
            out["time"] = event.time;
            out["adapter"] = event.adapter;
            out["name"] = event.name;
            nlohmann::ordered_json params =
                nlohmann::ordered_json::parse(event.params, nullptr, false);
            if (params.is_discarded()) {
                std::fprintf(stderr, "orbalune events: %s: event %lld: parameters are not JSON\n",
                             file.string().c_str(), line);
                // The raw text is kept as a JSON string, so the event still gets its line and the
                // output stays one object a line.
                params = event.params;
            }
            out["params"] = std::move(params);
            // An indent of -1 keeps the object on one line. Bytes that are not valid UTF-8 are
            // replaced, where the default handler would throw.
            std::printf("%s\n",
                        out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
        });
    if (!error.empty()) {
        // Pushes out the events already printed before the error is written, so the two streams
        // keep their order when they share a terminal.
        std::fflush(stdout);
        std::fprintf(stderr, "orbalune events: %s\n", error.c_str());
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace orbalune::app
