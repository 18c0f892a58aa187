#pragma once

#include <functional>
#include <string_view>

#include "common/CodeManager.h"
#include "engine/Sequence.h"
#include "engine/SequenceRunner.h"
#include "engine/Vec2.h"
#include "engine/scene/Component.h"
#include "ui/BackgroundFill.h"

namespace orbalune {

namespace engine {
class Image;
class Node;
class Runtime;
}  // namespace engine

class LanguageManager;

// The title scene ("01.TitleScene"): the splash for a moment, then the game scene is loaded and
// the title panel with its loading gauge stays up until the board is built; then the main screen
// takes over. Both run as one timed sequence on real time.
class TitleScene : public engine::Component {
public:
    ORB_LOG_CLASS(TitleScene);

    static constexpr std::string_view kSceneName = "01.TitleScene";

    float splashTime = 1.5f;
    float fadeOutTime = 0.5f;
    bool isAsync = true;

    engine::Runtime* runtime = nullptr;
    LanguageManager* languageManager = nullptr;
    // Loads the game scene (step 4 of the title sequence).
    std::function<void()> loadGameScene;
    // The board build's progress (0 to 1). Without a game scene to take the panel away
    // (DestroyPanel), loadingDone tells when the build is done.
    std::function<float()> loadingProgress;
    std::function<bool()> loadingDone;
    // Runs once the title panel is gone.
    std::function<void()> onFinished;

    engine::Node* splash = nullptr;
    engine::Node* titlePanel = nullptr;
    engine::Image* gaugeFill = nullptr;
    engine::Node* gaugeGlow = nullptr;
    engine::Node* loadingText = nullptr;
    // The title panel's background, sized for the screen's shape.
    BackgroundFill background;

    // Builds the splash over the title panel under this component's node (a full-screen node of
    // a canvas of canvasSize canvas units on a screen of screenPixels; none: the canvas's own).
    void Build(engine::Vec2 canvasSize, engine::Vec2 screenPixels = {});
    // Takes the title panel away for good (the game scene's boot, once the board is built).
    void DestroyPanel();
    // Starts the title sequence once.
    void Begin();
    void SetGauge(float value);
    [[nodiscard]] bool finished() const { return finished_; }
    [[nodiscard]] bool gameSceneRequested() const { return gameSceneRequested_; }
    [[nodiscard]] float gauge() const { return gauge_; }

protected:
    void OnDestroy() override;

private:
    engine::Sequence TitleSequence();
    void SetSplashY(float y) const;

    engine::SequenceHandle sequence_;
    float gauge_ = 0.0f;
    bool started_ = false;
    bool gameSceneRequested_ = false;
    bool finished_ = false;
};

}  // namespace orbalune
