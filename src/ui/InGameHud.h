#pragma once

#include <array>
#include <string>

namespace orbalune {

namespace engine {
class Button;
class Image;
class Node;
}  // namespace engine

class UIManager;

// The play screen's permanent overlay ("in_game"): the top bar with the level, the pause
// button, the score with its gauge and star marks, the three top stars and the coins; the
// bottom row with the four booster buttons (stock, "+" or lock, gauge fill and full mask), the
// shots left, the swap and guide-line buttons; the combo label and popup; the boss or treasure
// group with its hit-point bar and regeneration count. It draws from the game's state each
// frame and owns no state of the game.
class InGameHud {
public:
    // The overlay's first four children, in this order (the pause check counts on them).
    static constexpr const char* kTop = "Top";
    static constexpr const char* kBottom = "Bottom";
    static constexpr const char* kCombo = "Combo";
    static constexpr const char* kHitTarget = "HitTarget";
    // Seconds the combo popup stays up after a combo step.
    static constexpr float kComboPopupTime = 1.0f;

    InGameHud(UIManager& ui, engine::Node& overlay);

    // Redraws every part from the game's state.
    void Refresh();
    // Moves the booster buttons for the screen shape.
    void ApplyScreenShape();

    struct BoosterButton {
        engine::Node* node = nullptr;
        engine::Button* button = nullptr;
        engine::Image* picture = nullptr;
        engine::Image* gaugeFill = nullptr;  // bomb and laser only
        engine::Node* fullMask = nullptr;    // bomb and laser only
        engine::Node* countBadge = nullptr;
        engine::Node* countLabel = nullptr;
        engine::Node* lock = nullptr;
        float defaultX = 0.0f;
    };

    engine::Node* top = nullptr;
    engine::Node* bottom = nullptr;
    engine::Node* combo = nullptr;
    engine::Node* hitTarget = nullptr;

    engine::Node* levelLabel = nullptr;
    engine::Button* pauseButton = nullptr;
    engine::Node* scoreLabel = nullptr;
    engine::Image* scoreGauge = nullptr;
    std::array<engine::Node*, 3> starMarks{};
    std::array<engine::Image*, 3> topStars{};
    engine::Node* coinLabel = nullptr;
    engine::Node* boosterPanel = nullptr;
    std::array<BoosterButton, 4> boosters{};
    engine::Button* cancelButton = nullptr;
    engine::Node* shotsLabel = nullptr;
    engine::Button* shotsButton = nullptr;
    engine::Button* swapButton = nullptr;
    engine::Button* guideButton = nullptr;
    engine::Image* guideIcon = nullptr;
    engine::Node* comboLabel = nullptr;
    engine::Node* comboPopup = nullptr;
    engine::Image* targetPicture = nullptr;
    engine::Image* hpFill = nullptr;
    engine::Node* hpLabel = nullptr;
    engine::Node* regenLabel = nullptr;

    // Seconds the combo popup has left, and the combo it shows.
    float comboPopupLeft = 0.0f;
    int shownCombo = 0;

private:
    void BuildTop();
    void BuildBottom();
    void BuildCombo();
    void BuildHitTarget();
    void RefreshBoosters();
    void RefreshHitTarget();

    UIManager& ui_;
    engine::Node& overlay_;
};

}  // namespace orbalune
