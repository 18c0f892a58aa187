#pragma once

#include <array>
#include <functional>
#include <string>

#include "common/CodeManager.h"
#include "engine/Tween.h"

namespace orbalune {

namespace engine {
class Button;
class Image;
class Node;
class TweenRunner;
}  // namespace engine

class GameManager;
class LanguageManager;
class UIManager;

// The level start window ("mission"): the level's title, the stars earned, its difficulty, what
// the level asks (clear the field, beat the boss, open the treasure) and the play button.
class MissionWindow {
public:
    ORB_LOG_CLASS(MissionWindow);

    static constexpr float kSlideIn = 0.35f;
    static constexpr float kSlideOut = 0.22f;
    static constexpr float kOffscreen = -1700.0f;

    GameManager* gameManager = nullptr;
    UIManager* uiManager = nullptr;
    LanguageManager* languageManager = nullptr;
    engine::TweenRunner* tweens = nullptr;

    // The front end plays the daily-mission level instead of a map level.
    bool isDailyMission = false;
    // Closing the window of a daily-mission level goes back to the daily missions.
    std::function<void()> onDailyClose;

    engine::Node* root = nullptr;
    engine::Node* panel = nullptr;
    engine::Node* title = nullptr;
    std::array<engine::Node*, 3> stars{};
    engine::Image* difficultyImage = nullptr;
    // The difficulty's name on its bar.
    engine::Node* difficultyLabel = nullptr;
    std::array<engine::Node*, 3> difficultyIcons{};
    engine::Node* playTexts = nullptr;
    engine::Node* freePlayTexts = nullptr;
    engine::Node* normalTexts = nullptr;
    engine::Node* bossTexts = nullptr;
    engine::Node* treasureTexts = nullptr;
    engine::Node* rewardVideoButton = nullptr;
    // While a sale runs: "Sale" and its minutes and seconds left, over the play button.
    engine::Node* saleRibbon = nullptr;
    engine::Button* playButton = nullptr;
    engine::Button* closeButton = nullptr;

    // Builds the window, hidden, under parent (a full-screen node).
    void Build(engine::Node& parent);
    // Opens the window for a level; a locked or missing level plays the error sound instead.
    void MissionWindowOpen(int level);
    [[nodiscard]] bool shown() const;
    // Per frame while shown: the sale ribbon follows the sale.
    void ShowSale();

    void OnButton_Main_Play();
    void OnButton_Main_Close();

private:
    void SlideIn();
    void SlideOut();
    void SetPanelY(float y) const;
    [[nodiscard]] std::string Text(int row, const char* fallback) const;
    void Sound(const char* clip) const;

    engine::TweenHandle tween_;
    // Sliding away after Play or close: its buttons no longer answer.
    bool closing_ = false;
    std::string saleShown_;
};

}  // namespace orbalune
