// Score, the displayed score and its counting, combo, stars and the two booster gauges.

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Runtime.h"
#include "engine/scene/Node.h"
#include "engine/store/PreferenceStore.h"
#include "game/AchievementTable.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "ui/AudioManager.h"
#include "ui/LanguageManager.h"
#include "ui/UIManager.h"

namespace orbalune {

namespace {

// A charge in steps of 0.01, compared in double so that 0.1f counts 10 steps and 0.15f 15.
double Hundredths(float value) {
    // The charge loops run while this exceeds a step number starting at 1, so 1.0f, which is
    // exactly 100.0 here, gives 99 steps and not 100.
    return static_cast<double>(value) * 100.0;
}

}  // namespace

void GameManager::ScoreUp(int num) {
    score += num;
}

// ScoreUp changes score at once, while this moves only displayScore. Each call starts a count of
// its own, so counts may overlap. Without a runtime the display jumps by num and the stars are
// checked straight away.
void GameManager::DisplayScoreUp(int num) {
    if (runtime == nullptr) {
        displayScore += num;
        DrawScore();
        TakePassedStars();
        return;
    }
    runtime->sequences().StartSequence(this, DisplayScoreSequence(num));
}

engine::Sequence GameManager::DisplayScoreSequence(int num) {
    // A level start empties the display; a count still running from before must stop.
    const int generation = displayGeneration_;
    // A large step is taken only while more than that step is left, so the end is counted by ones.
    // For 1250 the display takes one step of 1000, two of 100, four of 10 and ten of 1, in 17
    // frames. A num of zero or less skips the loops and only checks the stars.
    int remaining = num;
    for (const int step : {1000, 100, 10}) {
        while (remaining > step) {
            displayScore += step;
            DrawScore();
            co_await engine::NextFrame();
            if (generation != displayGeneration_) {
                co_return;
            }
            remaining -= step;
        }
    }
    for (; remaining > 0; --remaining) {
        displayScore += 1;
        DrawScore();
        co_await engine::NextFrame();
        if (generation != displayGeneration_) {
            co_return;
        }
    }
    TakePassedStars();
}

// Every star the display has passed (a score equal to a threshold does not reach it), so the
// top bar never shows fewer stars than the score has earned, however the counts overlap.
void GameManager::TakePassedStars() {
    // All three are tested because one count can pass several thresholds; introStarNum then keeps
    // the highest star taken. starGet stops a later count from starting the same intro again.
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (displayScore > starScore[k] && !starGet[k]) {
            starGet[k] = true;
            introStarNum = i;
            StarIntro(i);
        }
    }
}

void GameManager::DrawScore() {
    scoreLabelText = std::to_string(displayScore);
    scoreGaugeFill =
        maxScore > 0 ? static_cast<float>(displayScore) / static_cast<float>(maxScore) : 0.0f;
}

void GameManager::StarIntro(int num) {
    if (num < 0 || num > 2) {
        return;
    }
    const auto k = static_cast<std::size_t>(num);
    if (audioManager != nullptr) {
        audioManager->StarSoundPlay(num);
    }
    // StarIntroSequence dereferences both nodes unchecked, so a missing one ends here with the
    // star filled at once. Otherwise it is filled when the flight lands.
    if (runtime == nullptr || starEffect[k] == nullptr || starTarget[k] == nullptr) {
        topStarFilled[k] = true;
        return;
    }
    // A flight still under way for this star is stopped first, or two sequences would move the
    // same node.
    runtime->sequences().StopSequence(starHandles_[k]);
    starHandles_[k] = runtime->sequences().StartSequence(this, StarIntroSequence(num));
}

engine::Sequence GameManager::StarIntroSequence(int num) {
    const auto k = static_cast<std::size_t>(num);
    engine::Node& effect = *starEffect[k];
    const engine::Node& target = *starTarget[k];
    effect.localScale = {1.4f, 1.4f};
    effect.localPosition = {0.0f, 4.0f};
    effect.SetActive(true);
    co_await engine::Wait(0.8f);
    // The heading is fixed once, after the wait. A near-zero length gives a zero vector instead of
    // being normalised, and the loop then ends at its first distance test.
    engine::Vec2 direction = target.WorldPosition() - effect.WorldPosition();
    direction = direction.Magnitude() <= 0.00001f ? engine::Vec2{} : direction.Normalized();
    for (;;) {
        const float distance = (target.WorldPosition() - effect.WorldPosition()).Magnitude();
        if (distance <= 6.0f) {
            break;
        }
        effect.localScale = {0.014f * distance, 0.014f * distance};
        effect.SetWorldPosition(effect.WorldPosition() + direction * 4.0f);
        co_await engine::NextFrame();
    }
    effect.SetActive(false);
    topStarFilled[k] = true;
}

// One combo step per shot; the shooter clears comboCountUp when it fires.
void GameManager::ComboCountUp() {
    if (comboCountUp) {
        return;
    }
    comboCountUp = true;
    ++comboCount;
    // A full gauge takes no charge and leaves the label as it was, though comboCount goes on
    // rising. From empty, six charges of 0.15 reach about 0.9 and the seventh fills the gauge.
    if (itemGaugeValue[1] < 1.0f) {
        comboLabelText = ComboText(comboCount);
        ItemGaugeUp(1, 0.15f);
    }
    if (const int a = AchievementTable::Reached(AchievementTable::Measure::Combo, comboCount);
        a >= 0) {
        ReportAchievement(a);
    }
    CountDailyMission(EDailyMission::BUBBLE_COMBO, 0, 1);
}

std::string GameManager::ComboText(int count) const {
    const std::string pattern = uiManager != nullptr
                                    ? uiManager->Text(StringRow::kCombo, kComboPattern)
                                    : std::string(kComboPattern);
    return LanguageManager::Fill(pattern, std::to_string(count));
}

void GameManager::ItemGaugeUp(int num, float value) {
    if (num < 0 || num > 1) {
        return;
    }
    const auto k = static_cast<std::size_t>(num);
    if (itemGaugeValue[k] >= 1.0f) {
        itemGaugeFullMask[k] = true;
        SetGaugeHand(num);
        return;
    }
    if (runtime == nullptr) {
        // No frames to draw over: the whole charge at once.
        for (int step = 1; Hundredths(value) > step; ++step) {
            itemGaugeValue[k] += 0.01f;
        }
        if (itemGaugeValue[k] > 0.97f) {
            itemGaugeValue[k] = 1.0f;
        }
        DrawGauge(num);
        return;
    }
    runtime->sequences().StartSequence(this, ItemGaugeSequence(num, value));
}

engine::Sequence GameManager::ItemGaugeSequence(int num, float value) {
    const auto k = static_cast<std::size_t>(num);
    DrawGauge(num);
    for (int step = 1; Hundredths(value) > step; ++step) {
        itemGaugeValue[k] += 0.01f;
        DrawGauge(num);
        co_await engine::NextFrame();
    }
    // Float steps drift and a 1.0f charge from empty stops near 0.99, so a nearly full gauge is
    // set to exactly 1, the value the tests for a full gauge compare with.
    if (itemGaugeValue[k] > 0.97f) {
        itemGaugeValue[k] = 1.0f;
        DrawGauge(num);
    }
    if (itemGaugeValue[k] < 1.0f) {
        itemGaugeFullMask[k] = false;
        co_return;
    }
    itemGaugeFullMask[k] = true;
    SetGaugeHand(num);
    if (previousBoomGauge == 0.0f && !boomPopupShown) {
        boomPopupShown = true;
    }
}

// The full mask is only cleared here; setting it is left to ItemGaugeUp on an already full gauge
// and to the end of ItemGaugeSequence.
void GameManager::DrawGauge(int num) {
    const auto k = static_cast<std::size_t>(num);
    itemGaugeFill[k] = std::clamp(itemGaugeValue[k], 0.0f, 1.0f);
    if (itemGaugeValue[k] < 1.0f) {
        itemGaugeFullMask[k] = false;
    }
}

void GameManager::SetGaugeHand(int num) {
    // Gauge 0 points at the bomb, gauge 1 at the laser.
    const int booster = num == 0 ? 0 : 3;
    const auto k = static_cast<std::size_t>(num);
    // The hand stays off from level 20 on and while itemTutorialNum names this same booster.
    itemGaugeHand[k] = itemTutorialNum != booster && level < 20;
}

// A negative addCount is a charge. The balance is not checked here, so the caller does it first,
// as PlusShootBubbleCoin does. The sum is made in 64 bits and clamped, so it cannot wrap past the
// int range.
void GameManager::CoinUp(int addCount) {
    const long long sum = static_cast<long long>(coin) + addCount;
    const int balance = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                               std::numeric_limits<int>::max()));
    ORB_LOG("[Coin] : " + std::to_string(coin) + " + " + std::to_string(addCount) + " = " +
            std::to_string(balance));
    coin = balance;
    if (preferenceStore != nullptr) {
        preferenceStore->Set(PrefKeys::kCoin, coin);
    }
}

}  // namespace orbalune
