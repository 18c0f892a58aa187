/*
 * Turns game events into clip names for the effects player and picks the one music loop that suits
 * the screen. The effect methods end in Play, which drops a sound when there is no player or the
 * clip name is empty. Music goes through StartMusic, which remembers the current track. The pop
 * sound and FollowScreen share the pitch step and the count of frames since the last pop.
 */
#include "ui/AudioManager.h"

#include "engine/services/IAudio.h"
#include "game/GameManager.h"
#include "ui/UIManager.h"

namespace orbalune {

namespace {

// A pause this long between pops starts the next colour pop at the lowest pitch again.
constexpr int kPopRunGapFrames = 18;

// Gives an empty view for an index outside the table, which Play then ignores: index 3 on the
// three star clips makes no sound.
template <std::size_t N>
std::string_view Pick(const std::array<std::string_view, N>& clips, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N
               ? clips[static_cast<std::size_t>(index)]
               : std::string_view{};
}

}  // namespace

void AudioManager::Play(std::string_view clip, float volume) const {
    if (audio != nullptr && !clip.empty()) {
        audio->PlayEffect(clip, volume);
    }
}

void AudioManager::PopSoundPlay() {
    Play(popSound[popStep_]);
    // Wraps after the last pitch, so a ninth pop in one run is back at pop_0.
    popStep_ = (popStep_ + 1) % popSound.size();
    framesSincePop_ = 0;
}

void AudioManager::BubbleSoundPlay() {
    Play("bubble");
}

void AudioManager::ScrollSoundPlay() {
    Play("scroll");
}

void AudioManager::SpeCialBubbleSoundPlay(int index) {
    Play(Pick(specialBubbleSound, index));
}

void AudioManager::ShootSoundSoundPlay() {
    Play("shoot");
}

void AudioManager::StarSoundPlay(int index) {
    Play(Pick(starSound, index));
}

void AudioManager::BubbleRotateSoundSoundPlay() {
    Play("bubble_rotate");
}

void AudioManager::ClickSoundPlay() {
    Play("click");
}

void AudioManager::GetSoundPlay() {
    Play("get");
}

void AudioManager::ChainSoundPlay() {
    Play("chain");
}

void AudioManager::IceSoundPlay() {
    Play("ice");
}

void AudioManager::BlackHoleSoundPlay() {
    Play("black_hole");
}

void AudioManager::CloudSoundPlay() {
    Play("cloud");
}

void AudioManager::GlueSoundPlay() {
    Play("glue");
}

void AudioManager::ErrorSoundPlay() {
    Play("error");
}

void AudioManager::BS3_SoundPlay(int index) {
    const std::string_view clip = Pick(bubbleShooter3_SFX, index);
    // The volume table is indexed without a check of its own, so this test must come first: a
    // non-empty clip shows that the index is in range.
    if (!clip.empty()) {
        Play(clip, bubble3Volume[static_cast<std::size_t>(index)]);
    }
}

void AudioManager::StarGetSoundPlay() {
    Play("star_get");
}

void AudioManager::ClearSoundPlay() {
    Play("clear");
}

void AudioManager::FailSoundPlay() {
    Play("fail");
}

void AudioManager::BossHitSoundPlay() {
    Play("boss_hit");
}

void AudioManager::BossAttackSoundPlay() {
    Play("boss_attack");
}

void AudioManager::StartMusic(std::string_view track) {
    // FollowScreen asks again each frame; without this return the loop would be stopped and
    // restarted every time.
    if (music_ == track) {
        return;
    }
    // Keeps a view, not a copy, so the track's text must outlive it, as the constants passed here
    // do.
    music_ = track;
    if (audio == nullptr) {
        return;
    }
    audio->StopMusic();
    if (!track.empty()) {
        audio->PlayMusic(track, true);
    }
}

void AudioManager::PlayNormBGSnd() {
    StartMusic(kPlayMusic);
}

void AudioManager::PlayGameBGSnd() {
    StartMusic(kBossMusic);
}

void AudioManager::PlayMenuBGSnd() {
    StartMusic(kMenuMusic);
}

void AudioManager::StopBGSnd() {
    StartMusic({});
}

void AudioManager::FollowScreen(const UIManager& ui, const GameManager& game) {
    // PopSoundPlay sets the count to 0, and the 18th call after it resets the pitch. The count
    // then stays at 18, so the reset happens once per pause.
    if (framesSincePop_ < kPopRunGapFrames && ++framesSincePop_ == kPopRunGapFrames) {
        popStep_ = 0;
    }
    if (ui.mainCanvasShown) {
        PlayMenuBGSnd();
        return;
    }
    // The level's end is heard once, as its banner comes up.
    if (ui.clearPopupShown && !clearShown_) {
        ClearSoundPlay();
    }
    if (ui.failPopupShown && !failShown_) {
        FailSoundPlay();
    }
    // Stored after the checks above, since those compare this frame with the last one.
    clearShown_ = ui.clearPopupShown;
    failShown_ = ui.failPopupShown;
    const bool levelEnded = game.clear || ui.clearWindowShown || ui.clearPopupShown ||
                            ui.failWindowShown || ui.failPopupShown;
    if (!game.inGame || levelEnded) {
        StopBGSnd();
    } else if (game.IsHitTargetMission()) {
        PlayGameBGSnd();
    } else {
        PlayNormBGSnd();
    }
}

}  // namespace orbalune
