// The settings switches: sound, music, vibration, notifications and the colour-blind marks,
// stored as 1 (on) or 0 (off), absent meaning on, and applied at start and after each switch.

#include <vector>

#include "engine/scene/Node.h"
#include "engine/services/IAudio.h"
#include "engine/store/PreferenceStore.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "services/IPushManager.h"
#include "ui/UIManager.h"

namespace orbalune {

namespace {

// Keeps the two lists opposite: whatever is active among the on nodes is inactive among the off
// nodes. Null entries are skipped and empty lists do nothing, so a switch may have only one of its
// pictures.
void ShowSwitch(const std::vector<engine::Node*>& onObjects,
                const std::vector<engine::Node*>& offObjects, bool on) {
    for (engine::Node* node : onObjects) {
        if (node != nullptr) {
            node->SetActive(on);
        }
    }
    for (engine::Node* node : offObjects) {
        if (node != nullptr) {
            node->SetActive(!on);
        }
    }
}

// How a switch confirms that it was turned on; turning one off gives no feedback.
enum class Feedback { Pop, Vibration };

// Off when on or never set; otherwise on, and the player hears or feels that it is.
void Toggle(UIManager& ui, const engine::IntKey& key, Feedback feedback) {
    engine::PreferenceStore* store =
        ui.gameManager != nullptr ? ui.gameManager->preferenceStore : nullptr;
    // With no game manager or no store there is nowhere to keep the choice, so the press changes
    // nothing and stays silent.
    if (store == nullptr) {
        return;
    }
    if (store->Get(key) == PrefKeys::kToggleOn) {
        store->Set(key, PrefKeys::kToggleOff);
        // OptionSet reads the store again, so the new value has to be written before this call.
        ui.OptionSet();
        return;
    }
    store->Set(key, PrefKeys::kToggleOn);
    // Applied before the feedback: when the sound switch itself goes on, the effects are unmuted
    // by the time the pop is played.
    ui.OptionSet();
    if (feedback == Feedback::Vibration) {
        // The game manager can't be null here, since the store was reached through it.
        ui.gameManager->VibrationMedium();
    } else {
        ui.PlaySound(UIManager::kPopSound);
    }
}

}  // namespace

// Rebuilds every switch from the store, not only the one just pressed, so the flags, the pictures
// and the audio, push and colour-blind receivers are all brought in line on each call.
void UIManager::OptionSet() {
    const engine::PreferenceStore* store =
        gameManager != nullptr ? gameManager->preferenceStore : nullptr;
    const auto read = [store](const engine::IntKey& key) {
        // Without a store every switch reads as on.
        return store == nullptr || PrefKeys::IsToggleOn(store->Get(key));
    };
    soundOn = read(PrefKeys::kSoundOn);
    musicOn = read(PrefKeys::kMusicOn);
    ShowSwitch(soundOnObject, soundOffObject, soundOn);
    if (audio != nullptr) {
        // Sound silences both players; music silences the music player alone.
        audio->SetEffectsMuted(!soundOn);
        // With sound off and music on this gives true || false, so the music is muted while
        // musicOn stays true and its switch still shows on.
        audio->SetMusicMuted(!soundOn || !musicOn);
    }
    vibrationOn = read(PrefKeys::kVibrationOn);
    ShowSwitch(vibrationOnObject, vibrationOffObject, vibrationOn);
    notificationOn = read(PrefKeys::kNotificationOn);
    ShowSwitch(notificationOnObject, notificationOffObject, notificationOn);
    if (pushManager != nullptr) {
        // Sent on every call, so pressing an unrelated switch repeats the current notification
        // choice.
        pushManager->PushAgree(notificationOn);
    }
    ShowSwitch(musicOnObject, musicOffObject, musicOn);
    blindOn = read(PrefKeys::kBlindOn);
    ShowSwitch(blindOnObject, blindOffObject, blindOn);
    if (onBlindChanged) {
        onBlindChanged(blindOn);
    }
}

void UIManager::SoundOnOff() {
    Toggle(*this, PrefKeys::kSoundOn, Feedback::Pop);
}

void UIManager::VibrationOnOff() {
    Toggle(*this, PrefKeys::kVibrationOn, Feedback::Vibration);
}

void UIManager::NotificationOnOff() {
    Toggle(*this, PrefKeys::kNotificationOn, Feedback::Pop);
}

void UIManager::MusicOnOff() {
    Toggle(*this, PrefKeys::kMusicOn, Feedback::Pop);
}

void UIManager::BlindOnOff() {
    Toggle(*this, PrefKeys::kBlindOn, Feedback::Pop);
}

}  // namespace orbalune
