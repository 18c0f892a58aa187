#pragma once

namespace orbalune {

// The sounds of play (board, launcher, score), as the audio manager offers them.
class IBoardAudio {
public:
    virtual ~IBoardAudio() = default;
    virtual void PopSoundPlay() = 0;
    virtual void ChainSoundPlay() = 0;
    virtual void IceSoundPlay() = 0;
    virtual void GlueSoundPlay() = 0;
    virtual void BubbleSoundPlay() = 0;
    virtual void CloudSoundPlay() = 0;
    virtual void BlackHoleSoundPlay() = 0;
    virtual void BS3_SoundPlay(int index) = 0;
    virtual void SpeCialBubbleSoundPlay(int index) = 0;
    virtual void ShootSoundSoundPlay() = 0;
    virtual void BubbleRotateSoundSoundPlay() = 0;
    virtual void StarSoundPlay(int index) = 0;
    // A refused action (a release that finds no landing cell); silent unless a player is given.
    virtual void ErrorSoundPlay() {}
};

}  // namespace orbalune
