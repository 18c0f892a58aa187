#pragma once

#include <string>
#include <vector>

#include "board/IAchievementReporter.h"
#include "common/CodeManager.h"

namespace orbalune {

namespace engine {
class PreferenceStore;
}  // namespace engine

class IGamesService;

// The Android games-service adapter: every achievement earned is remembered on the device and,
// while signed in, unlocked on the service; a sign-in unlocks again everything remembered, so
// what was earned signed out reaches the service then. Signing in happens only when the player
// asks for the service's screens.
class AndroidGamesServiceManager final : public IAchievementReporter {
public:
    ORB_LOG_CLASS(AndroidGamesServiceManager);

    void ActivateGamesService();
    void Achievement(int num);
    void OnAchievementUI();
    void OnLeaderBoardUI();
    void ReActivate();
    void SignInCallback(bool result);
    void BestStarReport(int star);
    void BestIQReport(int iq);
    void OnLogoutButtonClick();
    void DeActivate();

    void ReportAchievement(int achievement) override { Achievement(achievement); }
    void ReportBestStar(int totalStar) override { BestStarReport(totalStar); }

    IGamesService* gamesService = nullptr;
    engine::PreferenceStore* preferenceStore = nullptr;
    // The service's identifier of each achievement, by number (AchievementIds).
    std::vector<std::string> achievementIds;
    std::string starLeaderboardId;
    std::string iqLeaderboardId;

private:
    enum class Screen { None, Achievements, Leaderboards };
    void SignInFor(Screen screen);

    Screen afterSignIn_ = Screen::None;
};

}  // namespace orbalune
