// --clock and --clock-speed: a real local date and time, a speed above 0; anything else is a
// command-line error naming the option.

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "common/CommandLine.h"
#include "engine/WallClock.h"

namespace orbalune {
namespace {

TEST(ClockOption, ReadsALocalDateAndTimeAndASpeed) {
    // The command sits between the two options, so this covers options before and after it; 2024
    // is a leap year, which makes 29 February a real date.
    const std::array<std::string_view, 5> args{"--clock", "2024-02-29 23:59:59", "sim",
                                               "--clock-speed", "60"};
    const ParsedCommandLine p = CommandLine::Parse(args);
    ASSERT_TRUE(p.ok()) << p.error;
    // Must hold before the next line reads through the optional.
    ASSERT_TRUE(p.options.clock);
    EXPECT_EQ(p.options.clock->Civil(), (engine::CivilTime{2024, 2, 29, 23, 59, 59}));
    EXPECT_EQ(p.options.clockSpeed, 60.0);
    EXPECT_TRUE(p.args.empty()) << "both are global options, after the command too";
}

TEST(ClockOption, RefusesWhatIsNoDateTimeOrSpeed) {
    // The dates break one rule apiece: a day missing in 2023, month 13, hour 24, minute 60, a
    // one-digit month, T as separator, year 0, a trailing space, and a word.
    for (const char* bad : {"2023-02-29 10:00:00", "2024-13-01 10:00:00", "2024-01-01 24:00:00",
                            "2024-01-01 10:60:00", "2024-1-01 10:00:00", "2024-01-01T10:00:00",
                            "0000-01-01 10:00:00", "2024-01-01 10:00:00 ", "now"}) {
        SCOPED_TRACE(bad);
        const std::array<std::string_view, 2> args{"--clock", bad};
        const ParsedCommandLine p = CommandLine::Parse(args);
        EXPECT_FALSE(p.ok());
        EXPECT_NE(p.error.find("--clock"), std::string::npos);
    }
    // A number parser may well accept "nan" and "inf", and "1e99" is finite and above 0, so
    // testing for a positive value is not enough.
    for (const char* bad : {"0", "-1", "abc", "nan", "inf", "1e99", ""}) {
        SCOPED_TRACE(bad);
        const std::array<std::string_view, 2> args{"--clock-speed", bad};
        EXPECT_FALSE(CommandLine::Parse(args).ok());
    }
}

TEST(ClockOption, AScaledClockStartsThereAndRunsFaster) {
    engine::FakeWallClock base;
    const engine::DateTime start = engine::DateTime::FromParts(2026, 12, 25, 23, 0);
    const engine::ScaledWallClock clock(base, start, 60.0);
    EXPECT_EQ(clock.Now(), start);
    base.AdvanceSeconds(60.0);
    // 60 base seconds at speed 60 make 3600, so 23:00 on 25 December becomes midnight of the 26th.
    EXPECT_EQ(clock.Now(), start.AddSeconds(3600.0));
}

}  // namespace
}  // namespace orbalune
