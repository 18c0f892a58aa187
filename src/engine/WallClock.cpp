/*
 * Converts between UTC and local time and supplies the system, scaled and fake clocks. A clock
 * provides a UTC time, an offset for a UTC instant and monotonic seconds, and the base class
 * derives local times and date stamps from these. The scaled clock keeps a reference to its base
 * clock, which must outlive it.
 */
#include "engine/WallClock.h"

#include <ctime>

namespace orbalune::engine {

DateTime WallClock::ToUtc(DateTime local) const {
    // The offset belongs to a UTC instant; the one at (local - offset at local) is right except
    // within a daylight-saving change, where either answer is a valid reading.
    const std::int64_t guess = UtcOffsetSeconds(local);
    const DateTime utc = local.AddTicks(-guess * DateTime::kTicksPerSecond);
    // The second lookup corrects the guess near a change. If the offset goes from +1 h to +2 h at
    // 01:00 UTC, local 01:30 is first looked up as 01:30 UTC and gets +2 h, giving 23:30 UTC; the
    // offset there is +1 h, so the result is 00:30 UTC.
    return local.AddTicks(-UtcOffsetSeconds(utc) * DateTime::kTicksPerSecond);
}

// Ticks of the local and UTC kinds are taken as a UTC instant and moved into this clock's zone. An
// unspecified stamp has no zone to convert from, so its ticks are returned unchanged.
DateTime WallClock::LocalFromDateStamp(std::int64_t stamp) const {
    const DateStamp decoded = DecodeDateStamp(stamp);
    switch (decoded.kind) {
        case DateKind::Local:
        case DateKind::LocalAmbiguous:
        case DateKind::Utc:
            return ToLocal(decoded.ticks);
        case DateKind::Unspecified:
            break;
    }
    return decoded.ticks;
}

SystemWallClock::SystemWallClock() : origin_(std::chrono::steady_clock::now()) {}

DateTime SystemWallClock::UtcNow() const {
    return DateTime::FromSystemTime(std::chrono::system_clock::now());
}

std::int64_t SystemWallClock::UtcOffsetSeconds(DateTime utc) const {
    const double unix = utc.UnixSeconds();
    // time_t covers every date the game meets; outside it, no offset is better than garbage.
    if (unix < -1e11 || unix > 1e11) {
        return 0;
    }
    const auto t = static_cast<std::time_t>(unix);
    std::tm local{};
#if defined(_WIN32)
    if (localtime_s(&local, &t) != 0) {
        return 0;
    }
    std::tm utcTm{};
    if (gmtime_s(&utcTm, &t) != 0) {
        return 0;
    }
    // Both broken-down times are read back as if they were UTC, so their difference is the offset:
    // 10:00 local against 09:00 UTC gives 3600.
    return static_cast<std::int64_t>(_mkgmtime(&local) - _mkgmtime(&utcTm));
#else
    if (localtime_r(&t, &local) == nullptr) {
        return 0;
    }
    return static_cast<std::int64_t>(local.tm_gmtoff);
#endif
}

double SystemWallClock::RealSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

ScaledWallClock::ScaledWallClock(const WallClock& base, std::optional<DateTime> startLocal,
                                 double speed)
    : base_(base),
      startUtc_(startLocal ? base.ToUtc(*startLocal) : base.UtcNow()),
      startReal_(base.RealSeconds()),
      speed_(speed) {}

DateTime ScaledWallClock::UtcNow() const {
    // Computed from the fixed start each time, so rounding does not build up over calls. At speed
    // 60, ten real seconds move the date on by ten minutes.
    return startUtc_.AddSeconds((base_.RealSeconds() - startReal_) * speed_);
}

FakeWallClock::FakeWallClock() : utc_(DateTime::FromParts(2024, 3, 1, 9)) {}

FakeWallClock::FakeWallClock(DateTime utc, std::int64_t utcOffsetSeconds)
    : utc_(utc), offsetSeconds_(utcOffsetSeconds) {}

void FakeWallClock::AdvanceSeconds(double seconds) {
    utc_ = utc_.AddSeconds(seconds);
    realSeconds_ += seconds;
}

}  // namespace orbalune::engine
