#pragma once

// The game's sounds by name: one effects player for the short sounds, overlapping, and one
// music player whose loop follows the screen in front (the menu, a level, a boss level,
// nothing at a level's end).

#include <array>
#include <string_view>

#include "board/IBoardAudio.h"

namespace orbalune::engine {
class IAudio;
}

namespace orbalune {

class GameManager;
class UIManager;

class AudioManager : public IBoardAudio {
public:
    // The players (the platform's, or a recording fake); sounds are dropped without one.
    engine::IAudio* audio = nullptr;

    // Clips, by the names the sound generator gives them. The pop has eight pitches that a
    // colour pop walks up step by step.
    static constexpr std::array<std::string_view, 8> popSound{"pop_0", "pop_1", "pop_2", "pop_3",
                                                              "pop_4", "pop_5", "pop_6", "pop_7"};
    static constexpr std::array<std::string_view, 4> specialBubbleSound{"special_0", "special_1",
                                                                        "special_2", "special_3"};
    static constexpr std::array<std::string_view, 3> starSound{"star_0", "star_1", "star_2"};
    static constexpr std::array<std::string_view, 7> bubbleShooter3_SFX{
        "bs3_0", "bs3_1", "bs3_2", "bs3_3", "bs3_4", "bs3_5", "bs3_6"};
    std::array<float, 7> bubble3Volume{0.9f, 1.0f, 0.8f, 0.8f, 0.9f, 0.8f, 1.0f};
    static constexpr std::string_view kMenuMusic = "music_menu";
    static constexpr std::string_view kPlayMusic = "music_play";
    static constexpr std::string_view kBossMusic = "music_boss";

    // ---- effects (each plays its clip once)
    void PopSoundPlay() override;
    void BubbleSoundPlay() override;
    void ScrollSoundPlay();
    void SpeCialBubbleSoundPlay(int index) override;
    void ShootSoundSoundPlay() override;
    void StarSoundPlay(int index) override;
    void BubbleRotateSoundSoundPlay() override;
    void ClickSoundPlay();
    void GetSoundPlay();
    void ChainSoundPlay() override;
    void IceSoundPlay() override;
    void BlackHoleSoundPlay() override;
    void CloudSoundPlay() override;
    void GlueSoundPlay() override;
    void ErrorSoundPlay() override;
    void BS3_SoundPlay(int index) override;
    void StarGetSoundPlay();
    // The level's end and the target's moves.
    void ClearSoundPlay();
    void FailSoundPlay();
    void BossHitSoundPlay();
    void BossAttackSoundPlay();

    // ---- music
    void PlayNormBGSnd();
    void PlayGameBGSnd();
    void PlayMenuBGSnd();
    void StopBGSnd();
    // The loop playing now; empty when none.
    [[nodiscard]] std::string_view CurrentMusic() const { return music_; }
    // Each frame: the loop that fits the screen in front. The main screen plays the menu loop,
    // a level in play its own (boss and treasure levels the boss loop), a level's end none.
    void FollowScreen(const UIManager& ui, const GameManager& game);

private:
    void Play(std::string_view clip, float volume = 1.0f) const;
    void StartMusic(std::string_view track);

    std::size_t popStep_ = 0;
    int framesSincePop_ = 0;
    bool clearShown_ = false;
    bool failShown_ = false;
    std::string_view music_;
};

}  // namespace orbalune
