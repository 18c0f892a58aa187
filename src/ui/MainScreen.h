#pragma once

#include <string>
#include <vector>

#include "common/CodeManager.h"
#include "engine/Tween.h"
#include "engine/scene/Component.h"
#include "ui/BackgroundFill.h"
#include "ui/DailyPuzzleWindow.h"
#include "ui/LevelMapButton.h"
#include "ui/LevelMapController.h"
#include "ui/MissionWindow.h"

namespace orbalune {

namespace engine {
class Canvas;
class Node;
class ScrollView;
class TweenRunner;
}  // namespace engine

class GameManager;
class LanguageManager;
class ResourceManager;
class UIManager;

// The main screen: the level map (a recycling column of level buttons running up from level 1
// to the coming-soon cloud after the last level), the marker on the level to play next, the main
// buttons around it that slide away while the map scrolls, and the level start window.
//
// The map's position is kept in map units: 100 a level, counting down from kMapUnitsStart as the
// map climbs. The placement on the next level and the game's scroll limit
// (GameManager::scrollLimit) are both given in them; the canvas follows at kLevelStep a level.
class MainScreen : public engine::Component {
public:
    ORB_LOG_CLASS(MainScreen);

    // Two buttons per map row; a row is this tall, so each level climbs half of it.
    static constexpr int kButtonsPerRow = 2;
    static constexpr float kRowSize = 340.0f;
    static constexpr int kRowCount = 1000;
    static constexpr float kLevelStep = kRowSize / static_cast<float>(kButtonsPerRow);
    static constexpr float kMapUnitsPerLevel = 100.0f;
    // The placement of a player who has cleared nothing: 1000 rows of 1600 units, plus 600.
    static constexpr float kMapUnitsStart = 1600600.0f;
    // The level to play next stands this far up the screen, as a share of its height.
    static constexpr float kCurrentLevelHeight = 0.3f;
    // Scroll speeds (canvas units per second) that slide the main buttons out and back.
    static constexpr float kSlideOutSpeed = 200.0f;
    static constexpr float kSlideInSpeed = 400.0f;
    static constexpr float kSlideTime = 0.25f;

    MainScreen() { receivesUpdates = true; }

    GameManager* gameManager = nullptr;
    UIManager* uiManager = nullptr;
    LanguageManager* languageManager = nullptr;
    ResourceManager* resourceManager = nullptr;
    engine::TweenRunner* tweens = nullptr;
    // The canvas the screen is on; the map follows its size when the window changes shape.
    const engine::Canvas* canvas = nullptr;

    // Builds the screen under this component's node, a full-screen node of a canvas whose
    // size in canvas units is canvasSize.
    void Build(engine::Vec2 canvasSize);

    ScrollController scrollController;
    LevelMapContext context;
    MissionWindow missionWindow;
    DailyPuzzleWindow dailyPuzzleWindow;

    engine::Node* mainCanvas = nullptr;
    engine::ScrollView* scrollView = nullptr;
    engine::Node* currentLevelPoint = nullptr;
    engine::Node* comingSoonCloud = nullptr;
    engine::Node* shortcutLabel = nullptr;
    engine::Node* coinLabel = nullptr;
    engine::Node* toast = nullptr;
    std::vector<engine::Node*> mainSlideGroups;
    bool mainSlideIn = true;
    bool mainSlideWorking = false;

    // Where the map stands: the shortcut's text and the map on the level to play next.
    void LevelScrollPosSet();
    // Scrolls the map so that level sits where LevelScrollPosSet puts the next level (within the
    // scroll limit).
    void ScrollToLevel(int level);
    // Hands the keys' focus this screen's parts (the map, or its level start window), starting on
    // the level to play next, the map following the focus; and takes them back.
    void ConnectKeys();
    void DisconnectKeys();
    // The map content's position in map units, and setting it (the rows follow).
    [[nodiscard]] float ContentPosition() const;
    void SetContentPosition(float units);
    // Map units and the canvas distance of the viewport's bottom edge from the map's bottom.
    [[nodiscard]] float MapUnitsOf(float along) const;
    [[nodiscard]] float AlongOfMapUnits(float units) const;
    // The furthest the map climbs, along the canvas: GameManager::scrollLimit (no limit without
    // a game manager).
    [[nodiscard]] float ScrollLimit() const;
    // The position of a level's button along the map, from the map's bottom edge.
    [[nodiscard]] float LevelAlong(int level) const;
    [[nodiscard]] float MapPosition() const;

    // Per frame: the main buttons' slide, the scroll limit, the marker.
    void ScrollViewMovingCheck(float dt);
    // A map past the scroll limit is set on it and its motion stopped; true when it was past.
    bool HoldScrollLimit();
    void MainSlideOut();
    void MainSlideInAgain();

    void OnButton_Shortcut();
    void OnButton_DailyBonus();
    void OnButton_LuckySpin();
    void OnButton_DailyPuzzle();
    void OnButton_Settings();
    void OnButton_FreeCoin();
    void OnButton_Sale();
    void OnButton_MoreGames();
    // A button whose window is not in this build yet says so.
    void ShowToast(const std::string& text);

protected:
    void Update(const engine::Time& time) override;
    void OnDestroy() override;

private:
    void BuildMap(engine::Node& parent, engine::Vec2 canvasSize);
    void BuildButtons(engine::Node& parent);
    void PlaceCloud() const;
    // The backdrop sinks slowly as the map climbs, so the sea drops away behind the path.
    void FollowMap() const;
    // The coin balance on the coin label, redrawn when it changed.
    void ShowCoins();
    // The shortcut's "Lv.N" for the next level, in the chosen language.
    void ShowShortcutLevel();
    void Resize(engine::Vec2 canvasSize);
    void Sound(const char* clip) const;
    // A button whose window is not in this build: its sound and the coming-soon note.
    void ComingSoon();

    engine::Vec2 canvasSize_{1080.0f, 1920.0f};
    engine::Node* background_ = nullptr;
    BackgroundFill backgroundFill_;
    bool mainWasShown_ = true;
    float markerClock_ = 0.0f;
    // Seconds since the map last moved or came back.
    float markerRest_ = 0.0f;
    int shownCoins_ = -1;
    engine::TweenHandle toastTween_;
    std::vector<engine::Vec2> slideHome_;
};

}  // namespace orbalune
