#pragma once

namespace orbalune {

// A game-service adapter as the board and the game flow see it: achievements are reported by
// number, the same number to every adapter.
class IAchievementReporter {
public:
    virtual ~IAchievementReporter() = default;
    virtual void ReportAchievement(int achievement) = 0;
    // The star total after a cleared level is saved, for the best-stars leaderboard.
    virtual void ReportBestStar(int /*totalStar*/) {}
};

}  // namespace orbalune
