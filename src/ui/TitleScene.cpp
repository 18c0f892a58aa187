#include "ui/TitleScene.h"

#include <algorithm>
#include <string>

#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "ui/LanguageManager.h"
#include "ui/ObjectRotate.h"
#include "ui/UiKit.h"

namespace orbalune {

namespace {

namespace Kit = UiKit;

constexpr int kRowLoading = 80;
constexpr float kGaugeWidth = 760.0f;

// Where the moon of the menu background sits above the picture's centre, at its own size.
constexpr float kMoonHeight = 563.0f;

}  // namespace

void TitleScene::Build(engine::Vec2 canvasSize, engine::Vec2 screenPixels) {
    engine::Node& self = node();
    if (!self.rect) {
        self.rect.emplace();
        self.rect->Stretch();
    }

    // The title panel: the menu's sea under the moon, the game's name and the loading gauge.
    titlePanel = &Kit::Fill(self, "TitlePanel");
    Kit::Picture(*titlePanel, "", engine::Color{0.03f, 0.02f, 0.1f, 1.0f}).raycastTarget = true;
    engine::Node& bg =
        Kit::PictureBox(*titlePanel, "Background", "bg_menu", {}, {1080.0f, 2400.0f});
    background.backgroundImage = &bg;
    background.SetResolution(screenPixels.x > 0.0f ? screenPixels : canvasSize, canvasSize);
    const float cover = background.CanvasSize().x / 1080.0f;
    // The orbs ring the background's own moon, which glows round the picture's, turning slowly.
    Kit::PictureBox(*titlePanel, "Orbs", "title_orb", {0.0f, kMoonHeight * cover}, {760.0f, 760.0f})
        .AddComponent<ObjectRotate>();
    Kit::Label(*titlePanel, "Name", "ORBALUNE", {0.0f, 20.0f}, {1000.0f, 190.0f}, 150.0f,
               Kit::MenuText(Kit::kMenuTextGold, "display"));
    Kit::Label(*titlePanel, "Tagline", "Bubbles under the moon", {0.0f, -100.0f}, {900.0f, 80.0f},
               50.0f, Kit::MenuText(engine::Color{0.86f, 0.84f, 1.0f, 1.0f}, "body"));

    engine::Node& gauge = Kit::Box(*titlePanel, "LoadingGauge", {0.5f, 0.0f}, {0.0f, 300.0f},
                                   {kGaugeWidth, 64.0f}, Kit::Pivot::AtAnchor);
    Kit::Picture(gauge, "gauge_bg");
    engine::Node& fill =
        Kit::Box(gauge, "Fill", {0.0f, 0.5f}, {}, {kGaugeWidth, 64.0f}, Kit::Pivot::AtAnchor);
    gaugeFill = &Kit::Picture(fill, "gauge_fill");
    gaugeFill->fillMethod = engine::Image::FillMethod::Horizontal;
    gaugeGlow = &Kit::Box(gauge, "Glow", {0.0f, 0.5f}, {}, {110.0f, 110.0f}, Kit::Pivot::AtAnchor);
    gaugeGlow->rect->pivot = {0.5f, 0.5f};
    Kit::Picture(*gaugeGlow, "spark_round", engine::Color{1.0f, 0.95f, 0.7f, 0.9f});
    std::string loading = "Loading...";
    if (languageManager != nullptr && !languageManager->GetString(kRowLoading).empty()) {
        loading = languageManager->GetString(kRowLoading);
    }
    loadingText = &Kit::Label(*titlePanel, "LoadingText", loading, {0.0f, 390.0f}, {700.0f, 80.0f},
                              46.0f, Kit::MenuText(Kit::kTextLight, "body", {0.5f, 0.0f}));
    SetGauge(0.0f);

    // The splash on top: the moon's orbs on the night sky, slid up and away after a moment.
    splash = &Kit::Fill(self, "Splash");
    Kit::Picture(*splash, "", engine::Color{0.05f, 0.03f, 0.16f, 1.0f}).raycastTarget = true;
    Kit::PictureBox(*splash, "Orbs", "title_orb", {0.0f, 80.0f}, {460.0f, 460.0f})
        .AddComponent<ObjectRotate>();
    Kit::Label(*splash, "Name", "ORBALUNE", {0.0f, -260.0f}, {900.0f, 140.0f}, 110.0f,
               Kit::MenuText(Kit::kTextLight, "display"));
}

void TitleScene::SetGauge(float value) {
    gauge_ = std::clamp(value, 0.0f, 1.0f);
    if (gaugeFill != nullptr) {
        gaugeFill->fillAmount = gauge_;
    }
    if (gaugeGlow != nullptr) {
        gaugeGlow->rect->anchoredPosition.x = kGaugeWidth * gauge_;
        gaugeGlow->SetActive(gauge_ > 0.01f && gauge_ < 0.999f);
    }
}

void TitleScene::DestroyPanel() {
    if (titlePanel == nullptr) {
        return;
    }
    SetGauge(1.0f);
    node().DestroyChild(*titlePanel);
    titlePanel = nullptr;
    gaugeFill = nullptr;
    gaugeGlow = nullptr;
    loadingText = nullptr;
}

void TitleScene::SetSplashY(float y) const {
    if (splash != nullptr && splash->rect) {
        splash->rect->anchoredPosition.y = y;
    }
}

void TitleScene::OnDestroy() {
    if (runtime != nullptr) {
        runtime->sequences().StopAll(this);
        runtime->tweens().KillAll(this);
    }
}

void TitleScene::Begin() {
    if (started_ || runtime == nullptr) {
        return;
    }
    started_ = true;
    sequence_ = runtime->sequences().StartSequence(this, TitleSequence());
}

engine::Sequence TitleScene::TitleSequence() {
    // Title scene: the splash for splashTime, slid out over fadeOutTime, then the game scene.
    if (splash != nullptr) {
        splash->SetActive(true);
    }
    // The opaque splash hides the panel: left out of the frames until the splash moves, the
    // first frame draws (and waits for the pictures of) the splash alone.
    if (titlePanel != nullptr && splash != nullptr) {
        titlePanel->SetActive(false);
    }
    co_await engine::WaitRealtime(splashTime);
    if (titlePanel != nullptr) {
        titlePanel->SetActive(true);
    }
    engine::TweenOptions options;
    options.ease = engine::Ease::InBack;
    options.timeMode = engine::TimeMode::Unscaled;
    runtime->tweens().TweenFloat(
        this, 0.0f, 2400.0f, fadeOutTime, [this](float y) { SetSplashY(y); }, std::move(options));
    co_await engine::WaitRealtime(fadeOutTime);
    if (splash != nullptr) {
        splash->SetActive(false);
    }
    ORB_LOG("Load Game Scene");
    gameSceneRequested_ = true;
    if (loadGameScene) {
        loadGameScene();
    }
    if (isAsync) {
        co_await engine::NextFrame();
    }

    // The game scene's boot takes the panel away once the board is built (DestroyPanel); until
    // then the gauge eases toward the build's progress so it never jumps.
    while (titlePanel != nullptr && !(loadingDone && loadingDone())) {
        const float target = loadingProgress ? loadingProgress() : 0.0f;
        SetGauge(gauge_ + (std::max(target, gauge_) - gauge_) * 0.25f + 0.004f);
        co_await engine::NextFrame();
    }
    if (titlePanel != nullptr) {
        SetGauge(1.0f);
        co_await engine::NextFrame();
        titlePanel->SetActive(false);
        co_await engine::NextFrame();
        DestroyPanel();
    }
    finished_ = true;
    ORB_LOG("Title Done");
    if (onFinished) {
        onFinished();
    }
}

}  // namespace orbalune
