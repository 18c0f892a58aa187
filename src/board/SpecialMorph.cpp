/*
 * Gives a bubble a new colour, either passed in or drawn at random, and can turn it into a duet
 * with two colours. The numbers are settled and checked first; only then are the cell's data and
 * pictures changed, so a refused call leaves the bubble as it was.
 */
#include <array>
#include <string>

#include "board/BoardSpecials.h"
#include "board/BubblePictures.h"
#include "board/CellControl.h"
#include "board/CellManager.h"
#include "board/IBoardAudio.h"
#include "board/ResourceManager.h"
#include "engine/Random.h"
#include "game/GameManager.h"
#include "game/GlobalDefine.h"

namespace orbalune {

namespace S = BoardSpecials;

namespace {

// One of the five colours left when the colour at position `except` is taken out of 0..5. A
// number outside 0..5 takes nothing out, so all six may be drawn.
int DrawOtherColor(engine::Random* random, int except) {
    std::array<int, GlobalDefine::colorCount> colors{};
    int count = 0;
    for (int c = 0; c < GlobalDefine::colorCount; ++c) {
        if (c != except) {
            colors[static_cast<std::size_t>(count++)] = c;
        }
    }
    // Without a random source the first colour left is taken: 0, or 1 when 0 is the one taken out.
    const int pick = random != nullptr ? random->Range(0, count) : 0;
    return colors[static_cast<std::size_t>(pick)];
}

bool IsColor(int c) {
    return c >= 0 && c < GlobalDefine::colorCount;
}

}  // namespace

void CellControl::ChangeColor(bool isRandom, bool isDuet, int newColor1, int newColor2) {
    IBoardAudio* audio = cellManager->audioManager;
    if (isRandom) {
        newColor1 = DrawOtherColor(gameManager->random, colorNumber[0]);
        if (isDuet) {
            // Drawn against the new first colour, so the halves differ. The old colour may come
            // back here: a bubble of colour 2 can become 4 and 2.
            newColor2 = DrawOtherColor(gameManager->random, newColor1);
        }
        if (audio != nullptr) {
            audio->BS3_SoundPlay(2);
        }
    } else if (audio != nullptr) {
        audio->BS3_SoundPlay(5);
    }
    // The second number counts only for a duet; otherwise it may be anything.
    if (!IsColor(newColor1) || (isDuet && !IsColor(newColor2))) {
        ORB_WARN("cell " + std::to_string(cellNumber) + ": no such colour (" +
                 std::to_string(newColor1) + ", " + std::to_string(newColor2) + "), kept");
        return;
    }
    if (gameManager->showLog) {
        ORB_LOG(std::to_string(colorNumber[0]) + " -> " + std::to_string(newColor1));
    }
    colorNumber[0] = newColor1;
    if (resourceManager != nullptr) {
        SetPicture(cellSpriteRenderer_0, resourceManager->Ball(newColor1));
    }
    // Without isDuet the second colour and the base special are left untouched.
    if (isDuet) {
        colorNumber[1] = newColor2;
        if (resourceManager != nullptr) {
            SetPicture(cellSpriteRenderer_1, resourceManager->DuetHalf(newColor2));
        }
        specialBubbleNumber[0] = S::kDuet;
    }
}

}  // namespace orbalune
