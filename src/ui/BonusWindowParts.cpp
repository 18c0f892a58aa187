// What the bonus and reward windows share: a row of prizes and the way to a rewarded video.

#include <string>

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "ui/AudioManager.h"
#include "ui/BonusWindows.h"
#include "ui/UIManager.h"
#include "ui/UiKit.h"

namespace orbalune {

// Does nothing on a node without an Image, and leaves an unchanged key alone.
void SetPictureKey(engine::Node& node, std::string_view key) {
    if (auto* image = node.GetComponent<engine::Image>()) {
        if (image->pictureKey != key) {
            image->pictureKey = std::string(key);
        }
    }
}

// Has to run before Show, which uses the stored nodes, centre and step unchecked. With iconSize
// 100 the slots are 160 wide and 170 apart, leaving a gap of 10.
void PrizeRow::Build(engine::Node& parent, engine::Vec2 at, float iconSize) {
    at_ = at;
    step_ = iconSize * 1.7f;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        items_[i] = &UiKit::Box(parent, "Prize_" + std::to_string(i), UiKit::kCentre, at,
                                {iconSize * 1.6f, iconSize * 1.6f});
        UiKit::PictureBox(*items_[i], "Slot", "booster_slot", {0.0f, iconSize * 0.15f},
                          {iconSize * 1.3f, iconSize * 1.3f});
        icons_[i] = &UiKit::PictureBox(*items_[i], "Icon", "coin", {0.0f, iconSize * 0.15f},
                                       {iconSize, iconSize});
        amounts_[i] = &UiKit::Label(*items_[i], "Amount", "0", {0.0f, -iconSize * 0.6f},
                                    {iconSize * 1.6f, iconSize * 0.5f}, iconSize * 0.42f, "number");
        items_[i]->SetActive(false);
    }
}

void PrizeRow::Show(std::span<const RewardTables::RewardPrize> prizes, int multiplier) {
    int shown = 0;
    for (const auto& prize : prizes) {
        shown += prize.reward != EReward::NONE ? 1 : 0;
    }
    // Centres the row: with a step of 170, three prizes stand at -170, 0 and 170, and two at -85
    // and 85.
    float x = -0.5f * step_ * static_cast<float>(shown - 1);
    // Advances only for prizes drawn, so a NONE entry leaves no gap in the row.
    std::size_t slot = 0;
    for (const auto& prize : prizes) {
        if (prize.reward == EReward::NONE || slot >= items_.size()) {
            continue;
        }
        const int amount = prize.amount * multiplier;
        SetPictureKey(*icons_[slot], RewardTables::PrizePicture(prize.reward));
        amounts_[slot]->text->text =
            prize.reward == EReward::COIN ? std::to_string(amount) : "x" + std::to_string(amount);
        items_[slot]->rect->anchoredPosition = at_ + engine::Vec2{x, 0.0f};
        items_[slot]->SetActive(true);
        x += step_;
        ++slot;
    }
    // Slots still visible from an earlier, longer row must be hidden.
    for (; slot < items_.size(); ++slot) {
        items_[slot]->SetActive(false);
    }
}

// Returning true means the request was accepted, not that a reward was earned: onRewarded runs
// from the callback, and only for a REWARDED result.
bool RequestRewardVideo(UIManager& ui, ERewardVideoSlot slot, std::function<void()> onRewarded) {
    IAdNetwork* ads = ui.adNetwork;
    const bool started =
        ads != nullptr && ads->IsRewardVideoReady() &&
        ads->RequestRewardVideo(slot, [done = std::move(onRewarded)](ERewardVideoResult result) {
            // An empty function is skipped, since calling it would throw.
            if (result == ERewardVideoResult::REWARDED && done) {
                done();
            }
        });
    // Covers a missing ad interface, no video ready and a refused request alike.
    if (!started) {
        if (ui.audioManager != nullptr) {
            ui.audioManager->ErrorSoundPlay();
        }
        if (ui.showToast) {
            ui.showToast(ui.Text(StringRow::kNoVideo, "No video is available right now."));
        }
    }
    return started;
}

}  // namespace orbalune
