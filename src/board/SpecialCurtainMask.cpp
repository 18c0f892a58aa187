/*
 * Turns a cell's curtain and strips its overlay special. Both operations keep the cell's data and
 * its pictures in step, and share specialCount, where 1 means an open curtain.
 */
#include <string>

#include "board/BoardSpecials.h"
#include "board/BubblePictures.h"
#include "board/CellControl.h"
#include "board/CellManager.h"
#include "board/IBoardAudio.h"
#include "board/ResourceManager.h"
#include "game/GameManager.h"

namespace orbalune {

namespace S = BoardSpecials;

namespace {

// Pictures of specialBubbleSprite_2 for the two curtain states.
constexpr int kClosedCurtainPicture = 0;
constexpr int kOpenCurtainPicture = 1;

}  // namespace

void CellControl::ChangeCurtain() {
    // Only 1 counts as open: 0 and -1 both turn to 1, and 1 turns to 0.
    specialCount = specialCount != 1 ? 1 : 0;
    if (resourceManager != nullptr) {
        SetPicture(specialCellSpriteRenderer_1,
                   resourceManager->State(specialCount == 1 ? kOpenCurtainPicture
                                                            : kClosedCurtainPicture));
    }
    if (IBoardAudio* audio = cellManager->audioManager) {
        audio->BS3_SoundPlay(0);
    }
    if (gameManager->showLog) {
        ORB_LOG(std::to_string(specialCount));
    }
}

// Takes off the overlay only; the base special and the colours stay as they are.
void CellControl::ChangeToNormal() {
    specialCount = -1;
    specialBubbleNumber[1] = S::kNone;
    static const std::string kNoPicture;
    SetPicture(specialCellSpriteRenderer_0, kNoPicture);
    SetPicture(specialCellSpriteRenderer_1, kNoPicture);
}

}  // namespace orbalune
