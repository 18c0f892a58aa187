// The colours of the current and the next bubble, and the swap between them.

#include <algorithm>
#include <string>

#include "board/BubblePictures.h"
#include "board/CellManager.h"
#include "board/IBoardAudio.h"
#include "engine/Runtime.h"
#include "engine/scene/Node.h"
#include "game/GameManager.h"
#include "shooter/BubbleShooter.h"

namespace orbalune {

// Draws from the game's generator: not const in meaning.
// NOLINTNEXTLINE(readability-make-member-function-const)
int BubbleShooter::RandomIndex(int count) {
    // A count of 0 or 1 returns index 0 without a draw, so a pool of one colour does not advance
    // the game's random sequence. Without a runtime each call gives the first entry.
    if (count <= 1 || runtime == nullptr) {
        return 0;
    }
    return runtime->random().Range(0, count);
}

// A linear search. With an empty pool every colour counts as missing, so the callers here test for
// an empty pool before they replace a colour on this answer.
bool BubbleShooter::PoolHas(int color) const {
    return std::find(bubbleOnColorNumberPool.begin(), bubbleOnColorNumberPool.end(), color) !=
           bubbleOnColorNumberPool.end();
}

// Draws one entry of the pool, not one distinct colour: a colour listed twice is twice as likely.
// A negative exceptColor means no exception, and an empty pool gives 0.
int BubbleShooter::GetRandomBubbleColor(int exceptColor) {
    if (showLog) {
        ORB_LOG("");
    }
    const auto& pool = bubbleOnColorNumberPool;
    if (pool.empty()) {
        return 0;
    }
    if (exceptColor >= 0) {
        // Entries that are not the exception, duplicates included. For the pool {2, 4, 2, 5} and
        // exception 2 this is 4 - 2 = 2, so pick is 0 or 1: 0 returns 4 and 1 returns 5.
        const auto others = static_cast<int>(pool.size()) -
                            static_cast<int>(std::count(pool.begin(), pool.end(), exceptColor));
        if (others <= 0) {
            // Nothing else on the board: the exception cannot be honoured.
            return pool[static_cast<std::size_t>(RandomIndex(static_cast<int>(pool.size())))];
        }
        int pick = RandomIndex(others);
        for (const int color : pool) {
            if (color == exceptColor) {
                continue;
            }
            // The test uses pick before it is lowered, so exactly pick allowed entries are passed
            // over before one is returned.
            if (pick-- == 0) {
                return color;
            }
        }
    }
    return pool[static_cast<std::size_t>(RandomIndex(static_cast<int>(pool.size())))];
}

void BubbleShooter::ShootReady() {
    if (showLog) {
        ORB_LOG("");
    }
    // After a booster shot the waiting pair stays: the return comes before the swap and the draws
    // below. ColorSet may still replace a waiting colour that has left the pool.
    if (specialBubbleShooted) {
        // The bubble that waited behind the booster is still current.
        SetCurrentBubbleShown(true);
        ColorSet();
        specialBubbleShooted = false;
        RefreshBubblePictures();
        return;
    }
    // Moves the waiting bubble onto the launcher. Until the code below picks a new next colour,
    // index 1 holds the colour that was current before the swap.
    if (!bubbleColorChanging) {
        BubbleChange();
    }

    const int k = shootCount;
    const int n = static_cast<int>(levelBubbleColorNum.size());
    const auto seq = [this](int i) { return levelBubbleColorNum[static_cast<std::size_t>(i)]; };
    int& current = bubbleColorNum[0];
    int& next = bubbleColorNum[1];
    // The level's fixed colours come first. With {3, 0, 4}, count 0 sets current 3 and next 0; at
    // count 1 the swap has made 0 current and next becomes 4; at count 2 the list is used up and
    // the pool decides.
    if (k + 1 < n) {
        if (k == 0) {
            current = seq(0);
        }
        next = seq(k + 1);
    } else if (n == 1 && k == 0) {
        current = seq(0);
        next = GetRandomBubbleColor(-1);
    } else if (!bubbleOnColorNumberPool.empty()) {
        const int c = GetRandomBubbleColor(-1);
        if (k == 0) {
            current = c;
            next = GetRandomBubbleColor(-1);
        } else {
            next = c;
            // The swap can bring up a colour that has since left the pool, so current is checked
            // again as well as next.
            if (!PoolHas(current)) {
                current = GetRandomBubbleColor(-1);
            }
            if (!PoolHas(next)) {
                next = GetRandomBubbleColor(-1);
            }
            // Avoids a third bubble of one colour in a row. With pool {1, 4}, last shot 1 and both
            // waiting bubbles 1, next is redrawn as 4. The size counts entries, so {1, 1} also
            // gets here and the draw falls back to 1.
            if (bubbleOnColorNumberPool.size() >= 2 && current == shootBubbleColor &&
                next == current) {
                next = GetRandomBubbleColor(current);
            }
        }
    } else {
        // An empty pool offers nothing to draw from, so next repeats the current colour.
        next = current;
    }

    ResetComboIfNothingPopped();
    RefreshBubblePictures();
}

// Replaces waiting colours that the pool no longer holds. While the board scrolls, or with an
// empty pool, the colours stay, but the repaint still runs because a swap needs it.
void BubbleShooter::ColorSet() {
    colorDoesNotMatch = false;
    if (!bubbleOnColorNumberPool.empty() && !BoardScrolling()) {
        for (int& color : bubbleColorNum) {
            if (!PoolHas(color)) {
                color = GetRandomBubbleColor(-1);
                colorDoesNotMatch = true;
            }
        }
    }
    RepaintAfterColorSet();
    if (showLog && colorDoesNotMatch) {
        ORB_LOG(GetShotBubbleColors() + " (Fixed)");
    }
}

// The guarded way into a swap: a request during another swap, or while shooting is blocked, is
// dropped before the sound. BubbleChange has no such guard, and ShootReady calls it directly.
void BubbleShooter::BubbleChangeStart() {
    if (bubbleColorChanging || !shootAble) {
        return;
    }
    if (cellManager != nullptr && cellManager->audioManager != nullptr) {
        cellManager->audioManager->BubbleRotateSoundSoundPlay();
    }
    BubbleChange();
}

// The colours change places at once; the sequence only delays ChangeFinish. Until then
// bubbleColorChanging blocks firing and a second swap request.
void BubbleShooter::BubbleChange() {
    bubbleColorChanging = true;
    animator = "Rotate";
    std::swap(bubbleColorNum[0], bubbleColorNum[1]);
    // Holder, picture and animator move with the colour, so index 0 means the current bubble in
    // each array. Leave one out and later calls would paint or hide the wrong bubble.
    std::swap(bubbleSpriteTransform[0], bubbleSpriteTransform[1]);
    std::swap(bubbleSprite[0], bubbleSprite[1]);
    std::swap(bubbleSpriteAnimator[0], bubbleSpriteAnimator[1]);
    // The holders trade places, so the new current picture sits on the launcher.
    if (bubbleSpriteTransform[0] != nullptr && bubbleSpriteTransform[1] != nullptr) {
        std::swap(bubbleSpriteTransform[0]->localPosition, bubbleSpriteTransform[1]->localPosition);
        std::swap(bubbleSpriteTransform[0]->localScale, bubbleSpriteTransform[1]->localScale);
    }
    // The next picture may still be growing in; on the launcher it is shown whole.
    if (bubbleSprite[0] != nullptr) {
        bubbleSprite[0]->localScale = {1.0f, 1.0f};
    }
    StartSwapAnimation();
}

void BubbleShooter::StartSwapAnimation() {
    // With no runtime there is nothing to resume the wait, so the swap ends here. Otherwise
    // bubbleColorChanging would stay set and block aiming.
    if (runtime == nullptr) {
        ChangeFinish();
        return;
    }
    // A sequence still waiting from an earlier swap is stopped first, or its ChangeFinish would
    // end the new swap too early.
    runtime->sequences().StopSequence(swapHandle_);
    swapHandle_ = runtime->sequences().StartSequence(this, SwapAnimation());
}

engine::Sequence BubbleShooter::SwapAnimation() {
    co_await engine::Wait(bubbleChangeTime);
    ChangeFinish();
}

// The colours are settled before the flag is cleared, so aiming resumes with the final pair.
// ShootAbleTrue has no effect while the board scrolls, but the flag is cleared all the same.
void BubbleShooter::ChangeFinish() {
    ColorSet();
    ShootAbleTrue();
    bubbleColorChanging = false;
    if (showLog) {
        ORB_LOG(GetShotBubbleColors());
    }
}

void BubbleShooter::SetIdle() {
    if (showLog) {
        ORB_LOG("");
    }
    animator = "Idle";
    // A swap cut short by a level reset must not leave aiming blocked.
    if (runtime != nullptr) {
        runtime->sequences().StopSequence(swapHandle_);
    }
    // The stopped sequence no longer reaches ChangeFinish, so the flag is cleared by hand.
    // shootAble is left as it was.
    bubbleColorChanging = false;
}

// Changes the game's combo state.
// NOLINTNEXTLINE(readability-make-member-function-const)
void BubbleShooter::ResetComboIfNothingPopped() {
    if (gameManager == nullptr) {
        return;
    }
    // ShootBubble clears comboCountUp, so a true value here was set after the shot. A gauge of 0.6
    // without it falls to 0 along with the combo; a full gauge of 1 keeps both.
    if (!gameManager->comboCountUp && gameManager->itemGaugeValue[1] < 1.0f) {
        gameManager->comboCount = 0;
        gameManager->itemGaugeValue[1] = 0.0f;
        gameManager->ItemGaugeUp(1, 0.0f);
    }
}

void BubbleShooter::RefreshBubblePictures() {
    SetPicture(bubbleSprite[0], PictureOf(bubbleColorNum[0]));
    SetPicture(bubbleSprite[1], PictureOf(bubbleColorNum[1]));
}

void BubbleShooter::SetCurrentBubbleShown(bool shown) {
    SetShown(bubbleSpriteAnimator[0], shown);
}

void BubbleShooter::SetNextShown(bool shown) {
    SetShown(bubbleSpriteAnimator[1], shown);
    SetShown(nextRing, shown);
    SetShown(shooterRotatePart, shown);
}

void BubbleShooter::RepaintAfterColorSet() {
    // With a booster loaded, the launcher keeps the booster's picture. RefreshBubblePictures makes
    // no such exception.
    if (specialBubbleNumber < 0) {
        SetPicture(bubbleSprite[0], PictureOf(bubbleColorNum[0]));
    }
    SetPicture(bubbleSprite[1], PictureOf(bubbleColorNum[1]));
    // The next picture grows back from nothing. Its holder was hidden when it was shot as the
    // current bubble; it shows again as the next one, unless a booster has taken its place.
    nextAppear_ = 0.0f;
    if (bubbleSprite[1] != nullptr) {
        bubbleSprite[1]->localScale = {0.0f, 0.0f};
    }
    if (specialBubbleNumber < 0) {
        SetNextShown(true);
    }
    // The guide dots and the glow take the current bubble's colour, even while a booster is
    // loaded.
    const engine::Color tint = ColorOf(bubbleColorNum[0]);
    for (const auto& dots : circleDotSpriteRenderer) {
        for (engine::Node* dot : dots) {
            if (dot->sprite) {
                dot->sprite->color = tint;
            }
        }
    }
    for (engine::Node* glow : shooterEffectParticle) {
        if (glow != nullptr && glow->particles) {
            glow->particles->startColor = tint;
        }
    }
}

void BubbleShooter::GrowNextPicture() {
    if (nextAppear_ >= 1.0f || runtime == nullptr) {
        return;
    }
    // Grows evenly to full size in 0.2 seconds: frames of 0.05 seconds add 0.25 each, so four are
    // enough. The cap makes it end at exactly 1, where the early return stops further work.
    nextAppear_ = std::min(1.0f, nextAppear_ + runtime->time().deltaTime() / 0.2f);
    if (bubbleSprite[1] != nullptr) {
        bubbleSprite[1]->localScale = {nextAppear_, nextAppear_};
    }
}

void BubbleShooter::PrintStartColor() {
    startColorBuilder.clear();
    if (levelBubbleColorNum.empty()) {
        startColorBuilder = "<color=#FFFFFF>Random</color>";
    } else {
        for (std::size_t i = 0; i < levelBubbleColorNum.size(); ++i) {
            if (i > 0) {
                startColorBuilder += " - ";
            }
            startColorBuilder += ConvertColorNumToName(levelBubbleColorNum[i]);
        }
    }
    ORB_LOG(startColorBuilder);
}

std::string BubbleShooter::GetShotBubbleColors() const {
    return ConvertColorNumToName(bubbleColorNum[0]) + " - " +
           ConvertColorNumToName(bubbleColorNum[1]);
}

// Returns a log name wrapped in a colour tag. A number outside 0 to 5 is printed as digits, so an
// unexpected value still shows in the log.
std::string BubbleShooter::ConvertColorNumToName(int colorNum) {
    switch (colorNum) {
        case 0:
            return "<color=#EC1515>Red</color>";
        case 1:
            return "<color=#FFFF00>Yellow</color>";
        case 2:
            return "<color=#11E201>Green</color>";
        case 3:
            return "<color=#0BECEE>Sky</color>";
        case 4:
            return "<color=#3341FF>Blue</color>";
        case 5:
            return "<color=#EC46EB>Pink</color>";
        default:
            return std::to_string(colorNum);
    }
}

}  // namespace orbalune
