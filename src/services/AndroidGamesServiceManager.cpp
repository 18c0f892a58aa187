/*
 * Earned achievements are saved in the preference store first and sent to the games service when
 * it is signed in. Asking for a service screen while signed out starts a sign-in and remembers the
 * screen in afterSignIn_. SignInCallback then sends the saved achievements again and opens that
 * screen. Scores are sent only while signed in and are not saved here.
 */
#include "services/AndroidGamesServiceManager.h"

#include "engine/store/PreferenceStore.h"
#include "game/AchievementTable.h"
#include "game/PrefKeys.h"
#include "services/IGamesService.h"

namespace orbalune {

void AndroidGamesServiceManager::ActivateGamesService() {
    if (gamesService != nullptr) {
        gamesService->Activate();
    }
}

void AndroidGamesServiceManager::Achievement(int num) {
    if (num < 0 || num >= AchievementTable::kCount) {
        ORB_WARN("no achievement " + std::to_string(num));
        return;
    }
    // Saved before the sign-in check, so that SignInCallback can find achievements earned while
    // signed out.
    if (preferenceStore != nullptr) {
        preferenceStore->Set(PrefKeys::Achievement(num), true);
    }
    // A number beyond the configured identifiers stays saved on the device but is not sent.
    if (gamesService == nullptr || !gamesService->IsSignedIn() ||
        static_cast<std::size_t>(num) >= achievementIds.size()) {
        return;
    }
    ORB_LOG(std::to_string(num));
    gamesService->ReportProgress(achievementIds[static_cast<std::size_t>(num)], 100.0);
}

void AndroidGamesServiceManager::OnAchievementUI() {
    if (gamesService != nullptr && gamesService->IsSignedIn()) {
        gamesService->ShowAchievements();
    } else {
        SignInFor(Screen::Achievements);
    }
}

void AndroidGamesServiceManager::OnLeaderBoardUI() {
    if (gamesService != nullptr && gamesService->IsSignedIn()) {
        gamesService->ShowLeaderboards();
    } else {
        SignInFor(Screen::Leaderboards);
    }
}

void AndroidGamesServiceManager::ReActivate() {
    SignInFor(Screen::None);
}

void AndroidGamesServiceManager::SignInFor(Screen screen) {
    if (gamesService == nullptr) {
        ORB_WARN("no games service");
        return;
    }
    // The screen is stored before the call, so it is in place even if the answer comes at once.
    // The callback holds this object, which must outlive a pending sign-in.
    afterSignIn_ = screen;
    gamesService->SignIn([this](bool result) { SignInCallback(result); });
}

void AndroidGamesServiceManager::SignInCallback(bool result) {
    ORB_LOG(result ? "signed in" : "sign-in failed");
    // Taken and cleared before the result is checked, so a failed sign-in leaves no screen behind
    // for a later one to open.
    const Screen screen = afterSignIn_;
    afterSignIn_ = Screen::None;
    if (!result || preferenceStore == nullptr) {
        return;
    }
    // Achievement sets each flag again, which changes nothing, and does its own checks before
    // sending.
    for (int n = 0; n < AchievementTable::kCount; ++n) {
        if (preferenceStore->Get(PrefKeys::Achievement(n))) {
            Achievement(n);
        }
    }
    // The screen the player asked for opens once the sign-in has gone through.
    if (screen == Screen::Achievements) {
        gamesService->ShowAchievements();
    } else if (screen == Screen::Leaderboards) {
        gamesService->ShowLeaderboards();
    }
}

void AndroidGamesServiceManager::BestStarReport(int star) {
    // Without a leaderboard identifier the score is not sent.
    if (gamesService != nullptr && gamesService->IsSignedIn() && !starLeaderboardId.empty()) {
        gamesService->ReportScore(starLeaderboardId, star);
    }
}

void AndroidGamesServiceManager::BestIQReport(int iq) {
    if (gamesService != nullptr && gamesService->IsSignedIn() && !iqLeaderboardId.empty()) {
        gamesService->ReportScore(iqLeaderboardId, iq);
    }
}

void AndroidGamesServiceManager::OnLogoutButtonClick() {
    if (gamesService != nullptr) {
        gamesService->SignOut();
    }
}

void AndroidGamesServiceManager::DeActivate() {
    OnLogoutButtonClick();
}

}  // namespace orbalune
