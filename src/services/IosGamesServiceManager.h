#pragma once

#include "board/IAchievementReporter.h"
#include "common/CodeManager.h"

namespace orbalune {

namespace engine {
class PreferenceStore;
}  // namespace engine

// The iOS games-service adapter: it remembers every achievement earned on the device; its
// sign-in, screens and leaderboards wait for a port to iOS and do nothing here.
class IosGamesServiceManager final : public IAchievementReporter {
public:
    ORB_LOG_CLASS(IosGamesServiceManager);

    void LogIn() {}
    void LeaderBoardOpen() {}
    void ShowAchievement() {}
    void BestStarReport(int /*score*/) {}
    void BestIQReport(int /*iq*/) {}
    void Achievement(int num);

    void ReportAchievement(int achievement) override { Achievement(achievement); }

    engine::PreferenceStore* preferenceStore = nullptr;
};

}  // namespace orbalune
