#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "engine/DateTime.h"

namespace orbalune::engine {

// Where the date and time of day come from. Timers, daily resets and notifications read it
// through this interface so tests can move days forward with FakeWallClock.
class WallClock {
public:
    virtual ~WallClock() = default;
    WallClock(const WallClock&) = delete;
    WallClock& operator=(const WallClock&) = delete;
    WallClock(WallClock&&) = delete;
    WallClock& operator=(WallClock&&) = delete;

    [[nodiscard]] virtual DateTime UtcNow() const = 0;
    // Local time minus UTC at the given UTC instant, in seconds (changes with daylight saving).
    [[nodiscard]] virtual std::int64_t UtcOffsetSeconds(DateTime utc) const = 0;
    // Monotonic real seconds from an arbitrary origin; never jumps when the user changes the
    // device clock.
    [[nodiscard]] virtual double RealSeconds() const = 0;

    // Local date and time now.
    [[nodiscard]] DateTime Now() const { return ToLocal(UtcNow()); }
    [[nodiscard]] DateTime ToLocal(DateTime utc) const {
        return utc.AddTicks(UtcOffsetSeconds(utc) * DateTime::kTicksPerSecond);
    }
    [[nodiscard]] DateTime ToUtc(DateTime local) const;

    // "Now" as a 64-bit date stamp of local kind, the form "sysString" keeps.
    [[nodiscard]] std::int64_t NowDateStamp() const { return EncodeLocalDateStamp(UtcNow()); }
    // The local time a date stamp stands for.
    [[nodiscard]] DateTime LocalFromDateStamp(std::int64_t stamp) const;

protected:
    WallClock() = default;
};

// The device's clock and time zone.
class SystemWallClock final : public WallClock {
public:
    SystemWallClock();

    [[nodiscard]] DateTime UtcNow() const override;
    [[nodiscard]] std::int64_t UtcOffsetSeconds(DateTime utc) const override;
    [[nodiscard]] double RealSeconds() const override;

private:
    std::chrono::steady_clock::time_point origin_;
};

// Another clock shifted and sped up: it starts at a chosen local time (or the base clock's
// time) and runs `speed` seconds for every real second, so a tester can play a day in minutes.
// Real seconds stay the base clock's.
class ScaledWallClock final : public WallClock {
public:
    ScaledWallClock(const WallClock& base, std::optional<DateTime> startLocal, double speed);

    [[nodiscard]] DateTime UtcNow() const override;
    [[nodiscard]] std::int64_t UtcOffsetSeconds(DateTime utc) const override {
        return base_.UtcOffsetSeconds(utc);
    }
    [[nodiscard]] double RealSeconds() const override { return base_.RealSeconds(); }

private:
    const WallClock& base_;
    DateTime startUtc_;
    double startReal_ = 0.0;
    double speed_ = 1.0;
};

// A clock that moves only when told to. The time zone is a fixed offset.
class FakeWallClock final : public WallClock {
public:
    // Default: 1 March 2024, 09:00 UTC, offset 0.
    FakeWallClock();
    explicit FakeWallClock(DateTime utc, std::int64_t utcOffsetSeconds = 0);

    [[nodiscard]] DateTime UtcNow() const override { return utc_; }
    [[nodiscard]] std::int64_t UtcOffsetSeconds(DateTime /*utc*/) const override {
        return offsetSeconds_;
    }
    [[nodiscard]] double RealSeconds() const override { return realSeconds_; }

    // Jumps the date (like the user setting the device clock); real seconds do not move.
    void SetUtc(DateTime utc) { utc_ = utc; }
    void SetLocal(DateTime local) { utc_ = ToUtc(local); }
    void SetUtcOffsetSeconds(std::int64_t seconds) { offsetSeconds_ = seconds; }

    // Time passing: the date and the real seconds move together.
    void AdvanceSeconds(double seconds);
    void AdvanceDays(int days) { AdvanceSeconds(static_cast<double>(days) * 86400.0); }

private:
    DateTime utc_;
    std::int64_t offsetSeconds_ = 0;
    double realSeconds_ = 0.0;
};

}  // namespace orbalune::engine
