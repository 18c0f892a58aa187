#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orbalune::engine {

// A date and time of day split into calendar fields (proleptic Gregorian calendar).
struct CivilTime {
    int year = 1;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    bool operator==(const CivilTime&) const = default;
};

// A point in time counted the .NET way: 100-nanosecond ticks since 1 January of year 1, with no
// time zone of its own (the caller knows whether it holds local or UTC time). The game stores
// dates in this form ("DAILY_MISSION_TICKS", the "sysString" date stamp), so it is the one date
// type of the program. Values are kept in [0, kMaxTicks].
struct DateTime {
    static constexpr std::int64_t kTicksPerMillisecond = 10'000;
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;
    // 31 December 9999, 23:59:59.9999999.
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
    // 1 January 1970, 00:00.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    std::int64_t ticks = 0;

    // Clamps into the valid range.
    static constexpr DateTime FromTicks(std::int64_t t) {
        return DateTime{t < 0 ? 0 : (t > kMaxTicks ? kMaxTicks : t)};
    }
    // Out-of-range fields are normalised the way a calendar would carry them (month 13 is
    // January of the next year, second 60 the next minute); the year is clamped to 1..9999.
    static DateTime FromCivil(const CivilTime& c);
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0, int millisecond = 0) {
        return FromCivil({year, month, day, hour, minute, second, millisecond});
    }
    static DateTime FromUnixSeconds(double seconds);
    static DateTime FromSystemTime(std::chrono::system_clock::time_point tp);

    [[nodiscard]] CivilTime Civil() const;
    // 0 Sunday .. 6 Saturday, as .NET's DayOfWeek.
    [[nodiscard]] int DayOfWeek() const;
    // Midnight at the start of this day.
    [[nodiscard]] constexpr DateTime Date() const { return DateTime{ticks - ticks % kTicksPerDay}; }
    [[nodiscard]] constexpr std::int64_t TimeOfDayTicks() const { return ticks % kTicksPerDay; }
    [[nodiscard]] double UnixSeconds() const {
        return static_cast<double>(ticks - kUnixEpochTicks) / static_cast<double>(kTicksPerSecond);
    }

    [[nodiscard]] constexpr DateTime AddTicks(std::int64_t t) const {
        // Saturating: a corrupt stored date must not overflow.
        if (t > 0 && ticks > kMaxTicks - t) {
            return DateTime{kMaxTicks};
        }
        return FromTicks(ticks + t);
    }
    [[nodiscard]] DateTime AddSeconds(double seconds) const;
    [[nodiscard]] constexpr DateTime AddDays(int days) const {
        return AddTicks(static_cast<std::int64_t>(days) * kTicksPerDay);
    }
    // This time minus the other, in seconds (negative when the other is later).
    [[nodiscard]] constexpr double SecondsSince(DateTime other) const {
        return static_cast<double>(ticks - other.ticks) / static_cast<double>(kTicksPerSecond);
    }

    constexpr auto operator<=>(const DateTime&) const = default;
};

// "YYYY-MM-DD HH:MM:SS" exactly (a real calendar date, 24-hour time, years 1 to 9999), or
// nothing.
std::optional<DateTime> ParseDateTimeText(std::string_view text);
// The same form, written ("2026-03-05 18:00:20").
std::string FormatDateTimeText(DateTime time);

// The kind held in the top two bits of a 64-bit date stamp (as .NET's DateTime.ToBinary writes
// it). 3 is local time in the repeated hour of a daylight-saving change; it reads as local.
enum class DateKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2, LocalAmbiguous = 3 };

// A decoded 64-bit date stamp. For the local kinds the ticks are UTC (the writer converted to
// UTC); for the others they are the stored ticks unchanged.
struct DateStamp {
    DateKind kind = DateKind::Unspecified;
    DateTime ticks;
};

// The stamp of a local time given as its UTC equivalent: kind 2 in the top bits, UTC ticks below.
std::int64_t EncodeLocalDateStamp(DateTime utc);
// Any 64-bit value decodes to something in range, so a corrupt stored text cannot crash a reader.
DateStamp DecodeDateStamp(std::int64_t stamp);

}  // namespace orbalune::engine
