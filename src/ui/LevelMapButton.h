#pragma once

#include <array>
#include <functional>
#include <string>

#include "common/CodeManager.h"
#include "engine/scene/Component.h"

namespace orbalune {

namespace engine {
class Image;
class Node;
}  // namespace engine

class GameManager;
class LevelButtonManager;
class ResourceManager;

// What every button of the level map reads and shares: the progress and the level summary
// through the game manager, the bubble colours, the one button that carries the highlight, and
// what a press does.
struct LevelMapContext {
    const GameManager* gameManager = nullptr;
    const ResourceManager* resourceManager = nullptr;
    LevelButtonManager* currentLevelButton = nullptr;
    std::function<void(int level)> levelStart;
};

// One level button of a map row: the number, the bubble in the level's group colour (grey when
// locked or not made yet), the stars earned, the difficulty frame, the gift and mission icons and
// the highlight of the level to play next.
class LevelButtonManager : public engine::Component {
public:
    ORB_LOG_CLASS(LevelButtonManager);

    static constexpr float kSize = 200.0f;
    // A locked level's answer to a press: a short sideways shake of its bubble.
    static constexpr float kShakeTime = 0.4f;
    static constexpr float kShakeReach = 14.0f;

    LevelButtonManager() { receivesUpdates = true; }

    int level = 0;
    int difficulty = 0;
    int levelRewardCoin = 0;
    std::string levelRewardItem = "x0000";
    int groupColor = 0;
    int starCount = 0;
    int m_eMission = -1;

    LevelMapContext* context = nullptr;

    engine::Node* levelLabel = nullptr;
    engine::Image* levelButtonImage = nullptr;
    engine::Node* levelOutlineImage = nullptr;
    engine::Node* gift = nullptr;
    engine::Node* currentLevelEffect = nullptr;
    std::array<engine::Node*, 3> starObject{};
    engine::Node* m_oRewardLuckyWheelIconImg = nullptr;
    engine::Node* m_oBossIconImg = nullptr;
    engine::Node* m_oTreasureIconImg = nullptr;
    // The padlock over a level that cannot be played yet.
    engine::Node* lockIcon = nullptr;

    // Makes a button with all its parts under parent.
    static LevelButtonManager& Build(engine::Node& parent, std::string name,
                                     LevelMapContext& context);

    // The level that carries the highlight: the one after the last cleared, or the last level
    // when every level is cleared.
    [[nodiscard]] static int NextLevel(int clearLevel, int levelCount);
    [[nodiscard]] static int GroupColorOf(int level) { return ((level - 1) % 60) / 10; }
    [[nodiscard]] static bool IsLuckyWheelLevel(int level) {
        return level % 15 == 0 && level % 30 != 0;
    }

    void ButtonUpdate();
    // The press: the level's start window, which a locked level refuses with the error sound;
    // a locked level also shakes.
    void LevelStart();
    [[nodiscard]] bool locked() const { return locked_; }
    [[nodiscard]] bool shaking() const { return shakeLeft_ > 0.0f; }

protected:
    void Update(const engine::Time& time) override;

private:
    void PlaceShake(float offset) const;

    bool locked_ = false;
    float shakeLeft_ = 0.0f;
};

}  // namespace orbalune
