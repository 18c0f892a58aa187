/*
 * Formats the wall-clock time and passes one event to the sink, provided the journal is open.
 */
#include "services/AnalyticsJournal.h"

#include <array>
#include <cstdio>

#include "engine/WallClock.h"
#include "engine/store/EventJournal.h"

namespace orbalune {

void AnalyticsJournal::Write(std::string_view adapter, std::string_view eventName,
                             std::string params) const {
    if (!open_ || sink == nullptr) {
        return;
    }
    std::string time;
    // Without a clock the event is still written, with an empty time. Otherwise the fields are
    // zero-padded, as in 2001-02-03 04:05:06.007.
    if (wallClock != nullptr) {
        const engine::CivilTime c = wallClock->Now().Civil();
        std::array<char, 40> text{};
        std::snprintf(text.data(), text.size(), "%04d-%02d-%02d %02d:%02d:%02d.%03d", c.year,
                      c.month, c.day, c.hour, c.minute, c.second, c.millisecond);
        time = text.data();
    }
    sink->Append(
        {std::move(time), std::string(adapter), std::string(eventName), std::move(params)});
}

}  // namespace orbalune
