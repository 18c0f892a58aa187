#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace orbalune {

// The platform's games service (achievements and leaderboards) as the game-service adapters
// use it. A phone port puts the platform's own service behind it; the desktop has a local one.
class IGamesService {
public:
    virtual ~IGamesService() = default;
    IGamesService() = default;
    IGamesService(const IGamesService&) = delete;
    IGamesService& operator=(const IGamesService&) = delete;
    IGamesService(IGamesService&&) = delete;
    IGamesService& operator=(IGamesService&&) = delete;

    // Makes the service ready (its debug logging off); does not sign in.
    virtual void Activate() = 0;
    [[nodiscard]] virtual bool IsSignedIn() const = 0;
    // Starts a sign-in; done gets the answer, possibly before this returns.
    virtual void SignIn(std::function<void(bool success)> done) = 0;
    virtual void SignOut() = 0;
    // Progress of the achievement with this identifier, 100 for unlocked.
    virtual void ReportProgress(std::string_view achievementId, double percent) = 0;
    virtual void ReportScore(std::string_view leaderboardId, std::int64_t score) = 0;
    virtual void ShowAchievements() = 0;
    virtual void ShowLeaderboards() = 0;
};

}  // namespace orbalune
