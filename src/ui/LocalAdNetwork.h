#pragma once

#include <string>

#include "common/CodeManager.h"
#include "services/IAdPackage.h"

namespace orbalune {

namespace engine {
class Node;
}  // namespace engine

class UIManager;
class UIWindow;

// The ad package of the desktop build: there is no ad network, so every ad shows the game's own
// content (the daily puzzle, the lucky wheel, the next level). A rewarded video is a short
// "sponsored" window with a countdown and a close button: closed before the countdown ends it
// pays nothing, after it the close button collects. An interstitial is a window that can be
// closed at once; the banner is a strip at the bottom of the play screen that lifts the booster
// row above it. Loads succeed at once once the package is started.
class LocalAdNetwork final : public IAdPackage {
public:
    ORB_LOG_CLASS(LocalAdNetwork);

    // Seconds the "video" runs.
    static constexpr float kVideoSeconds = 5.0f;
    // The banner strip's height in canvas units (a phone banner is about this tall).
    static constexpr float kBannerHeight = 96.0f;

    explicit LocalAdNetwork(UIManager& ui) : ui_(ui) {}

    // Builds the video and interstitial windows on the screen's top canvas and the banner on
    // the play screen's bottom group.
    void Build(engine::Node& canvas, engine::Node* playBottom);

    // --- IAdPackage ---
    void SetListener(IAdPackageListener* listener) override { listener_ = listener; }
    [[nodiscard]] std::string AdvertiserId() const override { return {}; }
    void ValidateIntegration() override;
    void Init(std::string_view appKey, std::span<const AdUnit> units) override;
    [[nodiscard]] bool IsInterstitialReady() const override { return interstitialLoaded_; }
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    void LoadBanner() override;
    [[nodiscard]] bool IsRewardedVideoAvailable() const override {
        return initialized_ && !showing_;
    }
    void ShowRewardedVideo() override;
    void OnApplicationPause(bool /*pause*/) override {}

    [[nodiscard]] bool Showing() const { return showing_; }
    [[nodiscard]] bool InterstitialShowing() const { return interstitialShowing_; }
    [[nodiscard]] bool BannerShown() const { return bannerShown_; }
    [[nodiscard]] float SecondsLeft() const { return left_; }
    // The close button: rewarded when the countdown has run out.
    void Close();
    // Runs the countdown out at once (a script that watches the whole video).
    void Finish() { left_ = 0.0f; }
    void CloseInterstitial();
    // What the last ad showed: a picture key and its text.
    [[nodiscard]] const std::string& PromotionText() const { return promotionText_; }

private:
    struct Promotion {
        std::string picture;
        std::string text;
    };
    // The next of the game's own things to show, in turn.
    Promotion NextPromotion();
    void Tick(float dt);
    void ShowBanner(bool show);
    void Event(std::string_view callback) const;

    UIManager& ui_;
    IAdPackageListener* listener_ = nullptr;
    UIWindow* window_ = nullptr;
    UIWindow* interstitialWindow_ = nullptr;
    engine::Node* videoPicture_ = nullptr;
    engine::Node* videoText_ = nullptr;
    engine::Node* interstitialPicture_ = nullptr;
    engine::Node* interstitialText_ = nullptr;
    engine::Node* playBottom_ = nullptr;
    engine::Node* banner_ = nullptr;
    engine::Node* bannerPicture_ = nullptr;
    engine::Node* bannerText_ = nullptr;
    bool initialized_ = false;
    bool showing_ = false;
    bool interstitialLoaded_ = false;
    bool interstitialShowing_ = false;
    bool bannerShown_ = false;
    float left_ = 0.0f;
    int promotion_ = 0;
    std::string promotionText_;
    // The window the ad covered, made current again when it closes.
    std::string front_;
};

}  // namespace orbalune
