/*
 * Builds a hidden "not enough coins" notice on a window's panel, then finds it again by node name
 * to show it or report whether it is up. No pointer is kept between calls, so Add, Show and Shown
 * agree only through kNodeName and the window's panel. Show gives its sound and vibration even
 * when the window has no note.
 */
#include "ui/CoinNote.h"

#include <utility>

#include "engine/scene/Node.h"
#include "game/GameManager.h"
#include "ui/AudioManager.h"
#include "ui/LanguageManager.h"
#include "ui/PlayWindows.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"
#include "ui/UiKit.h"

namespace orbalune {

namespace {

constexpr engine::Color kWarning{1.0f, 0.55f, 0.45f, 1.0f};

// A window without a panel yields null, and both callers test the result before using it.
engine::Node* NoteOf(const UIWindow& window) {
    return window.panel != nullptr ? window.panel->FindChild(CoinNote::kNodeName) : nullptr;
}

}  // namespace

namespace CoinNote {

engine::Node& Add(UIManager& ui, UIWindow& window, engine::Vec2 position) {
    engine::Node& note =
        UiKit::Box(PanelOf(window), kNodeName, UiKit::kCentre, position, {760.0f, 170.0f});
    UiKit::TextStyle warning;
    warning.color = kWarning;
    UiKit::Label(note, "Short", "Not enough coins.", {0.0f, 40.0f}, {760.0f, 60.0f}, 40.0f, warning,
                 StringRow::kNotEnoughCoins, ui.languageManager);
    UiKit::Label(note, "Where",
                 "Get free coins from the Free Coins button and the Lucky Wheel on "
                 "the map.",
                 {0.0f, -35.0f}, {760.0f, 110.0f}, 30.0f, "body", StringRow::kCoinSources,
                 ui.languageManager);
    note.SetActive(false);
    // Each opening starts without the note of an earlier refusal.
    window.onShow = [before = std::move(window.onShow), &note] {
        // The window's earlier onShow is moved into this handler and runs after the hide.
        // Assigning window.onShow outright after Add would drop the hide.
        note.SetActive(false);
        if (before) {
            before();
        }
    };
    return note;
}

void Show(UIManager& ui, UIWindow& window) {
    if (ui.audioManager != nullptr) {
        ui.audioManager->ErrorSoundPlay();
    }
    if (ui.gameManager != nullptr) {
        ui.gameManager->VibrationLight();
    }
    if (engine::Node* note = NoteOf(window)) {
        note->SetActive(true);
    }
}

bool Shown(const UIWindow& window) {
    const engine::Node* note = NoteOf(window);
    return note != nullptr && note->activeSelf();
}

}  // namespace CoinNote

}  // namespace orbalune
