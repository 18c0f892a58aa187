/*
 * Checks the date arithmetic, the packed 64-bit date stamps and the wall clocks built on them.
 * Dates are counts of 100-nanosecond ticks from 1 January of year 1, and results outside the
 * supported range clamp to its ends. Stamps add a kind to the ticks, and a clock turns them into
 * local time with its own offset. The fake clock makes those offsets and day changes repeatable,
 * while the system clock is only checked for believable values.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "engine/DateTime.h"
#include "engine/WallClock.h"

namespace orbalune::engine {
namespace {

TEST(DateTime, TicksMatchTheDotNetCount) {
    EXPECT_EQ(DateTime::FromParts(1, 1, 1).ticks, 0);
    EXPECT_EQ(DateTime::FromParts(1970, 1, 1).ticks, DateTime::kUnixEpochTicks);
    EXPECT_EQ(DateTime::FromParts(2000, 1, 1).ticks, 630'822'816'000'000'000);
    // A millisecond is 10,000 ticks and the maximum is the last tick of year 9999, so .999 starts
    // 9,999 ticks before it.
    EXPECT_EQ(DateTime::FromParts(9999, 12, 31, 23, 59, 59, 999).ticks,
              DateTime::kMaxTicks - 9'999);
    EXPECT_EQ(DateTime::FromUnixSeconds(1'480'002'675.0),
              DateTime::FromParts(2016, 11, 24, 15, 51, 15));
    const CivilTime c = DateTime::FromParts(2024, 2, 29, 23, 59, 58, 250).Civil();
    EXPECT_EQ(c, (CivilTime{2024, 2, 29, 23, 59, 58, 250}));
    EXPECT_EQ(DateTime::FromParts(2016, 11, 24).DayOfWeek(), 4);  // Thursday
    EXPECT_EQ(DateTime::FromParts(2024, 3, 3).DayOfWeek(), 0);    // Sunday
}

TEST(DateTime, CivilRoundTripsAndFieldsCarry) {
    // The stride is about 24.6 years, which gives some 400 dates spread over the whole range.
    for (std::int64_t t = 0; t < DateTime::kMaxTicks; t += 7'777'777'777'777'777) {
        // Civil fields stop at milliseconds, so finer ticks are cut off first or the round trip
        // could not be exact.
        const DateTime d = DateTime::FromTicks(t - t % DateTime::kTicksPerMillisecond);
        EXPECT_EQ(DateTime::FromCivil(d.Civil()), d) << t;
    }
    EXPECT_EQ(DateTime::FromParts(2023, 13, 1), DateTime::FromParts(2024, 1, 1));
    EXPECT_EQ(DateTime::FromParts(2024, 2, 30), DateTime::FromParts(2024, 3, 1));
    // Day 0 is the day before the 1st, here 29 February because 2024 is a leap year.
    EXPECT_EQ(DateTime::FromParts(2024, 3, 0), DateTime::FromParts(2024, 2, 29));
    EXPECT_EQ(DateTime::FromParts(2024, 0, 1), DateTime::FromParts(2023, 12, 1));
    // Hour 24 carries into the next day and second 60 into the next minute, giving 2 January
    // 00:01.
    EXPECT_EQ(DateTime::FromParts(2024, 1, 1, 24, 0, 60), DateTime::FromParts(2024, 1, 2, 0, 1));
    // Garbage fields clamp into range instead of overflowing.
    EXPECT_EQ(
        DateTime::FromParts(INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX).ticks,
        DateTime::kMaxTicks);
    EXPECT_EQ(
        DateTime::FromParts(INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN).ticks,
        0);
    const DateTime d = DateTime::FromParts(2024, 5, 6, 7, 8, 9);
    EXPECT_EQ(d.Date(), DateTime::FromParts(2024, 5, 6));
    EXPECT_EQ(d.AddDays(-6), DateTime::FromParts(2024, 4, 30, 7, 8, 9));
    EXPECT_DOUBLE_EQ(d.AddSeconds(90.5).SecondsSince(d), 90.5);
    // 1e30 seconds does not fit in 64-bit ticks, so the clamp has to come before the conversion to
    // an integer.
    EXPECT_EQ(d.AddSeconds(1e30).ticks, DateTime::kMaxTicks);
    EXPECT_EQ(d.AddTicks(INT64_MAX).ticks, DateTime::kMaxTicks);
    EXPECT_EQ(d.AddSeconds(-1e30).ticks, 0);
}

TEST(DateStamp, DecodesTheStoredDefaultAndRoundTrips) {
    // The default of the timer key: 24 November 2016, 15:51:15 UTC, local kind.
    constexpr std::int64_t kDefault = -8'587'216'042'098'720'441;
    // The top two bits carry the kind and the rest the ticks; the set sign bit marks this one as
    // local and makes the number negative.
    const DateStamp s = DecodeDateStamp(kDefault);
    EXPECT_EQ(s.kind, DateKind::Local);
    EXPECT_EQ(s.ticks.Date(), DateTime::FromParts(2016, 11, 24));
    const CivilTime c = s.ticks.Civil();
    // The stored ticks include a fraction of a second, about 605 ms, so milliseconds are set to 0
    // on both sides.
    EXPECT_EQ((CivilTime{c.year, c.month, c.day, c.hour, c.minute, c.second, 0}),
              (CivilTime{2016, 11, 24, 15, 51, 15, 0}));
    EXPECT_EQ(EncodeLocalDateStamp(s.ticks), kDefault);

    // Local kind holds UTC ticks: read back, it moves by the reader's offset.
    const FakeWallClock tokyo(DateTime::FromParts(2024, 1, 1), 9 * 3600);
    // 15:51 UTC plus nine hours is 00:51 on the 25th.
    EXPECT_EQ(tokyo.LocalFromDateStamp(kDefault).Civil().hour, 0);
    EXPECT_EQ(tokyo.LocalFromDateStamp(kDefault).Civil().day, 25);
    EXPECT_EQ(tokyo.LocalFromDateStamp(tokyo.NowDateStamp()), tokyo.Now());
    // Unspecified kind is taken as it stands.
    EXPECT_EQ(tokyo.LocalFromDateStamp(630'822'816'000'000'000), DateTime::FromParts(2000, 1, 1));

    // Any 64-bit value decodes to a date in range (a corrupt saved text must not crash).
    for (const std::int64_t bad : {INT64_MIN, INT64_MAX, std::int64_t{-1}, std::int64_t{0}}) {
        const DateStamp d = DecodeDateStamp(bad);
        EXPECT_GE(d.ticks.ticks, 0);
        EXPECT_LE(d.ticks.ticks, DateTime::kMaxTicks);
        (void)tokyo.LocalFromDateStamp(bad);
    }
}

TEST(WallClock, FakeClockMovesDaysAndRealSeconds) {
    // The start is given in UTC with the offset in seconds, so 20:00 less five hours reads 15:00
    // local.
    FakeWallClock clock(DateTime::FromParts(2024, 12, 31, 20), -5 * 3600);
    EXPECT_EQ(clock.Now(), DateTime::FromParts(2024, 12, 31, 15));
    clock.AdvanceDays(1);
    EXPECT_EQ(clock.Now(), DateTime::FromParts(2025, 1, 1, 15));
    EXPECT_DOUBLE_EQ(clock.RealSeconds(), 86400.0);
    // Nine hours from 15:00 reach midnight exactly and the quarter second goes past it. 0.25 is
    // exact in binary, so the sum below stays exact.
    clock.AdvanceSeconds(9 * 3600 + 0.25);  // past local midnight
    EXPECT_EQ(clock.Now().Date(), DateTime::FromParts(2025, 1, 2));
    // Setting the date is the user changing the device clock: real seconds stay.
    clock.SetLocal(DateTime::FromParts(2030, 6, 1, 8));
    EXPECT_EQ(clock.Now(), DateTime::FromParts(2030, 6, 1, 8));
    EXPECT_EQ(clock.UtcNow(), DateTime::FromParts(2030, 6, 1, 13));
    EXPECT_DOUBLE_EQ(clock.RealSeconds(), 86400.0 + 9 * 3600 + 0.25);
}

TEST(WallClock, SystemClockIsPlausible) {
    const SystemWallClock clock;
    EXPECT_GE(clock.UtcNow().Civil().year, 2024);
    const std::int64_t offset = clock.UtcOffsetSeconds(clock.UtcNow());
    EXPECT_LE(offset < 0 ? -offset : offset, 14 * 3600);
    const double a = clock.RealSeconds();
    // Equal readings are allowed, since the clock may not tick between two calls.
    EXPECT_GE(clock.RealSeconds(), a);
}

}  // namespace
}  // namespace orbalune::engine
