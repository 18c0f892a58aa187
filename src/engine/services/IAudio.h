#pragma once

#include <string_view>

namespace orbalune::engine {

// Sound output the game calls: one effects player whose clips overlap, and one music player.
// Clips and tracks are named; the platform maps names to its sounds.
class IAudio {
public:
    virtual ~IAudio() = default;
    IAudio() = default;
    IAudio(const IAudio&) = delete;
    IAudio& operator=(const IAudio&) = delete;
    IAudio(IAudio&&) = delete;
    IAudio& operator=(IAudio&&) = delete;

    // Plays a clip once on the effects player at a volume from 0 to 1, over earlier clips.
    virtual void PlayEffect(std::string_view clip, float volume) = 0;
    virtual void PlayMusic(std::string_view track, bool loop) = 0;
    virtual void StopMusic() = 0;
    virtual void SetEffectsMuted(bool muted) = 0;
    virtual void SetMusicMuted(bool muted) = 0;
    // Master volumes from 0 to 1.
    virtual void SetEffectsVolume(float volume) = 0;
    virtual void SetMusicVolume(float volume) = 0;
};

}  // namespace orbalune::engine
