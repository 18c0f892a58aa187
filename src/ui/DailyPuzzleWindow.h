#pragma once

#include <array>
#include <string>

#include "common/CodeManager.h"
#include "game/GameManager.h"

namespace orbalune {

namespace engine {
class Button;
class Image;
class Node;
}  // namespace engine

class MissionWindow;
class UIManager;
class UIWindow;

// "daily_puzzle", the daily-missions window: a card per mission in play (what to do, a gauge
// and its count, the reward, the OK button once it is done), the time to the next missions, and
// the four daily-mission levels of the day. A completed card's OK pays at once (stored before
// the reward view shows what it gave); the reward view's OK only closes it.
class DailyPuzzleWindow {
public:
    ORB_LOG_CLASS(DailyPuzzleWindow);

    static constexpr std::string_view kName = "daily_puzzle";
    // The daily-mission level types, 1 normal to 4 super hard.
    static constexpr int kLevelTypes = 4;

    struct Card {
        engine::Node* root = nullptr;
        engine::Image* icon = nullptr;
        engine::Node* description = nullptr;
        engine::Image* gauge = nullptr;
        engine::Node* progressText = nullptr;
        engine::Node* completeText = nullptr;
        engine::Node* completeMark = nullptr;
        engine::Node* coinReward = nullptr;
        engine::Node* itemReward = nullptr;
        engine::Node* freeRoundReward = nullptr;
        engine::Button* okButton = nullptr;
    };

    GameManager* gameManager = nullptr;
    UIManager* uiManager = nullptr;
    // The level start window the daily-mission levels open in.
    MissionWindow* missionWindow = nullptr;

    bool shown = false;
    bool rewardShown = false;
    std::array<Card, GameManager::MAX_NUM_PLABLE_DAILY_MISSIONS> cards{};
    engine::Node* countdown = nullptr;
    engine::Node* allDone = nullptr;
    engine::Node* rewardView = nullptr;
    engine::Image* rewardIcon = nullptr;
    engine::Node* rewardAmount = nullptr;
    std::array<engine::Button*, kLevelTypes> levelButtons{};
    // What the reward view shows: the last collection.
    GameManager::DailyMissionReward lastReward;

    void Build(UIManager& ui, engine::Node& parent);
    // The daily puzzle button of the main screen: renews the missions on a new day, then shows
    // the window with a row per mission in play.
    void Open();
    // A card's OK: pays a completed mission and shows what it gave; says why otherwise.
    void OnButton_DailyMission_Complete(int idx);
    // The reward view's OK.
    void OnButton_DailyMission_Reward();
    void OnButton_Close();
    // A daily-mission level's button: its start window, or why there is none.
    void OnButton_Level(int type);
    // Redraws the cards, the countdown and the level buttons.
    void Refresh();
    // The main screen's daily puzzle button carries a mark while a mission waits to be
    // collected.
    void BuildBadge(engine::Node& button);
    void UpdateBadge();
    engine::Node* badge = nullptr;

    // The description row of a mission (Part of the string table by kind and target).
    [[nodiscard]] static int DescriptionRow(const STDailyMissionInfo& info);
    [[nodiscard]] static std::string IconOf(const STDailyMissionInfo& info);

private:
    void SetupDailyMissionUIs(int idx);
    void Say(const std::string& text) const;

    UIWindow* window_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::Button* rewardOkButton_ = nullptr;
};

}  // namespace orbalune
