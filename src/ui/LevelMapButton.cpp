/*
 * Builds one level button of the map and keeps its looks in step with the player's progress. Build
 * makes the node tree once, with level still 0; the caller sets level and runs ButtonUpdate, which
 * derives lock, stars, colour and icons from the preference store and the game manager. A press
 * goes through LevelStart, which relies on the lock state of the last ButtonUpdate and starts a
 * shake that Update plays out. Buttons share one context, where ButtonUpdate records the
 * highlighted one.
 */
#include "ui/LevelMapButton.h"

#include <cmath>
#include <numbers>
#include <string>

#include "board/ResourceManager.h"
#include "engine/Time.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/store/PreferenceStore.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "ui/UiKit.h"

namespace orbalune {

namespace {

namespace Kit = UiKit;

// Stars sit on a shallow arc under the bubble, the middle one raised.
constexpr std::array<engine::Vec2, 3> kStarSpots = {
    engine::Vec2{-50.0f, -62.0f}, engine::Vec2{0.0f, -74.0f}, engine::Vec2{50.0f, -62.0f}};

}  // namespace

LevelButtonManager& LevelButtonManager::Build(engine::Node& parent, std::string name,
                                              LevelMapContext& context) {
    engine::Node& root = Kit::Box(parent, std::move(name), {0.5f, 0.5f}, {}, {kSize, kSize});
    auto& button = root.AddComponent<engine::Button>();
    auto& manager = root.AddComponent<LevelButtonManager>();
    // Only the address is kept, so the context has to outlive the button.
    manager.context = &context;
    button.onClick.AddListener([&manager] { manager.LevelStart(); });

    manager.currentLevelEffect =
        &Kit::PictureBox(root, "CurrentLevelEffect", "level_node_current", {}, {196.0f, 196.0f});
    manager.levelOutlineImage =
        &Kit::PictureBox(root, "LevelOutline", "level_frame_1", {}, {176.0f, 176.0f});
    engine::Node& bubble =
        Kit::PictureBox(root, "LevelButton", "level_node_open", {}, {140.0f, 140.0f});
    manager.levelButtonImage = bubble.GetComponent<engine::Image>();
    manager.levelLabel =
        &Kit::Label(root, "LevelLabel", "", {0.0f, 4.0f}, {150.0f, 80.0f}, 54.0f, Kit::MenuText());

    // One ready-made group per star result: group s has stars 0 to s lit and the rest dark, so s =
    // 1 gives two lit. ButtonUpdate shows at most one group.
    for (std::size_t s = 0; s < manager.starObject.size(); ++s) {
        engine::Node& group =
            Kit::Box(root, "Star_" + std::to_string(s + 1), {0.5f, 0.5f}, {}, {kSize, kSize});
        group.rect->pivot = {0.5f, 0.5f};
        for (std::size_t i = 0; i < kStarSpots.size(); ++i) {
            const bool on = i <= s;
            const float side = i == 1 ? 58.0f : 50.0f;
            Kit::PictureBox(group, on ? "StarOn" : "StarOff", on ? "star_on" : "star_off",
                            kStarSpots[i], {side, side});
        }
        manager.starObject[s] = &group;
    }
    manager.gift = &Kit::PictureBox(root, "Gift", "gift_mark", {62.0f, 56.0f}, {64.0f, 64.0f});
    manager.m_oRewardLuckyWheelIconImg = &Kit::PictureBox(
        root, "LuckyWheelIcon", "icon_lucky_wheel", {-64.0f, 56.0f}, {64.0f, 64.0f});
    manager.m_oBossIconImg =
        &Kit::PictureBox(root, "BossIcon", "icon_boss", {0.0f, 84.0f}, {84.0f, 84.0f});
    manager.m_oTreasureIconImg =
        &Kit::PictureBox(root, "TreasureIcon", "icon_treasure", {0.0f, 84.0f}, {84.0f, 84.0f});
    // Where the stars of a played level sit; a locked level has none.
    manager.lockIcon = &Kit::PictureBox(root, "Lock", "icon_lock", {0.0f, -66.0f}, {60.0f, 60.0f});
    manager.lockIcon->SetActive(false);
    return manager;
}

// With 100 levels, 41 cleared gives 42 and 100 stays at 100. With no levels the result is 0, which
// ButtonUpdate rejects by asking for level > 0.
int LevelButtonManager::NextLevel(int clearLevel, int levelCount) {
    return clearLevel >= levelCount ? levelCount : clearLevel + 1;
}

// Works everything out again from level, so a button can be given another level and updated in
// place. Parts are therefore switched off as well as on.
void LevelButtonManager::ButtonUpdate() {
    if (context == nullptr || context->gameManager == nullptr) {
        return;
    }
    const GameManager& gm = *context->gameManager;
    const engine::PreferenceStore* store = gm.preferenceStore;
    const int clearLevel = store != nullptr ? store->Get(PrefKeys::kClearLevel) : 0;
    const int levelCount = gm.levelCount;

    if (levelLabel != nullptr && levelLabel->text) {
        levelLabel->text->text = std::to_string(level);
    }

    for (engine::Node* stars : starObject) {
        if (stars != nullptr) {
            stars->SetActive(false);
        }
    }
    starCount = store != nullptr ? store->Get(PrefKeys::ClearStarCount(level)) : 0;
    if (starCount > 0) {
        const auto shown = static_cast<std::size_t>(std::min(starCount, 3) - 1);
        if (starObject[shown] != nullptr) {
            starObject[shown]->SetActive(true);
        }
    }

    groupColor = GroupColorOf(level);
    const bool locked = level > levelCount || level > clearLevel + 1;
    // With 41 of 100 cleared, level 42 is open and 43 is locked. LevelStart reads this copy, so a
    // press follows the last update and not the store.
    locked_ = locked;
    if (lockIcon != nullptr) {
        lockIcon->SetActive(locked);
    }
    if (levelButtonImage != nullptr) {
        if (locked) {
            levelButtonImage->pictureKey = "level_node_locked";
            levelButtonImage->color = engine::Color::White();
        } else {
            levelButtonImage->pictureKey = "level_node_open";
            // Levels from 1 up give groups 0 to 5 (60 gives 5, 61 gives 0 again), but level -9 and
            // lower give a negative group, hence the range check.
            levelButtonImage->color =
                context->resourceManager != nullptr && groupColor >= 0 && groupColor < 6
                    ? context->resourceManager->bubbleColor[static_cast<std::size_t>(groupColor)]
                    : engine::Color::White();
        }
    }
    if (levelLabel != nullptr && levelLabel->text) {
        levelLabel->text->color = locked ? engine::Color{0.78f, 0.8f, 0.9f, 1.0f} : Kit::kTextLight;
    }

    const bool current = level == NextLevel(clearLevel, levelCount) && level > 0;
    if (currentLevelEffect != nullptr) {
        currentLevelEffect->SetActive(current);
    }
    // Only the holder may clear the shared pointer: a button reused for another level lets go
    // here, and the others leave the real holder alone.
    if (current) {
        context->currentLevelButton = this;
    } else if (context->currentLevelButton == this) {
        context->currentLevelButton = nullptr;
    }

    bool showFrame = false;
    bool showGift = false;
    bool showWheel = false;
    bool showBoss = false;
    bool showTreasure = false;
    if (level >= 1 && level <= levelCount) {
        const LevelSummary* summary = gm.SummaryOf(level);
        difficulty = summary != nullptr ? summary->difficulty : 0;
        levelRewardCoin = summary != nullptr ? summary->rewardCoin : 0;
        levelRewardItem = summary != nullptr ? summary->rewardItem : std::string("x0000");
        m_eMission = summary != nullptr ? summary->mission : 0;
        if (difficulty != 0 && levelOutlineImage != nullptr) {
            if (auto* frame = levelOutlineImage->GetComponent<engine::Image>()) {
                // Clamping keeps the key within level_frame_1 to level_frame_3: difficulty 5 uses
                // 3, a negative one uses 1.
                frame->pictureKey = "level_frame_" + std::to_string(std::clamp(difficulty, 1, 3));
            }
            showFrame = true;
        }
        showGift = (levelRewardCoin != 0 || levelRewardItem != "x0000") && level > clearLevel;
        showWheel = IsLuckyWheelLevel(level);
        showBoss = m_eMission == 1;
        showTreasure = m_eMission == 2;
    }
    if (levelOutlineImage != nullptr) {
        levelOutlineImage->SetActive(showFrame);
    }
    if (gift != nullptr) {
        gift->SetActive(showGift);
    }
    if (m_oRewardLuckyWheelIconImg != nullptr) {
        m_oRewardLuckyWheelIconImg->SetActive(showWheel);
    }
    if (m_oBossIconImg != nullptr) {
        m_oBossIconImg->SetActive(showBoss);
    }
    if (m_oTreasureIconImg != nullptr) {
        m_oTreasureIconImg->SetActive(showTreasure);
    }
}

// The callback runs for a locked level too, so refusing it is left to the callback. Another press
// restarts the shake at full time.
void LevelButtonManager::LevelStart() {
    if (locked_) {
        shakeLeft_ = kShakeTime;
    }
    if (context != nullptr && context->levelStart) {
        context->levelStart(level);
    }
}

void LevelButtonManager::Update(const engine::Time& time) {
    if (shakeLeft_ <= 0.0f) {
        return;
    }
    shakeLeft_ = std::max(0.0f, shakeLeft_ - time.unscaledDeltaTime());
    // Four swings that die away.
    const float done = 1.0f - shakeLeft_ / kShakeTime;
    // done runs from 0 to 1, so the sine makes four full periods. Its first peak comes at done =
    // 1/16, 0.025 seconds in, with a reach of 14 * 15/16, about 13.1.
    const float swing = std::sin(done * 8.0f * std::numbers::pi_v<float>);
    // The frame that ends the shake places exactly 0; later frames return early and would
    // otherwise leave the parts off centre.
    PlaceShake(shakeLeft_ > 0.0f ? kShakeReach * swing * (1.0f - done) : 0.0f);
}

// Overwrites x instead of adding to it, which works because Build puts the bubble, label and lock
// at x = 0. The root stays put, since ScrollCell::UpdateContent places it on the path.
void LevelButtonManager::PlaceShake(float offset) const {
    for (engine::Node* part : {levelButtonImage != nullptr ? &levelButtonImage->node() : nullptr,
                               levelLabel, lockIcon}) {
        if (part != nullptr && part->rect) {
            part->rect->anchoredPosition.x = offset;
        }
    }
}

}  // namespace orbalune
