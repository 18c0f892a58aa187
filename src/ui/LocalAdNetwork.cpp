/*
 * Plays rewarded videos, interstitials and a banner from the game's own promotions, reporting the
 * steps to the listener as an ad network would. Build makes the two windows and the strip; later
 * calls set the flags that the windows' shownWhen reads, fill in the next promotion and slide the
 * window in or out. The countdown has no timer of its own: the video window's refresh drives Tick.
 * Loads and videos are refused until Init has run. Both windows share front_, the name of the
 * window to return to.
 */
#include "ui/LocalAdNetwork.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/Runtime.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/store/PreferenceStore.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "ui/BonusWindows.h"
#include "ui/LanguageManager.h"
#include "ui/LevelMapButton.h"
#include "ui/MainPopups.h"
#include "ui/PlayWindows.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"
#include "ui/UiKit.h"

namespace orbalune {

namespace {

constexpr engine::Color kBannerTint{0.16f, 0.09f, 0.30f, 0.96f};
constexpr int kPromotions = 3;

}  // namespace

void LocalAdNetwork::Build(engine::Node& canvas, engine::Node* playBottom) {
    UIWindow& window =
        MakeWindow(ui_, canvas, "sponsored", {900.0f, 1000.0f}, "Sponsored", StringRow::kSponsored);
    window_ = &window;
    engine::Node& panel = PanelOf(window);
    videoPicture_ = &UiKit::PictureBox(panel, "Picture", "title_orb", {0.0f, 200.0f}, {300, 300});
    videoText_ = &UiKit::Label(panel, "Promotion", "", {0.0f, -0.0f}, {820.0f, 110.0f}, 40.0f);
    engine::Node& count =
        UiKit::Label(panel, "Countdown", "5", {0.0f, -130.0f}, {800.0f, 90.0f}, 52.0f, "title");
    engine::Button& close = UiKit::MakeButton(
        panel, "CloseButton", "button_violet", {0.0f, -320.0f}, {420.0f, 150.0f},
        [this] { Close(); }, "icon_close", "Close", StringRow::kClose, ui_.languageManager);
    window.backButton = &close;
    window.shownWhen = [this] { return showing_; };
    // Advances the countdown and then draws it, in unscaled time so that a changed game speed does
    // not alter its length. Rounding up shows 4.2 seconds as 5 and 0.3 as 1, so the number never
    // reads 0 before the reward is due. count and close are captured by reference, so their nodes
    // must live as long as this callback.
    window.refresh = [this, &count, &close] {
        Tick(ui_.runtime != nullptr ? ui_.runtime->time().unscaledDeltaTime() : 0.0f);
        const bool done = left_ <= 0.0f;
        count.text->text =
            done ? ui_.Text(StringRow::kThanksForWatching, "Thanks for watching!")
                 : LanguageManager::Fill(ui_.Text(StringRow::kRewardIn, "Reward in {0} s"),
                                         std::to_string(static_cast<int>(std::ceil(left_))));
        SetPictureKey(*close.node().FindChild("Icon"), done ? "icon_check" : "icon_close");
    };

    UIWindow& between = MakeWindow(ui_, canvas, "interstitial", {900.0f, 900.0f}, "Sponsored",
                                   StringRow::kSponsored);
    interstitialWindow_ = &between;
    engine::Node& promo = PanelOf(between);
    interstitialPicture_ =
        &UiKit::PictureBox(promo, "Picture", "title_orb", {0.0f, 150.0f}, {320, 320});
    interstitialText_ =
        &UiKit::Label(promo, "Promotion", "", {0.0f, -80.0f}, {820.0f, 120.0f}, 44.0f);
    engine::Button& leave = UiKit::MakeButton(
        promo, "CloseButton", "button_violet", {0.0f, -280.0f}, {420.0f, 150.0f},
        [this] { CloseInterstitial(); }, "icon_close", "Close", StringRow::kClose,
        ui_.languageManager);
    between.backButton = &leave;
    between.shownWhen = [this] { return interstitialShowing_; };

    playBottom_ = playBottom;
    // Without a bottom group there is no strip: banner_ stays null, and ShowBanner then records
    // its flag and does nothing more.
    if (playBottom_ != nullptr) {
        // Below the bottom group's lower edge: the group is lifted by the strip's height while
        // the banner shows, so nothing of the play screen is covered.
        engine::Node& strip = UiKit::Box(*playBottom_, "AdBanner", {0.5f, 0.0f},
                                         {0.0f, -0.5f * kBannerHeight}, {1080.0f, kBannerHeight});
        // Anchors at both bottom corners with a sizeDelta width of 0 make the strip as wide as the
        // group, in place of the fixed 1080 given above.
        strip.rect->anchorMin = {0.0f, 0.0f};
        strip.rect->anchorMax = {1.0f, 0.0f};
        strip.rect->sizeDelta = {0.0f, kBannerHeight};
        UiKit::Picture(strip, "", kBannerTint);
        bannerPicture_ =
            &UiKit::PictureBox(strip, "Picture", "title_orb", {0.0f, 0.5f}, {70, 0}, {72, 72});
        bannerText_ = &UiKit::Label(strip, "Promotion", "", {0.0f, 0.0f}, {820.0f, 80.0f}, 34.0f);
        banner_ = &strip;
        strip.SetActive(false);
    }
}

void LocalAdNetwork::Event(std::string_view callback) const {
    if (listener_ != nullptr) {
        listener_->AdEvent(callback, {});
    }
}

void LocalAdNetwork::ValidateIntegration() {
    ORB_LOG("local ads: the game's own content, no network");
}

void LocalAdNetwork::Init(std::string_view /*appKey*/, std::span<const AdUnit> units) {
    // Set before the event, so a listener that asks for availability from inside the callback
    // already finds a video.
    initialized_ = true;
    ORB_LOG("started with " + std::to_string(units.size()) + " ad units");
    Event("RewardedVideoAvailabilityChangedEvent");
}

// One counter serves videos, interstitials and banners alike, so the turn moves on whichever ad
// asks: 0, 1, 2, then 0 again. The third promotion is worked out afresh from the cleared level; a
// missing game manager or store counts as level 0.
LocalAdNetwork::Promotion LocalAdNetwork::NextPromotion() {
    const int which = promotion_;
    promotion_ = (promotion_ + 1) % kPromotions;
    if (which == 0) {
        return {"icon_calendar", ui_.Text(96, "Play the daily puzzle for a special reward!")};
    }
    if (which == 1) {
        return {"icon_lucky_wheel", ui_.Text(152, "Spin the wheel once a day for a prize!")};
    }
    const GameManager* gm = ui_.gameManager;
    const int clear = gm != nullptr && gm->preferenceStore != nullptr
                          ? gm->preferenceStore->Get(PrefKeys::kClearLevel)
                          : 0;
    const int next = LevelButtonManager::NextLevel(clear, gm != nullptr ? gm->levelCount : 0);
    // The lower bound of 1 keeps the text from naming level 0 or a negative one.
    return {"level_node_current",
            LanguageManager::Fill(ui_.Text(StringRow::kNextLevelWaiting, "Level {0} is waiting!"),
                                  std::to_string(std::max(1, next)))};
}

// Refused before Init and while a video is already showing; the listener then gets the failure
// event, and neither the countdown nor the promotion turn changes.
void LocalAdNetwork::ShowRewardedVideo() {
    if (!IsRewardedVideoAvailable()) {
        if (listener_ != nullptr) {
            listener_->AdEvent("RewardedVideoAdShowFailedEvent", "no video");
        }
        return;
    }
    showing_ = true;
    left_ = kVideoSeconds;
    const Promotion promotion = NextPromotion();
    promotionText_ = promotion.text;
    if (videoPicture_ != nullptr) {
        SetPictureKey(*videoPicture_, promotion.picture);
        videoText_->text->text = promotion.text;
    }
    // Read before OpenWindow, so that it names the covered window and not the ad's own.
    front_ = ui_.FrontWindow();
    ui_.OpenWindow("sponsored");
    if (window_ != nullptr) {
        ui_.SlideWindow(*window_, true);
    }
    Event("RewardedVideoAdOpenedEvent");
    Event("RewardedVideoAdStartedEvent");
}

void LocalAdNetwork::Tick(float dt) {
    if (showing_ && left_ > 0.0f) {
        // Clamped at exactly 0, which is what the refresh and Close test for: 0.01 left with a
        // step of 0.016 gives 0, not a negative rest.
        left_ = std::max(0.0f, left_ - dt);
    }
}

// Ends the video and settles the reward. The listener hears ended, rewarded and closed in that
// order, or closed alone when time was left. A second call finds showing_ false and returns, so
// one showing pays at most once.
void LocalAdNetwork::Close() {
    if (!showing_) {
        return;
    }
    showing_ = false;
    // The countdown running out and Finish both leave left_ at 0, so either one earns the reward.
    const bool rewarded = left_ <= 0.0f;
    if (window_ != nullptr) {
        ui_.SlideWindow(*window_, false);
    }
    // The covered window is in front again before its prize arrives.
    ui_.OpenWindow(front_);
    if (rewarded) {
        Event("RewardedVideoAdEndedEvent");
        if (listener_ != nullptr) {
            listener_->RewardedVideoAdRewardedEvent("Reward", 1);
        }
    }
    if (listener_ != nullptr) {
        listener_->RewardedVideoAdClosedEvent();
    }
}

// Does nothing while a loaded interstitial is still waiting, so the ready event comes once per
// load. Loading the next one while another is on screen is allowed.
void LocalAdNetwork::LoadInterstitial() {
    if (!initialized_ || interstitialLoaded_) {
        return;
    }
    interstitialLoaded_ = true;
    Event("InterstitialAdReadyEvent");
}

void LocalAdNetwork::ShowInterstitial() {
    if (!interstitialLoaded_ || interstitialShowing_) {
        if (listener_ != nullptr) {
            listener_->InterstitialAdShowFailedEvent(509, "no interstitial loaded");
        }
        return;
    }
    // Each load is good for one showing; another LoadInterstitial is needed before the next.
    interstitialLoaded_ = false;
    interstitialShowing_ = true;
    const Promotion promotion = NextPromotion();
    promotionText_ = promotion.text;
    if (interstitialPicture_ != nullptr) {
        SetPictureKey(*interstitialPicture_, promotion.picture);
        interstitialText_->text->text = promotion.text;
    }
    front_ = ui_.FrontWindow();
    ui_.OpenWindow("interstitial");
    if (interstitialWindow_ != nullptr) {
        ui_.SlideWindow(*interstitialWindow_, true);
    }
    Event("InterstitialAdOpenedEvent");
    Event("InterstitialAdShowSucceededEvent");
}

void LocalAdNetwork::CloseInterstitial() {
    if (!interstitialShowing_) {
        return;
    }
    // Cleared before the listener is told, so it may show the next loaded interstitial from its
    // closed callback.
    interstitialShowing_ = false;
    if (interstitialWindow_ != nullptr) {
        ui_.SlideWindow(*interstitialWindow_, false);
    }
    ui_.OpenWindow(front_);
    if (listener_ != nullptr) {
        listener_->InterstitialAdClosedEvent();
    }
}

// Loading also shows the banner at once. Every successful call takes the next promotion, so
// loading again changes what the strip displays.
void LocalAdNetwork::LoadBanner() {
    if (!initialized_) {
        if (listener_ != nullptr) {
            listener_->BannerAdLoadFailedEvent(508, "not started");
        }
        return;
    }
    const Promotion promotion = NextPromotion();
    if (bannerPicture_ != nullptr) {
        SetPictureKey(*bannerPicture_, promotion.picture);
        bannerText_->text->text = promotion.text;
    }
    ShowBanner(true);
    if (listener_ != nullptr) {
        listener_->BannerAdLoadedEvent();
    }
}

void LocalAdNetwork::ShowBanner(bool show) {
    bannerShown_ = show;
    if (banner_ == nullptr || playBottom_ == nullptr) {
        return;
    }
    banner_->SetActive(show);
    // Raises the group's lower edge by 96 units or puts it back to 0. The strip hangs below that
    // edge and so fills the space this opens.
    playBottom_->rect->Stretch({0.0f, show ? kBannerHeight : 0.0f}, {});
}

}  // namespace orbalune
