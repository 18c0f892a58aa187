#include "ui/LocalAdNetwork.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/Runtime.h"
#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "ui/BonusWindows.h"
#include "ui/LanguageManager.h"
#include "ui/PlayWindows.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"
#include "ui/UiKit.h"

namespace orbalune {

void LocalAdNetwork::Build(engine::Node& canvas) {
    UIWindow& window =
        MakeWindow(ui_, canvas, "sponsored", {900.0f, 1000.0f}, "Sponsored", StringRow::kSponsored);
    window_ = &window;
    engine::Node& panel = PanelOf(window);
    UiKit::PictureBox(panel, "Picture", "title_orb", {0.0f, 180.0f}, {360.0f, 360.0f});
    engine::Node& count =
        UiKit::Label(panel, "Countdown", "5", {0.0f, -90.0f}, {800.0f, 90.0f}, 52.0f, "title");
    engine::Button& close = UiKit::MakeButton(
        panel, "CloseButton", "button_violet", {0.0f, -320.0f}, {420.0f, 150.0f},
        [this] { Close(); }, "icon_close", "Close", StringRow::kClose, ui_.languageManager);
    window.backButton = &close;
    window.shownWhen = [this] { return showing_; };
    window.refresh = [this, &count, &close] {
        Tick(ui_.runtime != nullptr ? ui_.runtime->time().unscaledDeltaTime() : 0.0f);
        const bool done = left_ <= 0.0f;
        count.text->text =
            done ? ui_.Text(StringRow::kThanksForWatching, "Thanks for watching!")
                 : LanguageManager::Fill(ui_.Text(StringRow::kRewardIn, "Reward in {0} s"),
                                         std::to_string(static_cast<int>(std::ceil(left_))));
        SetPictureKey(*close.node().FindChild("Icon"), done ? "icon_check" : "icon_close");
    };
}

bool LocalAdNetwork::RequestRewardVideo(ERewardVideoSlot slot, RewardVideoDone onDone) {
    if (showing_) {
        return false;
    }
    ORB_LOG("Video_Ads_Show : " + std::to_string(static_cast<int>(slot)));
    showing_ = true;
    left_ = kVideoSeconds;
    slot_ = slot;
    onDone_ = std::move(onDone);
    front_ = ui_.currentWindow;
    ui_.OpenWindow("sponsored");
    if (window_ != nullptr) {
        ui_.SlideWindow(*window_, true);
    }
    return true;
}

void LocalAdNetwork::Tick(float dt) {
    if (showing_ && left_ > 0.0f) {
        left_ = std::max(0.0f, left_ - dt);
    }
}

void LocalAdNetwork::Close() {
    if (!showing_) {
        return;
    }
    showing_ = false;
    const bool rewarded = left_ <= 0.0f;
    ORB_LOG(std::string(rewarded ? "Get Reward : " : "Closed early : ") +
            std::to_string(static_cast<int>(slot_)));
    if (window_ != nullptr) {
        ui_.SlideWindow(*window_, false);
    }
    // The covered window is in front again before its prize arrives.
    ui_.OpenWindow(front_);
    RewardVideoDone done = std::move(onDone_);
    onDone_ = nullptr;
    if (done) {
        done(rewarded ? ERewardVideoResult::REWARDED : ERewardVideoResult::NOT_REWARDED);
    }
}

}  // namespace orbalune
