/*
 * Fills the tables of picture names and bubble colours once, in the constructor, and then answers
 * lookups by number. Picture lookups go through At, which answers a number outside its table with
 * none_, while ColorOf falls back to white. Callers can therefore pass -1 for an absent colour or
 * layer. Names are returned by reference and live no longer than this object.
 */
#include "board/ResourceManager.h"

#include <cstddef>

namespace orbalune {

namespace {

// The result may refer to none itself, so none must outlive the caller's use of it; the lookups
// below pass a member.
template <typename Table>
const std::string& At(const Table& table, int index, const std::string& none) {
    return index >= 0 && static_cast<std::size_t>(index) < table.size()
               ? table[static_cast<std::size_t>(index)]
               : none;
}

}  // namespace

ResourceManager::ResourceManager() {
    // The art's own hues, so sparks and labels match the bubbles they come from.
    bubbleColor = {
        engine::Color::FromBytes(0xEC, 0x15, 0x15),  // red
        engine::Color::FromBytes(0xFF, 0xD2, 0x1F),  // yellow
        engine::Color::FromBytes(0x11, 0xC2, 0x4A),  // green
        engine::Color::FromBytes(0x0B, 0xCF, 0xEE),  // sky
        engine::Color::FromBytes(0x33, 0x41, 0xFF),  // blue
        engine::Color::FromBytes(0xEC, 0x46, 0xEB),  // pink
    };
    // Same order as bubbleColor, since one colour number indexes both: 2 gives green,
    // "bubble_green" and "duet_green".
    static constexpr const char* kColorNames[6] = {"red", "yellow", "green", "sky", "blue", "pink"};
    for (std::size_t i = 0; i < 6; ++i) {
        ballSprite[i] = std::string("bubble_") + kColorNames[i];
        duetBubbleSprite[i] = std::string("duet_") + kColorNames[i];
    }
    // The order follows the shot's booster numbers, from 0 for bomb to 3 for laser.
    specialBallSprite = {"shot_bomb", "shot_rainbow", "shot_lightning", "shot_laser"};
    specialBubbleSprite_0.reserve(6);
    for (int i = 0; i <= 5; ++i) {
        specialBubbleSprite_0.push_back("special0_" + std::to_string(i));
    }
    specialBubbleSprite_1.reserve(31);
    for (int i = 0; i <= 30; ++i) {
        specialBubbleSprite_1.push_back("special1_" + std::to_string(i));
    }
    // State indexes this mixed list directly: 0 and 1 are the curtain, 2 to 4 the masks.
    specialBubbleSprite_2 = {"curtain_closed", "curtain_open", "mask_0", "mask_1", "mask_2"};
    grayBubbleSprite = "bubble_gray";
}

engine::Color ResourceManager::ColorOf(int color) const {
    return color >= 0 && color < 6 ? bubbleColor[static_cast<std::size_t>(color)]
                                   : engine::Color::White();
}

const std::string& ResourceManager::Ball(int color) const {
    return At(ballSprite, color, none_);
}
const std::string& ResourceManager::DuetHalf(int color) const {
    return At(duetBubbleSprite, color, none_);
}
const std::string& ResourceManager::Base(int base) const {
    return At(specialBubbleSprite_0, base, none_);
}
const std::string& ResourceManager::Overlay(int overlay) const {
    return At(specialBubbleSprite_1, overlay, none_);
}
const std::string& ResourceManager::State(int index) const {
    return At(specialBubbleSprite_2, index, none_);
}
const std::string& ResourceManager::SpecialBall(int booster) const {
    return At(specialBallSprite, booster, none_);
}

}  // namespace orbalune
