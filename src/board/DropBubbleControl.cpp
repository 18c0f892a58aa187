/*
 * Runs a pooled copy of a bubble through one of three short animations chosen by dropType. The
 * owner fills in the public fields first, because Show draws from them, picks the starting motion
 * and lists the copy with its pool. Tick then advances it frame by frame until it hides itself,
 * which frees it for reuse. Falling and bonus copies move by velocity and gravity and wait on
 * wait_, while a swallowed copy only counts frames in phaseFrame_.
 */
#include "board/DropBubbleControl.h"

#include "board/BoardSpecials.h"
#include "board/CellControl.h"
#include "board/CellManager.h"
#include "board/CollectBubbleControl.h"
#include "board/IBoardAudio.h"
#include "board/IBoardShooter.h"
#include "board/PopEffect.h"
#include "board/ResourceManager.h"
#include "board/ScoreLabel.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/scene/Node.h"
#include "game/GameManager.h"

namespace orbalune {

namespace {

constexpr float kGravity = -9.81f;
constexpr float kSwallowStep = 0.05f;

// Lightens a colour by averaging each channel with 1.6, without clamping: 0 gives 0.8, 0.4 gives
// 1.0 and 1 gives 1.3.
engine::Color LabelTextColor(const engine::Color& c) {
    return {(c.r + 1.6f) * 0.5f, (c.g + 1.6f) * 0.5f, (c.b + 1.6f) * 0.5f, (c.a + 1.6f) * 0.5f};
}

void Tint(engine::Node* n, const engine::Color& color) {
    if (n != nullptr && n->sprite) {
        n->sprite->color = color;
    }
}

}  // namespace

DropBubbleControl::DropBubbleControl(engine::Node& bubbleNode, ResourceManager& resources,
                                     GameManager& game, CellManager& cells)
    : resourceManager(&resources), gameManager(&game), cellManager(&cells), node(&bubbleNode) {
    if (resources.buildPictures) {
        pictures_ = BubblePictures::Build(bubbleNode, resources.blindMarks);
    }
    cellSpriteRenderer_0 = pictures_.color0;
    cellSpriteRenderer_1 = pictures_.color1;
    SpecialCellSpriteRenderer_0 = pictures_.base;
    SpecialCellSpriteRenderer_1 = pictures_.overlay;
    countBubbleLabel = pictures_.counter;
    blackHole = pictures_.blackHole;
}

bool DropBubbleControl::IsFree() const {
    return !node->activeSelf();
}

void DropBubbleControl::DrawPictures() {
    pictures_.DrawCopy(*resourceManager, specialBubbleNumber[0], specialBubbleNumber[1],
                       specialCount, colorNum_0, colorNum_1);
    SetShown(blackHole, blackHoleShown);
    // Undoes the alpha that the fade of an earlier fall took from these same sprites.
    Tint(cellSpriteRenderer_0, engine::Color::White());
    Tint(cellSpriteRenderer_1, engine::Color::White());
}

void DropBubbleControl::Show(engine::Vec2 position) {
    node->SetWorldPosition(position);
    // A finished swallow leaves the scale at 0.05 and gravityScale at 0, so a reused copy needs
    // both set back.
    node->localScale = {1.0f, 1.0f};
    gravityScale = kGravityScale;
    velocity = {};
    DrawPictures();
    phase_ = 0;
    phaseFrame_ = 0;
    wait_.Begin(cellManager->gameTime);
    engine::Random* random = gameManager->random;
    const float r = random != nullptr ? random->Range(-1.0f, 1.0f) : 0.0f;
    switch (dropType) {
        case kFloating:
            // The first 100 of a fall: counted on the display too, so the score on screen
            // reaches the score the level ends with.
            gameManager->ScoreUp(kDropScore);
            gameManager->DisplayScoreUp(kDropScore);
            // With r between -1 and 1 against 1 upward, the launch stays within 45 degrees of
            // vertical. Normalizing makes the speed exactly bounceSpeed, whatever r was.
            velocity = engine::Vec2{r, 1.0f}.Normalized() * bounceSpeed;
            circleColliderIsTrigger = false;
            break;
        case kBonus: {
            const int s = random != nullptr ? random->Range(28, 34) : 28;
            // The sideways part is at most a fifth of the upward part, so bonus bubbles leave
            // within about 11 degrees of vertical.
            velocity = engine::Vec2{r, 5.0f}.Normalized() * static_cast<float>(s);
            circleColliderIsTrigger = true;
            break;
        }
        default:
            gravityScale = 0.0f;
            circleColliderIsTrigger = true;
            if (CellControl* hole = cellManager->blackHoleTransform) {
                // The direction is fixed here and not updated later. Without a hole it stays zero,
                // and the copy shrinks on the spot.
                swallowDir_ = (hole->Position() - position).Normalized();
            } else {
                swallowDir_ = {};
            }
            // Must come after DrawPictures, because it replaces the base picture drawn there with
            // the booster's own.
            if (shotSpecialNumber != -1) {
                SetPicture(SpecialCellSpriteRenderer_0,
                           resourceManager->SpecialBall(shotSpecialNumber));
            }
            break;
    }
    node->SetActive(true);
    poolEntry.Shown();
    shownFrame_ = cellManager->gameTime != nullptr ? cellManager->gameTime->frameCount() : -1;
    if (dropType == kBlackHole) {
        SwallowStep();  // the first move happens as the copy appears
    }
}

void DropBubbleControl::Hide() {
    node->SetActive(false);
}

void DropBubbleControl::Move(const engine::Time& time) {
    const float dt = time.deltaTime();
    // Velocity changes before the position, so gravity already counts in this frame. At
    // gravityScale 5 the pull is 49.05, and a frame of 0.02 seconds takes 0.981 off velocity.y.
    velocity.y += kGravity * gravityScale * dt;
    node->localPosition += velocity * dt;
}

void DropBubbleControl::Tick(const engine::Time& time) {
    // The frame of Show is skipped; a black-hole copy already took its step there and would
    // otherwise move twice.
    if (time.frameCount() == shownFrame_) {
        return;
    }
    switch (dropType) {
        case kFloating:
            Move(time);
            FallStep(time);
            break;
        case kBonus:
            Move(time);
            BonusStep(time);
            break;
        default:
            SwallowStep();
            break;
    }
}

void DropBubbleControl::ShowLabel(int value) {
    if (ScoreLabel* label = gameManager->FreeScoreLabel()) {
        const bool colorless = colorNum_0 == -1;
        const engine::Color c = resourceManager->ColorOf(colorNum_0);
        label->Show(node->WorldPosition(), value,
                    colorless ? engine::Color::White() : LabelTextColor(c),
                    colorless ? engine::Color::Black() : c, cellManager->gameTime);
    }
    // The points count whether or not a label was free to show them.
    gameManager->ScoreUp(value);
    gameManager->DisplayScoreUp(value);
}

void DropBubbleControl::FallStep(const engine::Time& time) {
    if (phase_ == 0) {
        if (!wait_.Step(time, removeDelay)) {
            return;
        }
        // Setting the phase makes this block run once, in the frame the wait ends. The first fade
        // step follows in the same call, and Tick keeps moving the copy throughout the fade.
        phase_ = 1;
        // The second 100 of the fall, making 200 with the points Show gave.
        ShowLabel(kDropScore);
        // With no free collect bubble the flight is left out, but the score and the fade go on.
        // The fields are copied before its Show, which draws from them.
        if (CollectBubbleControl* collect = gameManager->FreeCollectBubble()) {
            collect->colorNum_0 = colorNum_0;
            collect->colorNum_1 = colorNum_1;
            collect->specialBubbleNumber[0] = specialBubbleNumber[0];
            collect->specialBubbleNumber[1] = specialBubbleNumber[1];
            collect->specialCount = specialCount;
            collect->Show(node->WorldPosition(), blackHoleShown,
                          cellManager->bubbleShooter != nullptr
                              ? cellManager->bubbleShooter->CollectorPosition()
                              : engine::Vec2{},
                          cellManager->gameTime);
        }
    }
    // Fade: this frame and the next nine; hidden on the frame after the tenth.
    if (phaseFrame_ >= kFadeFrames) {
        Hide();
        return;
    }
    for (engine::Node* n : {cellSpriteRenderer_0, cellSpriteRenderer_1}) {
        if (n != nullptr && n->sprite) {
            engine::Color& c = n->sprite->color;
            // Only alpha drops: ten steps of 0.1 take it from 1 to about 0.
            c.a -= removeColorValue;
        }
    }
    ++phaseFrame_;
}

void DropBubbleControl::BonusStep(const engine::Time& time) {
    // The wait stays over once reached, so hiding in this same call is what keeps the bonus from
    // being paid again next frame.
    if (!wait_.Step(time, endRemoveDelay)) {
        return;
    }
    ShowLabel(kBonusScore);
    if (cellManager->audioManager != nullptr) {
        cellManager->audioManager->PopSoundPlay();
    }
    if (PopEffect* effect = cellManager->FreePopEffect()) {
        effect->Show(node->WorldPosition(), resourceManager->ColorOf(colorNum_0),
                     cellManager->gameTime);
    }
    Hide();
}

// Each of the 20 steps moves 0.05 along the unit direction, 1.0 in total. The scale is taken
// before the counter rises, so it runs 1.0, 0.95 and so on down to 0.05, and the call after that
// hides the copy.
void DropBubbleControl::SwallowStep() {
    if (phaseFrame_ >= kSwallowFrames) {
        Hide();
        return;
    }
    node->localPosition += swallowDir_ * kSwallowStep;
    const float scale = 1.0f - kSwallowStep * static_cast<float>(phaseFrame_);
    node->localScale = {scale, scale};
    ++phaseFrame_;
}

}  // namespace orbalune
