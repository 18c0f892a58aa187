#include "engine/DateTime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace orbalune::engine {

namespace {

// Days from 1 January of year 1 to the given date (proleptic Gregorian), after H. Hinnant's
// days_from_civil.
std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (m + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // era * 146097 + doe counts from 1 March of year 0; 1 January of year 1 is day 306.
    return era * 146097 + doe - 306;
}

void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
    const std::int64_t z = days + 306;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

constexpr std::uint64_t kKindShift = 62;
constexpr std::uint64_t kTicksMask = (1ULL << kKindShift) - 1;
constexpr std::int64_t kTicksCeiling = static_cast<std::int64_t>(1ULL << kKindShift);

}  // namespace

DateTime DateTime::FromCivil(const CivilTime& c) {
    // Carry an out-of-range month into the year first, then let days, hours and the rest add up
    // as plain ticks.
    const std::int64_t monthIndex = static_cast<std::int64_t>(c.month) - 1;
    const std::int64_t year = std::clamp<std::int64_t>(c.year + FloorDiv(monthIndex, 12), 1, 9999);
    const std::int64_t month = monthIndex - FloorDiv(monthIndex, 12) * 12 + 1;
    // Bounds far beyond any real date keep the sum below 2^63 (a corrupt input clamps instead
    // of overflowing): under 8.2e18 ticks in all.
    const std::int64_t day = std::clamp<std::int64_t>(c.day, -3'000'000, 3'000'000);
    const std::int64_t hour = std::clamp<std::int64_t>(c.hour, -30'000'000, 30'000'000);
    const std::int64_t days = DaysFromCivil(year, month, 1) + (day - 1);
    return FromTicks(days * kTicksPerDay + hour * kTicksPerHour +
                     static_cast<std::int64_t>(c.minute) * kTicksPerMinute +
                     static_cast<std::int64_t>(c.second) * kTicksPerSecond +
                     static_cast<std::int64_t>(c.millisecond) * kTicksPerMillisecond);
}

DateTime DateTime::FromUnixSeconds(double seconds) {
    return DateTime{kUnixEpochTicks}.AddSeconds(seconds);
}

DateTime DateTime::FromSystemTime(std::chrono::system_clock::time_point tp) {
    const auto sinceEpoch =
        std::chrono::duration_cast<std::chrono::microseconds>(tp.time_since_epoch()).count();
    return DateTime{kUnixEpochTicks}.AddTicks(sinceEpoch * 10);
}

CivilTime DateTime::Civil() const {
    CivilTime c;
    CivilFromDays(ticks / kTicksPerDay, c.year, c.month, c.day);
    std::int64_t rest = ticks % kTicksPerDay;
    c.hour = static_cast<int>(rest / kTicksPerHour);
    rest %= kTicksPerHour;
    c.minute = static_cast<int>(rest / kTicksPerMinute);
    rest %= kTicksPerMinute;
    c.second = static_cast<int>(rest / kTicksPerSecond);
    rest %= kTicksPerSecond;
    c.millisecond = static_cast<int>(rest / kTicksPerMillisecond);
    return c;
}

int DateTime::DayOfWeek() const {
    // 1 January of year 1 was a Monday.
    return static_cast<int>((ticks / kTicksPerDay + 1) % 7);
}

DateTime DateTime::AddSeconds(double seconds) const {
    if (std::isnan(seconds)) {
        return *this;
    }
    const double t = std::round(seconds * static_cast<double>(kTicksPerSecond));
    constexpr auto kLimit = static_cast<double>(kMaxTicks);
    if (t >= kLimit) {
        return DateTime{kMaxTicks};
    }
    if (t <= -kLimit) {
        return DateTime{0};
    }
    return AddTicks(static_cast<std::int64_t>(t));
}

std::int64_t EncodeLocalDateStamp(DateTime utc) {
    const auto bits = static_cast<std::uint64_t>(utc.ticks) |
                      (static_cast<std::uint64_t>(DateKind::Local) << kKindShift);
    return static_cast<std::int64_t>(bits);
}

DateStamp DecodeDateStamp(std::int64_t stamp) {
    const auto bits = static_cast<std::uint64_t>(stamp);
    DateStamp out;
    out.kind = static_cast<DateKind>(bits >> kKindShift);
    auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    if (out.kind == DateKind::Local || out.kind == DateKind::LocalAmbiguous) {
        // The writer wraps UTC ticks just below zero (a local time on 1 January of year 1
        // east of Greenwich) to the top of the range.
        if (ticks > kTicksCeiling - DateTime::kTicksPerDay) {
            ticks -= kTicksCeiling;
        }
    }
    out.ticks = DateTime::FromTicks(ticks);
    return out;
}

std::string FormatDateTimeText(DateTime time) {
    const CivilTime c = time.Civil();
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day,
                  c.hour, c.minute, c.second);
    return text.data();
}

std::optional<DateTime> ParseDateTimeText(std::string_view text) {
    // Positions of the digits and separators of "YYYY-MM-DD HH:MM:SS".
    constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
    if (text.size() != kShape.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        const char c = text[i];
        if (kShape[i] == 'd' ? (c < '0' || c > '9') : c != kShape[i]) {
            return std::nullopt;
        }
    }
    const auto number = [text](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) {
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const CivilTime c{number(0, 4),  number(5, 2),  number(8, 2),
                      number(11, 2), number(14, 2), number(17, 2)};
    if (c.year < 1 || c.month < 1 || c.month > 12 || c.day < 1 || c.hour > 23 || c.minute > 59 ||
        c.second > 59) {
        return std::nullopt;
    }
    const DateTime parsed = DateTime::FromCivil(c);
    // 30 February and the like carry into the next month: not a date.
    if (parsed.Civil() != c) {
        return std::nullopt;
    }
    return parsed;
}

}  // namespace orbalune::engine
