#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/CodeManager.h"
#include "services/IGamesService.h"

namespace orbalune {

namespace engine {
class PreferenceStore;
}  // namespace engine

// The desktop's games service: there is no account to sign in to, so a sign-in always
// succeeds; unlocked achievements and the best leaderboard scores are kept in the player's
// preference store, as a phone's service keeps them on its server.
class LocalGamesService final : public IGamesService {
public:
    ORB_LOG_CLASS(LocalGamesService);

    static constexpr std::string_view kAchievementIdPrefix = "orbalune.achievement.";
    static constexpr std::string_view kStarLeaderboard = "Star_Ranking";
    static constexpr std::string_view kIqLeaderboard = "IQ_Ranking";

    // The identifier this service knows achievement n by.
    [[nodiscard]] static std::string AchievementId(int n);

    void Activate() override;
    [[nodiscard]] bool IsSignedIn() const override { return signedIn_; }
    void SignIn(std::function<void(bool success)> done) override;
    void SignOut() override;
    void ReportProgress(std::string_view achievementId, double percent) override;
    void ReportScore(std::string_view leaderboardId, std::int64_t score) override;
    void ShowAchievements() override;
    void ShowLeaderboards() override;

    // What the service holds for this player.
    [[nodiscard]] bool Unlocked(int n) const;
    [[nodiscard]] std::int64_t BestScore(std::string_view leaderboardId) const;

    engine::PreferenceStore* preferenceStore = nullptr;
    // The screens of the service: the game's achievements window, the leaderboard window.
    std::function<void()> showAchievements;
    std::function<void()> showLeaderboards;

private:
    bool active_ = false;
    bool signedIn_ = false;
};

}  // namespace orbalune
