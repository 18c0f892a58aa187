/*
 * Plays a platform games service out of the preference store. Activate has to come before SignIn,
 * and reports are accepted only while signed in; SignOut closes that gate again but keeps the
 * activation and the stored results. Reports carry text identifiers, which are turned into an
 * achievement number or a preference key before anything is written. Unlocked and BestScore read
 * the same keys back without needing a sign-in.
 */
#include "services/LocalGamesService.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/store/PreferenceStore.h"
#include "game/AchievementTable.h"
#include "game/PrefKeys.h"

namespace orbalune {

namespace {

// The achievement number of an identifier this service issued, or -1.
int NumberOf(std::string_view id) {
    if (!id.starts_with(LocalGamesService::kAchievementIdPrefix)) {
        return -1;
    }
    id.remove_prefix(LocalGamesService::kAchievementIdPrefix.size());
    int n = -1;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), n);
    // The end check refuses trailing characters, as in "7x". Turning the number back into text
    // refuses spellings that parse but were never issued: "07" parses to 7, "7" differs from "07",
    // and the answer is -1.
    if (error != std::errc{} || end != id.data() + id.size() || n < 0 ||
        n >= AchievementTable::kCount || std::to_string(n) != id) {
        return -1;
    }
    return n;
}

const engine::PrefKey<std::int32_t>* BestKeyOf(std::string_view leaderboardId) {
    if (leaderboardId == LocalGamesService::kStarLeaderboard) {
        return &PrefKeys::kLocalGamesBestStar;
    }
    if (leaderboardId == LocalGamesService::kIqLeaderboard) {
        return &PrefKeys::kLocalGamesBestIq;
    }
    return nullptr;
}

}  // namespace

std::string LocalGamesService::AchievementId(int n) {
    return std::string(kAchievementIdPrefix) + std::to_string(n);
}

void LocalGamesService::Activate() {
    active_ = true;
}

void LocalGamesService::SignIn(std::function<void(bool success)> done) {
    // Nothing to ask on a desktop; a service that was never activated refuses, as a phone's does.
    signedIn_ = active_;
    ORB_LOG(signedIn_ ? "signed in" : "not activated; sign-in refused");
    // The answer is given before SignIn returns, with signedIn_ already set, so the callback may
    // send reports at once.
    if (done) {
        done(signedIn_);
    }
}

void LocalGamesService::SignOut() {
    signedIn_ = false;
}

void LocalGamesService::ReportProgress(std::string_view achievementId, double percent) {
    const int n = NumberOf(achievementId);
    if (!signedIn_ || n < 0 || preferenceStore == nullptr) {
        ORB_WARN("refused: " + std::string(achievementId.substr(0, 64)) +
                 (signedIn_ ? " is not an achievement of this game" : " (not signed in)"));
        return;
    }
    // Partial progress is not stored: 99.9 leaves the achievement locked. One that is already
    // unlocked is neither written nor logged again.
    if (percent >= 100.0 && !preferenceStore->Get(PrefKeys::LocalGamesUnlocked(n))) {
        preferenceStore->Set(PrefKeys::LocalGamesUnlocked(n), true);
        ORB_LOG("unlocked " + std::to_string(n));
    }
}

void LocalGamesService::ReportScore(std::string_view leaderboardId, std::int64_t score) {
    const engine::PrefKey<std::int32_t>* key = BestKeyOf(leaderboardId);
    if (!signedIn_ || key == nullptr || preferenceStore == nullptr) {
        return;
    }
    // Scores come in 64 bits but the best is stored in 32, so 3000000000 is kept as 2147483647 and
    // a negative score counts as 0.
    const auto clamped = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(score, 0, std::numeric_limits<std::int32_t>::max()));
    if (clamped > preferenceStore->Get(*key)) {
        preferenceStore->Set(*key, clamped);
    }
}

void LocalGamesService::ShowAchievements() {
    if (showAchievements) {
        showAchievements();
    }
}

void LocalGamesService::ShowLeaderboards() {
    if (showLeaderboards) {
        showLeaderboards();
    }
}

bool LocalGamesService::Unlocked(int n) const {
    return preferenceStore != nullptr && n >= 0 && n < AchievementTable::kCount &&
           preferenceStore->Get(PrefKeys::LocalGamesUnlocked(n));
}

std::int64_t LocalGamesService::BestScore(std::string_view leaderboardId) const {
    const engine::PrefKey<std::int32_t>* key = BestKeyOf(leaderboardId);
    return key != nullptr && preferenceStore != nullptr ? preferenceStore->Get(*key) : 0;
}

}  // namespace orbalune
