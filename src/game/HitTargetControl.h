#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/CodeManager.h"
#include "engine/Vec2.h"
#include "engine/scene/Color.h"
#include "game/GlobalDefine.h"

namespace orbalune {

namespace engine {
class Node;
}  // namespace engine

// The boss or treasure target's panel: the two target pictures with their outlines and small
// hit-state bubbles, the hit-point bar and the regeneration label. It draws what GameManager's
// mission state says; the state itself (hit points, counters) stays on GameManager.
class HitTargetControl {
public:
    ORB_LOG_CLASS(HitTargetControl);

    static constexpr int MAX_NUM_BOSS_IMGS = 20;
    static constexpr int MAX_NUM_TREASURE_IMGS = 5;
    static constexpr std::string_view HIT_TARGET_IDLE_KEY = "Boss.Idle";
    static constexpr std::string_view HIT_TARGET_ATTACK_KEY = "Boss.Attack";
    static constexpr std::string_view HIT_TARGET_HIT_KEY = GlobalDefine::HIT_TARGET_HIT_KEY;

    // Sprites of the small target bubble: above half, above a quarter, a quarter or less.
    std::array<std::string, 3> hitStateBubbleSprites{"target_bubble_0", "target_bubble_1",
                                                     "target_bubble_2"};

    // Widgets (made by Build; null until then, and every drawing step skips a missing one).
    engine::Node* m_oHitTargetUIs = nullptr;
    engine::Node* bossImage = nullptr;
    engine::Node* treasureImage = nullptr;
    engine::Node* bossOutline = nullptr;
    engine::Node* treasureOutline = nullptr;
    engine::Node* bossTargetBubble = nullptr;
    engine::Node* treasureTargetBubble = nullptr;

    // What is drawn, readable without a renderer. The hit-point bar and the regeneration count
    // are drawn once, by the play screen's target panel, from these and the game's counters.
    float hpSliderValue = 1.0f;
    engine::Color hpColor = engine::Color::White();
    int targetBubbleSprite = 0;
    bool targetBubbleShown = false;
    // The pictures of this level ("01.Images/11.ETC/Char_07") and their picture numbers.
    std::string bossPicture;
    std::string treasurePicture;
    int bossNumber = 1;
    int treasureNumber = 1;
    // Last trigger sent to both animators.
    std::string_view trigger = HIT_TARGET_IDLE_KEY;

    // Makes the panel's nodes under parent (scene creation only).
    void Build(engine::Node& parent);

    // Level start: pictures by level number, bar full and white, outlines off, target bubbles
    // hidden, idle, the panel shown for mission levels only.
    void LevelStart(int level, EMission mission);
    // Redraws the bar and the target bubbles from the hit points left.
    void UpdateTargetHPState(int leftHitCount, int maxLeftHitCount);
    // Sends an animation trigger to both targets; their pictures follow it.
    void SetTrigger(std::string_view animatorTrigger);
    // Lights or darkens both outlines.
    void SetOutlines(bool on) const;
    // Every frame, after all other per-frame work: the target's pictures follow the target and
    // play their state: a slow bob at rest, a shake when hit, a lunge when attacking. Hit and
    // attack fall back to rest when their clip ends, as an animator's transitions would.
    void LateUpdate(engine::Vec2 hitTargetPosition, bool shown, float deltaTime);

    // Clip lengths of the hit and attack states, in seconds.
    static constexpr float kHitClip = 0.45f;
    static constexpr float kAttackClip = 0.8f;

    // Picture numbers by level, from 1: a new picture every 30 levels, cycling.
    static int BossPictureNumber(int level);
    static int TreasurePictureNumber(int level);
    static std::string BossPictureName(int number);
    static std::string TreasurePictureName(int number);

private:
    void DrawPictures() const;
    void Animate(engine::Node* picture) const;

    // The state being shown (the trigger until its clip ends) and the time spent in it.
    std::string_view shownState_ = HIT_TARGET_IDLE_KEY;
    float stateTime_ = 0.0f;
    float idleTime_ = 0.0f;
};

}  // namespace orbalune
