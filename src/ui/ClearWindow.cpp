// The clear popup (a banner while the remaining shots fly off) and "clear": level and score,
// the stars popping in one by one, next, retry and back to the map.

#include <array>

#include "engine/Runtime.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "game/GameManager.h"
#include "ui/PlayWindows.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"
#include "ui/UiKit.h"

namespace orbalune {

namespace {

// The window slides in, then one star every 0.4 s (the game's clear timing).
constexpr float kFirstStarDelay = 0.8f;
constexpr float kStarInterval = 0.4f;
constexpr float kStarPop = 0.25f;
constexpr std::array<const char*, 3> kStarSounds = {"star_0", "star_1", "star_2"};

struct ClearStars {
    std::array<engine::Node*, 3> star{};
    std::array<engine::Node*, 3> box{};
    float shownFor = 0.0f;
};

}  // namespace

void BuildClearPopup(UIManager& ui, engine::Node& overlay) {
    MakeBanner(ui, overlay, "clear_popup", "Level Clear!", 35);
}

void BuildClearWindow(UIManager& ui, engine::Node& overlay) {
    UIWindow& window = MakeWindow(ui, overlay, "clear", {860, 900}, "Level Clear!", 35);
    engine::Node& panel = PanelOf(window);
    auto stars = std::make_shared<ClearStars>();
    for (std::size_t i = 0; i < 3; ++i) {
        const float x = -190.0f + 190.0f * static_cast<float>(i);
        const engine::Vec2 at{x, i == 1 ? 260.0f : 230.0f};
        stars->box[i] = &UiKit::PictureBox(panel, "StarBox_" + std::to_string(i), "star_off",
                                           {0.5f, 0.5f}, at, {170, 170});
        stars->star[i] = &UiKit::PictureBox(panel, "Star_" + std::to_string(i), "star_on",
                                            {0.5f, 0.5f}, at, {170, 170});
        stars->star[i]->SetActive(false);
    }
    engine::Node& level =
        UiKit::Label(panel, "LevelLabel", "Level 1", {0, 100}, {760, 80}, 48, "title");
    level.text->color = UiKit::kTextGold;
    engine::Node& score =
        UiKit::Label(panel, "ScoreLabel", "Score : 0", {0, 20}, {760, 80}, 48, "score");
    engine::Button& next = UiKit::MakeButton(
        panel, "NextButton", "button_gold", {0, -130}, {520, 150},
        [&ui] { ui.popups()->OnButton_Game_Clear_Next(); }, "icon_play", "Next", 8,
        ui.languageManager);
    engine::Button& retry = UiKit::MakeButton(
        panel, "RetryButton", "button_violet", {-140, -300}, {260, 140},
        [&ui] { ui.popups()->OnButton_Game_Clear_Retry(); }, "icon_retry");
    engine::Button& close = UiKit::MakeButton(
        panel, "CloseButton", "button_violet", {140, -300}, {260, 140},
        [&ui] { ui.popups()->OnButton_Game_Clear_Close(); }, "icon_home");
    window.backButton = &close;
    // A daily-mission level ends with OK alone.
    engine::Button& ok = UiKit::MakeButton(
        panel, "OkButton", "button_gold", {0, -270}, {520, 150},
        [&ui] { ui.popups()->OnButton_Game_Clear_Close(); }, "icon_check", "OK", 3,
        ui.languageManager);
    ok.node().SetActive(false);
    window.onShow = [stars] { stars->shownFor = 0.0f; };
    window.refresh = [&ui, stars, &level, &score, &next, &retry, &close, &ok, &window] {
        const GameManager* gm = ui.gameManager;
        if (gm == nullptr) {
            return;
        }
        const bool daily = gm->dailyMissionType > 0;
        // "{0} {1}": the word for level and the number; the daily title in a daily level.
        level.text->text = daily ? ui.Text(95, "Daily Puzzle")
                                 : ui.Text(5, "Level") + " " + std::to_string(gm->level);
        score.SetActive(!daily);
        score.text->text = ui.Text(36, "Score") + " : " + std::to_string(gm->score);
        if (ok.node().activeSelf() != daily || next.node().activeSelf() == daily) {
            next.node().SetActive(!daily);
            retry.node().SetActive(!daily);
            close.node().SetActive(!daily);
            ok.node().SetActive(daily);
            window.backButton = daily ? &ok : &close;
            // A daily-mission level earns no stars: no empty boxes either.
            for (engine::Node* box : stars->box) {
                box->SetActive(!daily);
            }
        }
        // The stars pop in on game time, so they keep step with the clear sequence.
        const float dt = ui.runtime != nullptr ? ui.runtime->time().deltaTime() : 0.0f;
        stars->shownFor += dt;
        for (std::size_t i = 0; i < stars->star.size(); ++i) {
            engine::Node& star = *stars->star[i];
            const float t =
                stars->shownFor - kFirstStarDelay - kStarInterval * static_cast<float>(i);
            const bool on =
                static_cast<int>(i) < gm->starCount && (ui.runtime == nullptr || t >= 0.0f);
            if (star.activeSelf() != on) {
                star.SetActive(on);
                if (on) {
                    ui.PlaySound(kStarSounds[i]);
                }
            }
            // Lands big and settles.
            const float k = ui.runtime == nullptr ? 1.0f : std::min(t / kStarPop, 1.0f);
            const float s = on ? 1.6f - 0.6f * k : 1.0f;
            star.localScale = {s, s};
        }
    };
}

}  // namespace orbalune
