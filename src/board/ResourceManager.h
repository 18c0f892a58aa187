#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/scene/Color.h"

namespace orbalune {

// The board's resources: the display colour of every colour number and the picture keys the
// cells, falling copies and collected bubbles draw with. The scene sets them; the defaults are
// the keys of the game's atlases.
class ResourceManager {
public:
    ResourceManager();

    std::array<engine::Color, 6> bubbleColor{};
    std::array<std::string, 6> ballSprite;
    std::array<std::string, 6> duetBubbleSprite;
    std::array<std::string, 4> specialBallSprite;
    // By base special 0..5 and by overlay special 0..30.
    std::vector<std::string> specialBubbleSprite_0;
    std::vector<std::string> specialBubbleSprite_1;
    // 0 closed curtain, 1 open curtain, 2 intact mask, 3 one hit, 4 two hits.
    std::array<std::string, 5> specialBubbleSprite_2;
    std::string grayBubbleSprite;
    // The colour-blind marks ("BLIND_ON"): a shape per colour over every coloured bubble.
    // Pictures made later start in this state; the settings switch them all at once.
    bool blindMarks = true;
    // Bubbles get their picture nodes; off for runs that draw nothing (sim, the bot), whose
    // board and pools are then built and torn down far faster. Read when they are built.
    bool buildPictures = true;
    std::vector<std::string> levelOutlineSprite;
    std::vector<std::string> rebornSprite;
    std::vector<std::string> m_oBNTBubbleImgList;
    std::string m_oDMWBubbleComboSprite;
    std::string m_oDMWPlayLevelSprite;
    std::string m_oDMWClearLevelSprite;
    std::string m_oDMWCorrectStarsSprite;
    std::string m_oDMWContinusLevelClearSprite;
    std::vector<std::string> m_oDMWItemUseSpriteList;
    std::vector<std::string> m_oDMWBubblePopSpriteList;
    std::vector<std::string> m_oDMWBubbleDropSpriteList;

    // Display colour of a colour number; white for -1 or an unknown number.
    [[nodiscard]] engine::Color ColorOf(int color) const;
    // Picture keys by number; empty for a number outside the table.
    [[nodiscard]] const std::string& Ball(int color) const;
    [[nodiscard]] const std::string& DuetHalf(int color) const;
    [[nodiscard]] const std::string& Base(int base) const;
    [[nodiscard]] const std::string& Overlay(int overlay) const;
    [[nodiscard]] const std::string& State(int index) const;
    [[nodiscard]] const std::string& SpecialBall(int booster) const;

private:
    std::string none_;
};

}  // namespace orbalune
