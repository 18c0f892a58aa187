/*
 * Shows the boss or treasure that a mission level is played against, as a small tree of sprite
 * nodes. Build makes the nodes hidden, and LevelStart then picks the level's pictures and puts the
 * panel at rest. From there SetTrigger starts a hit or attack state, while LateUpdate moves the
 * panel, ages that state and returns it to idle. Those three share shownState_ and stateTime_, and
 * DrawPictures turns the state into sprite keys, so it has to run after each state change.
 */
#include "game/HitTargetControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "board/BubblePictures.h"
#include "engine/scene/Node.h"

namespace orbalune {

namespace {

// Sprite keys of a target picture in a state: "boss_07_idle", "treasure_02_hit".
std::string_view StateSuffix(std::string_view trigger) {
    if (trigger == HitTargetControl::HIT_TARGET_ATTACK_KEY) {
        return "_attack";
    }
    if (trigger == HitTargetControl::HIT_TARGET_HIT_KEY) {
        return "_hit";
    }
    // Unknown triggers also end here, so a key always gets one of the three suffixes.
    return "_idle";
}

void SetSpriteKey(engine::Node* node, std::string_view prefix, int number,
                  std::string_view suffix) {
    if (node == nullptr || !node->sprite.has_value()) {
        return;
    }
    // Two digits and a short prefix: the key fits the string's own buffer after the first
    // picture, so a trigger during a turn allocates nothing.
    std::array<char, 40> key{};
    // snprintf returns the length without the terminator. The longest key built here,
    // "treasure_05_attack", has 18 characters, so n stays within the 40-byte buffer; a much longer
    // prefix or suffix would need a larger one.
    const int n =
        std::snprintf(key.data(), key.size(), "%.*s_%02d%.*s", static_cast<int>(prefix.size()),
                      prefix.data(), number, static_cast<int>(suffix.size()), suffix.data());
    if (n > 0) {
        node->sprite->pictureKey.assign(key.data(), static_cast<std::size_t>(n));
    }
}

// Levels 1 to 30 give picture 1 and level 31 gives picture 2. With 20 boss pictures level 601 has
// index 20, and 20 % 20 + 1 starts again at 1; with 5 treasures that happens at level 151. Levels
// below 1 use the first picture, and count must not be zero.
int PictureNumber(int level, int count) {
    const int index = level >= 1 ? (level - 1) / 30 : 0;
    return index % count + 1;
}

std::string PictureName(std::string_view path, int number) {
    std::array<char, 8> digits{};
    std::snprintf(digits.data(), digits.size(), "%02d", number);
    return std::string(path) + digits.data();
}

}  // namespace

int HitTargetControl::BossPictureNumber(int level) {
    return PictureNumber(level, MAX_NUM_BOSS_IMGS);
}

int HitTargetControl::TreasurePictureNumber(int level) {
    return PictureNumber(level, MAX_NUM_TREASURE_IMGS);
}

std::string HitTargetControl::BossPictureName(int number) {
    return PictureName("01.Images/11.ETC/Char_", number);
}

std::string HitTargetControl::TreasurePictureName(int number) {
    return PictureName("01.Images/11.ETC/UI_Treasure_", number);
}

// Outline and bubble hang under their picture, so the offset and scale that Animate writes there
// carry them along. The members keep plain pointers to these nodes, which must therefore stay
// alive for as long as the panel is used.
void HitTargetControl::Build(engine::Node& parent) {
    engine::Node& group = parent.AddChild("HitTargetUIs");
    m_oHitTargetUIs = &group;
    const auto sprite = [](engine::Node& under, const char* name, int order) -> engine::Node& {
        engine::Node& n = under.AddChild(name);
        n.sprite.emplace();
        n.sprite->sortingOrder = order;
        // Room for the longest state key of 18 characters, so later key changes reuse the same
        // buffer.
        n.sprite->pictureKey.reserve(24);
        return n;
    };
    bossImage = &sprite(group, "Boss", 5);
    treasureImage = &sprite(group, "Treasure", 5);
    bossOutline = &sprite(*bossImage, "Outline", 4);
    treasureOutline = &sprite(*treasureImage, "Outline", 4);
    bossTargetBubble = &sprite(*bossImage, "TargetBubble", 6);
    treasureTargetBubble = &sprite(*treasureImage, "TargetBubble", 6);
    bossOutline->sprite->pictureKey = "outline";
    treasureOutline->sprite->pictureKey = "outline";
    group.SetActive(false);
}

// Both targets get their numbers and names whatever the mission is; the mission only decides which
// picture is shown.
void HitTargetControl::LevelStart(int level, EMission mission) {
    bossNumber = BossPictureNumber(level);
    treasureNumber = TreasurePictureNumber(level);
    bossPicture = BossPictureName(bossNumber);
    treasurePicture = TreasurePictureName(treasureNumber);
    hpSliderValue = 1.0f;
    hpColor = engine::Color::White();
    targetBubbleShown = false;
    targetBubbleSprite = 0;
    SetOutlines(false);
    SetShown(bossTargetBubble, false);
    SetShown(treasureTargetBubble, false);
    SetShown(bossImage, mission == EMission::BOSS);
    SetShown(treasureImage, mission == EMission::TREASURE);
    SetShown(m_oHitTargetUIs, mission == EMission::BOSS || mission == EMission::TREASURE);
    // Reset before DrawPictures reads it: a level left in the middle of a hit would otherwise open
    // the next one with the hit picture.
    trigger = HIT_TARGET_IDLE_KEY;
    shownState_ = HIT_TARGET_IDLE_KEY;
    stateTime_ = 0.0f;
    DrawPictures();
}

// With 10 hit points, 8 left shows no bubble, 7 left shows sprite 0, 5 left sprite 1, and 2 left
// sprite 2 with a red bar. The limits belong to the lower step: exactly a quarter is already red.
void HitTargetControl::UpdateTargetHPState(int leftHitCount, int maxLeftHitCount) {
    // A level without hit points reads as full.
    const float r = maxLeftHitCount > 0
                        ? static_cast<float>(leftHitCount) / static_cast<float>(maxLeftHitCount)
                        : 1.0f;
    hpSliderValue = r;
    hpColor = r <= 0.25f ? engine::Color{1.0f, 0.0f, 0.0f, 1.0f} : engine::Color::White();
    targetBubbleSprite = r > 0.5f ? 0 : (r > 0.25f ? 1 : 2);
    targetBubbleShown = r <= 0.75f;
    const std::string& key = hitStateBubbleSprites[static_cast<std::size_t>(targetBubbleSprite)];
    // Both bubbles are set alike, so this needs no knowledge of the mission.
    for (engine::Node* bubble : {bossTargetBubble, treasureTargetBubble}) {
        if (bubble != nullptr && bubble->sprite) {
            bubble->sprite->pictureKey = key;
        }
        SetShown(bubble, targetBubbleShown);
    }
}

void HitTargetControl::SetTrigger(std::string_view animatorTrigger) {
    // Kept as one of the three keys, so the view never outlives the caller's text.
    if (animatorTrigger == HIT_TARGET_ATTACK_KEY) {
        trigger = HIT_TARGET_ATTACK_KEY;
    } else if (animatorTrigger == HIT_TARGET_HIT_KEY) {
        trigger = HIT_TARGET_HIT_KEY;
    } else {
        trigger = HIT_TARGET_IDLE_KEY;
    }
    // Sending the same trigger again restarts its clip from the beginning.
    shownState_ = trigger;
    stateTime_ = 0.0f;
    DrawPictures();
}

void HitTargetControl::SetOutlines(bool on) const {
    SetShown(bossOutline, on);
    SetShown(treasureOutline, on);
}

void HitTargetControl::LateUpdate(engine::Vec2 hitTargetPosition, bool shown, float deltaTime) {
    if (m_oHitTargetUIs == nullptr) {
        return;
    }
    if (m_oHitTargetUIs->activeSelf() != shown) {
        m_oHitTargetUIs->SetActive(shown);
    }
    // A hidden panel does not age, so a clip cut off by hiding goes on from the same point when
    // the panel is shown again.
    if (!shown) {
        return;
    }
    m_oHitTargetUIs->SetWorldPosition(hitTargetPosition);
    stateTime_ += deltaTime;
    idleTime_ += deltaTime;
    // Idle has no clip length; the zero keeps it from ever ending.
    const float clip = shownState_ == HIT_TARGET_HIT_KEY      ? kHitClip
                       : shownState_ == HIT_TARGET_ATTACK_KEY ? kAttackClip
                                                              : 0.0f;
    // Checked before Animate, so a long frame that passes the end of a hit goes to idle instead of
    // giving the shake a negative strength. The member trigger keeps the last key sent, and only
    // shownState_ falls back.
    if (clip > 0.0f && stateTime_ >= clip) {
        shownState_ = HIT_TARGET_IDLE_KEY;
        stateTime_ = 0.0f;
        DrawPictures();
    }
    Animate(bossImage);
    Animate(treasureImage);
}

void HitTargetControl::Animate(engine::Node* picture) const {
    if (picture == nullptr || !picture->activeSelf()) {
        return;
    }
    constexpr float kTau = 6.2831853f;
    // Half of kTau per second makes one bob every two seconds. The 1.2 shifts the breathing scale,
    // so size and height do not peak together.
    engine::Vec2 offset{0.0f, 0.08f * std::sin(idleTime_ * kTau * 0.5f)};
    float scale = 1.0f + 0.025f * std::sin(idleTime_ * kTau * 0.5f + 1.2f);
    if (shownState_ == HIT_TARGET_HIT_KEY) {
        // A fading shake.
        const float left = 1.0f - stateTime_ / kHitClip;
        // Nine swings a second, about four in the 0.45 second clip, fading to nothing at its end.
        offset.x = 0.12f * left * std::sin(stateTime_ * kTau * 9.0f);
        scale = 1.0f - 0.06f * left;
    } else if (shownState_ == HIT_TARGET_ATTACK_KEY) {
        // Swells up and settles.
        scale = 1.0f + 0.18f * std::sin(std::min(stateTime_ / kAttackClip, 1.0f) * kTau * 0.5f);
    }
    // Written outright from the clocks rather than added up, so the picture cannot drift from the
    // group's position.
    picture->localPosition = offset;
    picture->localScale = {scale, scale};
}

void HitTargetControl::DrawPictures() const {
    const std::string_view suffix = StateSuffix(shownState_);
    SetSpriteKey(bossImage, "boss", bossNumber, suffix);
    SetSpriteKey(treasureImage, "treasure", treasureNumber, suffix);
}

}  // namespace orbalune
