// The games-service adapters over a recording service and over the desktop's local service:
// what is remembered signed out, what a sign-in replays, and the screens it opens.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/store/MemoryPreferenceStore.h"
#include "game/AchievementTable.h"
#include "game/PrefKeys.h"
#include "services/AndroidGamesServiceManager.h"
#include "services/IosGamesServiceManager.h"
#include "services/LocalGamesService.h"

namespace orbalune {
namespace {

// The sign-in is answered inside the call itself, so a test can check counters on the line after
// it, with nothing to wait for.
class RecordingService final : public IGamesService {
public:
    void Activate() override { ++activations; }
    [[nodiscard]] bool IsSignedIn() const override { return signedIn; }
    void SignIn(std::function<void(bool success)> done) override {
        ++signIns;
        // The state changes before the callback runs, because the callback may ask IsSignedIn()
        // while it replays achievements or opens a screen.
        signedIn = answer;
        done(answer);
    }
    void SignOut() override { signedIn = false; }
    void ReportProgress(std::string_view id, double percent) override {
        // Counting the calls, not just marking the id, makes a duplicate visible: an id sent twice
        // holds 2 and no longer matches a map that expects 1.
        ++progress[std::string(id)];
        EXPECT_EQ(percent, 100.0);
    }
    void ReportScore(std::string_view id, std::int64_t score) override {
        scores.emplace_back(std::string(id), score);
    }
    void ShowAchievements() override { ++achievementScreens; }
    void ShowLeaderboards() override { ++leaderboardScreens; }

    // The outcome of the next SignIn(); a test sets it to false to play a refused sign-in and back
    // to true for a retry.
    bool answer = true;
    bool signedIn = false;
    int activations = 0;
    int signIns = 0;
    int achievementScreens = 0;
    int leaderboardScreens = 0;
    std::map<std::string, int> progress;
    std::vector<std::pair<std::string, std::int64_t>> scores;
};

class GamesServiceTest : public ::testing::Test {
protected:
    // Both adapters write to one store, so an achievement earned through either is there for the
    // Android adapter to replay. Identifier "id7" sits at index 7, which lets a test read the
    // achievement's number straight off a reported id.
    void SetUp() override {
        android.gamesService = &service;
        android.preferenceStore = &store;
        for (int n = 0; n < AchievementTable::kCount; ++n) {
            android.achievementIds.push_back("id" + std::to_string(n));
        }
        android.starLeaderboardId = "stars";
        ios.preferenceStore = &store;
    }

    engine::MemoryPreferenceStore store;
    RecordingService service;
    AndroidGamesServiceManager android;
    IosGamesServiceManager ios;
};

TEST_F(GamesServiceTest, SignInReplaysEveryStoredAchievementExactlyOnceThenOpensTheScreen) {
    android.ActivateGamesService();
    EXPECT_EQ(service.activations, 1);
    EXPECT_EQ(service.signIns, 0) << "activating does not sign in";
    // Earned on an earlier run, and now while signed out, through both adapters.
    store.Set(PrefKeys::Achievement(0), true);
    store.Set(PrefKeys::Achievement(92), true);
    // Each number is stored twice under the same key, once per adapter, so the later replay would
    // show a count of 2 if it followed the calls instead of the stored flags.
    for (const int n : {7, 33}) {
        android.Achievement(n);
        ios.Achievement(n);
    }
    EXPECT_TRUE(service.progress.empty());
    EXPECT_TRUE(store.Get(PrefKeys::Achievement(33)));

    android.OnAchievementUI();
    EXPECT_EQ(service.signIns, 1);
    // Comparing the whole map also catches extra reports: 0 and 92 come straight from the store, 7
    // and 33 from the adapters, and no other number may appear.
    const std::map<std::string, int> once{{"id0", 1}, {"id7", 1}, {"id33", 1}, {"id92", 1}};
    EXPECT_EQ(service.progress, once);
    EXPECT_EQ(service.achievementScreens, 1);

    // Signed in: a new one goes out at once, the screen opens without a second sign-in.
    android.Achievement(45);
    // If nothing was reported, operator[] inserts a 0 and the expectation fails on that value.
    EXPECT_EQ(service.progress["id45"], 1);
    android.OnAchievementUI();
    EXPECT_EQ(service.signIns, 1);
    EXPECT_EQ(service.achievementScreens, 2);
}

TEST_F(GamesServiceTest, AFailedSignInReportsNothingAndOpensNothing) {
    store.Set(PrefKeys::Achievement(5), true);
    service.answer = false;
    android.OnLeaderBoardUI();
    // The sign-in has just been refused, so this score must not reach the service.
    android.BestStarReport(40);
    EXPECT_TRUE(service.progress.empty());
    EXPECT_EQ(service.leaderboardScreens, 0);
    EXPECT_TRUE(service.scores.empty());
    // Asking again signs in again; this time it goes through.
    service.answer = true;
    // The refused sign-in left the stored flag for 5 in place, which is why this one can still
    // replay it.
    android.ReActivate();
    EXPECT_EQ(service.progress, (std::map<std::string, int>{{"id5", 1}}));
    EXPECT_EQ(service.leaderboardScreens, 0) << "a plain sign-in opens no screen";
}

TEST_F(GamesServiceTest, NumbersOutsideTheTableAreNeitherStoredNorReported) {
    // Signing in first matters: otherwise an empty progress map could simply mean that the adapter
    // was signed out.
    android.ReActivate();
    // The table's numbers run from 0 to kCount - 1, so these are the nearest ones outside at
    // either end.
    for (const int n : {-1, AchievementTable::kCount}) {
        android.Achievement(n);
        ios.Achievement(n);
        // HasKey tells a key that was never written from one that was written as false.
        EXPECT_FALSE(store.HasKey(PrefKeys::Achievement(n).name));
    }
    EXPECT_TRUE(service.progress.empty());
}

// The desktop's own service keeps what it was sent, signed in, in the player's store.
TEST(LocalGamesService, UnlocksAndBestScoresNeedASignInAndOnlyGrow) {
    engine::MemoryPreferenceStore store;
    LocalGamesService local;
    local.preferenceStore = &store;
    int screens = 0;
    local.showAchievements = [&screens] { ++screens; };
    AndroidGamesServiceManager android;
    android.gamesService = &local;
    android.preferenceStore = &store;
    android.achievementIds = {LocalGamesService::AchievementId(0),
                              LocalGamesService::AchievementId(1)};
    android.starLeaderboardId = LocalGamesService::kStarLeaderboard;

    // Starts as true so that a false afterwards proves the callback ran and refused, not that it
    // was skipped.
    bool answered = true;
    local.SignIn([&answered](bool ok) { answered = ok; });
    EXPECT_FALSE(answered) << "not activated yet";

    // Signed out, the unlock goes to the adapter's own key in the shared store; the service learns
    // of it from the replay when OnAchievementUI signs in below.
    android.Achievement(1);
    EXPECT_FALSE(local.Unlocked(1));
    android.ActivateGamesService();
    android.OnAchievementUI();
    EXPECT_TRUE(local.IsSignedIn());
    EXPECT_TRUE(local.Unlocked(1));
    EXPECT_FALSE(local.Unlocked(0));
    EXPECT_EQ(screens, 1);
    // An achievement beyond the adapter's identifiers stays on the device only.
    android.Achievement(2);
    EXPECT_TRUE(store.Get(PrefKeys::Achievement(2)));
    EXPECT_FALSE(local.Unlocked(2));
    // Identifiers the service never issued are refused.
    for (const char* id :
         {"orbalune.achievement.93", "orbalune.achievement.00", "orbalune.achievement.0x",
          "orbalune.achievement.-1", "orbalune.achievement.", "Star_Ranking"}) {
        local.ReportProgress(id, 100.0);
    }
    // "00" and "0x" would both turn into 0 under a lenient number parse, so achievement 0 must
    // still be locked after the loop.
    EXPECT_FALSE(local.Unlocked(0));
    EXPECT_FALSE(store.HasKey("LOCAL_GAMES_UNLOCKED_93"));

    android.BestStarReport(30);
    // The lower score arrives later and must not replace the 30.
    android.BestStarReport(12);
    EXPECT_EQ(local.BestScore(LocalGamesService::kStarLeaderboard), 30);
    // After the logout even a higher score, 90, is not taken, so the best stays at 30.
    android.OnLogoutButtonClick();
    android.BestStarReport(90);
    EXPECT_EQ(local.BestScore(LocalGamesService::kStarLeaderboard), 30);
}

}  // namespace
}  // namespace orbalune
